#include "ElevatedCommand.h"

#include "desktop/CommandError.h"

#include <QDir>
#include <QRegularExpression>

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

} // namespace

QStringList words(const QStringList& command, const QString& workingDirectory,
                  const QMap<QString, QString>& extraEnv) {
    if (command.isEmpty())
        throw CommandError("empty command");
    QStringList out{QStringLiteral("/usr/bin/env"), QStringLiteral("-i"), "PATH=" + searchPath};
    for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it) {
        if (!isShellName(it.key()) || it.key() == QLatin1String("PATH"))
            throw CommandError("not an environment name for an elevated command: " + it.key().toStdString());
        out << it.key() + '=' + it.value();
    }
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
    if (result.stdErr.contains(cannotEnterMarker))
        reason = QStringLiteral("the elevated command could not enter its working directory");
    else if (reason = toolReason(result); reason.isEmpty())
        reason = QStringLiteral("the elevated command exited with status %1").arg(result.exitCode);
    qCDebug(lcElevation, "%s", qUtf8Printable(reason));
    co_return result;
}

} // namespace ElevatedCommand
