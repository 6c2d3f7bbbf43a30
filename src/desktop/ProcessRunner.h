#pragma once

#include "desktop/CommandResult.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

struct ProcessSpec {
    QString program; // looked up along the PATH of the call's environment unless it holds a '/'
    QStringList arguments;
    QString workingDirectory;        // empty: the client's own
    QMap<QString, QString> extraEnv; // added to the client's environment
    bool echo = true;                // "$ <line>" and the child's output copied to the client's
    QString displayLine;             // the line echoed; empty: program and arguments quoted
};

// Starts a program and collects its output until it ends.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Throws CommandError at once when the program is not found or cannot be started, or the
    // working directory does not exist. A non-zero exit status is returned, not raised.
    virtual QCoro::Task<CommandResult> run(ProcessSpec spec) = 0;
};
