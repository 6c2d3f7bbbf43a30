#pragma once
// What runs with administrator rights, on both platforms: a clean environment, then a fixed sh
// script that enters the working directory and executes the command's words as they are.

#include "desktop/CommandResult.h"

#include <QLoggingCategory>
#include <QMap>
#include <QString>
#include <QStringList>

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

// The elevated script ran but could not enter the directory (not a cancelled password).
bool couldNotEnterDirectory(const CommandResult& result);

} // namespace ElevatedCommand
