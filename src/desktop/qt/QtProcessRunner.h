#pragma once

#include "desktop/ProcessRunner.h"

// ProcessRunner on QProcess, awaited with QCoro.
class QtProcessRunner : public ProcessRunner {
public:
    QCoro::Task<CommandResult> run(ProcessSpec spec) override;

    // The executable that `program` names: a path with a '/' relative to `workingDirectory`,
    // else the first match along `path` (an empty entry is the working directory). Empty when
    // there is none.
    static QString findProgram(const QString& program, const QString& path, const QString& workingDirectory);
};
