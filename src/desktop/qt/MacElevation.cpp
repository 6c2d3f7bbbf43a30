#include "MacElevation.h"

#include "desktop/CommandLine.h"
#include "desktop/ConsentPrompt.h"
#include "desktop/ProcessRunner.h"

QString MacElevation::dialogStatement() {
    return QStringLiteral(
               "display dialog \"%1\" with title \"%2\" with icon caution buttons {\"%3\", \"%4\"} "
               "default button \"%4\"")
        .arg(ConsentTexts::message, ConsentTexts::title, ConsentTexts::cancel, ConsentTexts::confirm);
}

QString MacElevation::administratorStatement(const QStringList& command, const QString& workingDirectory,
                                             const QMap<QString, QString>& extraEnv) {
    QStringList words{QStringLiteral("exec"), QStringLiteral("/usr/bin/env")};
    for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
        words << it.key() + '=' + it.value();
    words << command;
    const QString shell = QStringLiteral("cd ") + CommandLine::quote(workingDirectory) +
                          QStringLiteral(" && ") + CommandLine::join(words);
    return QStringLiteral("do shell script \"") + CommandLine::appleScriptEscape(shell) +
           QStringLiteral("\" with administrator privileges");
}

QCoro::Task<bool> MacElevation::askConsent() {
    // Judged by the exit status alone: any non-zero status is a refusal.
    ProcessSpec spec{
        QStringLiteral("osascript"), {QStringLiteral("-e"), dialogStatement()}, {}, {}, false, {}};
    const CommandResult result = co_await m_runner.run(std::move(spec));
    co_return result.exitCode == 0;
}

QCoro::Task<CommandResult> MacElevation::runAsAdministrator(QStringList command, QString workingDirectory,
                                                            QMap<QString, QString> extraEnv) {
    ProcessSpec spec{QStringLiteral("osascript"),
                     {QStringLiteral("-e"), administratorStatement(command, workingDirectory, extraEnv)},
                     workingDirectory,
                     extraEnv,
                     true,
                     {}};
    co_return co_await m_runner.run(std::move(spec));
}
