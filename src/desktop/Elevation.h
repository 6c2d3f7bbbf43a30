#pragma once

#include "desktop/CommandResult.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// Running a command with administrator rights: first the client's consent dialog, then the
// system's own authentication. Commands are argument vectors, quoted for the one shell they
// reach; the working directory is entered inside the elevated command.
class Elevation {
public:
    virtual ~Elevation() = default;
    // False when the user refused.
    virtual QCoro::Task<bool> askConsent() = 0;
    // The result is that of the system's elevation tool: non-zero when authentication was
    // cancelled or the command failed.
    virtual QCoro::Task<CommandResult> runAsAdministrator(QStringList command, QString workingDirectory,
                                                          QMap<QString, QString> extraEnv) = 0;
};
