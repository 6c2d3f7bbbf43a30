#pragma once
// What runs with administrator rights, on both platforms: a clean environment, then a fixed sh
// script that enters the working directory and executes the command's words as they are.

#include "desktop/CommandResult.h"
#include "desktop/ProcessRunner.h"

#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

Q_DECLARE_LOGGING_CATEGORY(lcElevation)

namespace ElevatedCommand {

// The only search path the elevated command gets.
inline const QString searchPath = QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin");

// The line the elevated script writes to standard error when it cannot enter the directory.
inline const QString cannotEnterMarker = QStringLiteral("quorix: cannot enter the working directory");

// `/usr/bin/env -i PATH=… K=V… /bin/sh -c <script> sh <directory> <command…>`: nothing of the
// client's environment reaches the command, the program word never passes env's own argument
// parsing, and the directory and the words arrive as positional arguments. A relative directory
// is made absolute against the client's current directory first. Throws CommandError for an
// environment name that is not a shell identifier, or an empty command.
QStringList words(const QStringList& command, const QString& workingDirectory,
                  const QMap<QString, QString>& extraEnv);

// Throws CommandError when another user could change what the elevated command runs: its
// working directory (or, while that does not exist, the nearest folder above it), a folder above
// that, or a file a word of the command names, belongs to someone other than root and the user,
// or others may write it. A folder others may write is taken when it has the sticky bit
// (nobody may replace another's entry there, as in /tmp).
void checkNoOtherWriter(const QStringList& command, const QString& workingDirectory);

// Runs the system's elevation tool (`spec`, which runs `words`) and logs why a failed run failed:
// the elevated script could not enter the directory, what `toolReason` reads in the tool's own
// status (an authentication dismissed or impossible; empty when it reads nothing), or the
// command's own status.
QCoro::Task<CommandResult> run(ProcessRunner& runner, ProcessSpec spec,
                               QString (*toolReason)(const CommandResult&));

} // namespace ElevatedCommand
