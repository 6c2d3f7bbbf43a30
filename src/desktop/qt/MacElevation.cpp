/*
 * Asks for consent and runs commands as root by handing one-line AppleScript statements to m_tool
 * with -e. askConsent runs dialogStatement and reads the answer from the exit status.
 * runAsAdministrator first calls checkNoOtherWriter, then wraps the command with
 * administratorStatement and runs it through ElevatedCommand::run, where osascriptReason names a
 * cancelled password dialog.
 */
#include "MacElevation.h"

#include "ElevatedCommand.h"
#include "desktop/CommandLine.h"
#include "desktop/ConsentPrompt.h"
#include "desktop/ProcessRunner.h"

namespace {

QString osascriptReason(const CommandResult& result) {
    // The text decides, not the status, since other script errors end non-zero as well.
    if (result.stdErr.contains(QLatin1String("User canceled")))
        return QStringLiteral("osascript: the password dialog was cancelled");
    return {};
}

} // namespace

QString MacElevation::dialogStatement() {
    // The cancel button is named: AppleScript raises its cancel error (a non-zero status) only for
    // a button titled "Cancel" otherwise, and 取消 would read as consent.
    const auto quoted = [](const QString& text) { return CommandLine::appleScriptEscape(text); };
    // One arg() call fills all four places in a single pass, so a "%1" inside a text stays as it
    // is. The confirm text stands for %4 twice, as a button and as the default one.
    return QStringLiteral("display dialog \"%1\" with title \"%2\" with icon caution buttons {\"%3\", \"%4\"} "
                          "default button \"%4\" cancel button \"%3\"")
        .arg(quoted(ConsentTexts::message()), quoted(ConsentTexts::title()), quoted(ConsentTexts::cancel()),
             quoted(ConsentTexts::confirm()));
}

QString MacElevation::administratorStatement(const QStringList& command, const QString& workingDirectory,
                                             const QMap<QString, QString>& extraEnv) {
    // Two layers of quoting, undone from the outside in: AppleScript reads its string literal
    // first, then the shell splits the words. Escaping for AppleScript must therefore come last.
    // With exec the command takes the shell's place.
    const QString shell = QStringLiteral("exec ") +
                          CommandLine::join(ElevatedCommand::words(command, workingDirectory, extraEnv));
    return QStringLiteral("do shell script \"") + CommandLine::appleScriptEscape(shell) +
           QStringLiteral("\" with administrator privileges");
}

QCoro::Task<bool> MacElevation::askConsent() {
    // Judged by the exit status alone: any non-zero status is a refusal.
    ProcessSpec spec{m_tool, {QStringLiteral("-e"), dialogStatement()}, {}, {}, false, {}};
    const CommandResult result = co_await m_runner.run(std::move(spec));
    // A dialog that could not be shown also ends non-zero, so it counts as no consent.
    co_return result.exitCode == 0;
}

QCoro::Task<CommandResult> MacElevation::runAsAdministrator(QStringList command, QString workingDirectory,
                                                            QMap<QString, QString> extraEnv) {
    ElevatedCommand::checkNoOtherWriter(command, workingDirectory);
    ProcessSpec spec{
        m_tool, {QStringLiteral("-e"), administratorStatement(command, workingDirectory, extraEnv)},
        {},     {},
        true,   {}};
    const CommandResult result = co_await ElevatedCommand::run(m_runner, std::move(spec), osascriptReason);
    co_return result;
}
