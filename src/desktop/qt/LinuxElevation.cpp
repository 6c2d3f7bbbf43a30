/*
 * Runs commands as root through pkexec, in one of two forms. runAsAdministrator asks helperVerb
 * whether the run is one the installed helper knows; a match becomes the helper's path and one
 * word, while any other run goes through checkNoOtherWriter and is wrapped by
 * ElevatedCommand::words. Both forms end in ElevatedCommand::run, with pkexecReason turning
 * pkexec's own failures into text. runAsAdministrator does not ask for consent itself, so a caller
 * that wants it awaits askConsent first.
 */
#include "LinuxElevation.h"

#include "ElevatedCommand.h"
#include "desktop/ConsentPrompt.h"
#include "desktop/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Owned by root and writable by nobody else.
bool rootOnly(const QFileInfo& info) {
    // Mode 0755 owned by root passes; 0775 fails on the group bit and 0757 on the bit for others.
    return info.exists() && info.ownerId() == 0 &&
           !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// pkexec's own statuses: 127 with its message when no authorisation could be obtained at all
// (typically no polkit agent on the desktop), 126 when the dialog was dismissed.
QString pkexecReason(const CommandResult& result) {
    // The message is needed as well as the status, because a shell also ends with 127 when it
    // finds no command.
    if (result.exitCode == 127 &&
        result.stdErr.contains(QLatin1String("Error executing command as another user")))
        return "pkexec could not ask for authorisation (is a polkit agent running?): " +
               result.stdErr.trimmed();
    if (result.exitCode == 126)
        return QStringLiteral(
            "pkexec: the authentication dialog was dismissed, or the command could not run");
    return {};
}

} // namespace

QString LinuxElevation::installedServiceHelper(const QString& appDir, const QString& policyFile) {
    const QFileInfo helper(appDir + QStringLiteral("/../libexec/quorix-service"));
    // Resolves ".." and symbolic links, and is empty when the file does not exist. The checks
    // below and the returned path thus concern the real file.
    const QString path = helper.canonicalFilePath();
    // The folder counts too: whoever may write it could put another file in the helper's place.
    if (path.isEmpty() || !rootOnly(QFileInfo(path)) || !rootOnly(QFileInfo(QFileInfo(path).path())))
        return {};
    QFile policy(policyFile);
    // The brackets make the path match only as the whole text of an XML element, not as part of a
    // longer path.
    if (!policy.open(QIODevice::ReadOnly) || !policy.readAll().contains(">" + path.toUtf8() + "<"))
        return {};
    return path;
}

QString LinuxElevation::helperVerb(const QStringList& command, const QString& workingDirectory,
                                   const QMap<QString, QString>& extraEnv, const QString& resourcesDir) {
    // A relative directory is resolved against the process's current one. The comparison is
    // textual, so a path through a symbolic link gives no verb and the run takes the general form.
    if (resourcesDir.isEmpty() ||
        QDir::cleanPath(QDir::current().absoluteFilePath(workingDirectory)) != QDir::cleanPath(resourcesDir))
        return {};
    // Command and environment must match exactly, since the helper is told only the verb: with
    // debug=yes, or one more variable, the difference would be lost.
    if (command == QStringList{QStringLiteral("./qrx"), QStringLiteral("install")} &&
        extraEnv == QMap<QString, QString>{{QStringLiteral("debug"), QStringLiteral("no")}})
        return QStringLiteral("install");
    if (command ==
            QStringList{QStringLiteral("/bin/bash"), QStringLiteral("qrx"), QStringLiteral("restart")} &&
        extraEnv.isEmpty())
        return QStringLiteral("restart");
    return {};
}

QCoro::Task<bool> LinuxElevation::askConsent() {
    co_return co_await m_prompt.ask();
}

QCoro::Task<CommandResult> LinuxElevation::runAsAdministrator(QStringList command, QString workingDirectory,
                                                              QMap<QString, QString> extraEnv) {
    // pkexec itself runs in the client's directory: the script enters the target directory as
    // root, so a directory only root may enter still works.
    const QString verb = m_helper.path.isEmpty()
                             ? QString()
                             : helperVerb(command, workingDirectory, extraEnv, m_helper.resourcesDir);
    if (verb.isEmpty())
        ElevatedCommand::checkNoOtherWriter(command, workingDirectory);
    // The helper form passes neither directory nor environment; helperVerb has already compared
    // both with the expected values.
    const QStringList arguments = verb.isEmpty() ? ElevatedCommand::words(command, workingDirectory, extraEnv)
                                                 : QStringList{m_helper.path, verb};
    ProcessSpec spec{m_tool, arguments, {}, {}, true, {}};
    const CommandResult result = co_await ElevatedCommand::run(m_runner, std::move(spec), pkexecReason);
    co_return result;
}
