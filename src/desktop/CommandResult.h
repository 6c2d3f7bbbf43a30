#pragma once

#include <QString>

// The outcome of one finished process. A non-zero exit status is data for the caller to judge.
// (stdout and stderr are macros of the C library, hence the field names.)
struct CommandResult {
    int exitCode = 0;
    QString stdOut; // decoded in the system's encoding
    QString stdErr;
};
