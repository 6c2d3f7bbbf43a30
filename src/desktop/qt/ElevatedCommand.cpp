/*
 * Covers three separate steps of running a command with administrator rights: checkNoOtherWriter()
 * inspects owners and modes of the paths involved, words() builds the argument list around a fixed
 * shell script, and run() starts the process and logs why it failed. None of them calls another,
 * so the caller has to make the check before running anything. Bad input and refused paths throw
 * CommandError, while a failed command comes back as an ordinary result.
 */
#include "ElevatedCommand.h"

#include "desktop/CommandError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcElevation, "quorix.service.elevation")

namespace ElevatedCommand {

namespace {

// Fixed text: the directory and the words arrive as positional arguments, never spliced in.
const QString script =
    QStringLiteral("cd -- \"$1\" || { echo '%1' >&2; exit 125; }; shift; exec \"$@\"").arg(cannotEnterMarker);

bool isShellName(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// Why `path` and every folder above it are not safe to run from as root; empty when they are.
QString otherWriter(const QString& path) {
    // Climbs one folder at a time and stops only at "/", so the path must be absolute. An empty
    // path fails in stat() and is refused.
    for (QString at = path;; at = QFileInfo(at).path()) {
        struct stat st {};
        if (::stat(QFile::encodeName(at).constData(), &st) != 0)
            return at + QStringLiteral(" cannot be checked");
        if (st.st_uid != 0 && st.st_uid != ::getuid())
            return at + QStringLiteral(" belongs to another user");
        const bool othersWrite = st.st_mode & (S_IWGRP | S_IWOTH);
        // A folder with mode 1777 passes, while one with 0777 or a file with 0664 is refused; the
        // sticky bit counts for folders only.
        if (othersWrite && !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)))
            return at + QStringLiteral(" may be written by other users");
        if (at == QLatin1String("/"))
            return {};
    }
}

} // namespace

void checkNoOtherWriter(const QStringList& command, const QString& workingDirectory) {
    const QDir directory(QDir::current().absoluteFilePath(workingDirectory));
    // A directory not there yet: the folder that would hold it decides who could make it.
    QString existing = directory.absolutePath();
    // For /srv/a/b where only /srv exists, this stops at /srv.
    while (!QFileInfo(existing).isDir() && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    QStringList paths{QFileInfo(existing).canonicalFilePath()};
    for (const QString& word : command) {
        const QFileInfo file(directory.absoluteFilePath(word));
        if (!word.isEmpty() && file.isFile())
            paths << file.canonicalFilePath();
    }
    for (const QString& path : paths)
        if (const QString why = otherWriter(path); !why.isEmpty())
            throw CommandError("refusing to run as administrator: " + why.toStdString());
}

QStringList words(const QStringList& command, const QString& workingDirectory,
                  const QMap<QString, QString>& extraEnv) {
    if (command.isEmpty())
        throw CommandError("empty command");
    QStringList out{QStringLiteral("/usr/bin/env"), QStringLiteral("-i"), "PATH=" + searchPath};
    for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it) {
        // PATH is refused because env applies assignments in order, and a later one would replace
        // the fixed search path set above.
        if (!isShellName(it.key()) || it.key() == QLatin1String("PATH"))
            throw CommandError("not an environment name for an elevated command: " + it.key().toStdString());
        out << it.key() + '=' + it.value();
    }
    // The word after the script becomes $0, so the directory is $1, and after the shift "$@" holds
    // just the command. Without that extra "sh" the directory would be taken as $0 and the first
    // command word as the directory.
    out << QStringLiteral("/bin/sh") << QStringLiteral("-c") << script << QStringLiteral("sh")
        << QDir::current().absoluteFilePath(workingDirectory) << command;
    return out;
}

QCoro::Task<CommandResult> run(ProcessRunner& runner, ProcessSpec spec,
                               QString (*toolReason)(const CommandResult&)) {
    const CommandResult result = co_await runner.run(std::move(spec));
    if (result.exitCode == 0)
        co_return result;
    QString reason;
    // The marker is tested before toolReason() sees the result, since the script's exit status 125
    // could otherwise be read as the tool's own.
    if (result.stdErr.contains(cannotEnterMarker))
        reason = QStringLiteral("the elevated command could not enter its working directory");
    else if (reason = toolReason(result); reason.isEmpty())
        reason = QStringLiteral("the elevated command exited with status %1").arg(result.exitCode);
    qCDebug(lcElevation, "%s", qUtf8Printable(reason));
    co_return result;
}

} // namespace ElevatedCommand
