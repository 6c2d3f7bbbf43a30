#pragma once

#include "desktop/Elevation.h"

class ConsentPrompt;
class ProcessRunner;

// Linux: the client's own consent dialog, then pkexec running ElevatedCommand::words: a clean
// environment and a fixed sh script that enters the working directory and executes the command.
class LinuxElevation : public Elevation {
public:
    LinuxElevation(ProcessRunner& runner, ConsentPrompt& prompt) : m_runner(runner), m_prompt(prompt) {}

    static QStringList pkexecArguments(const QStringList& command, const QString& workingDirectory,
                                       const QMap<QString, QString>& extraEnv);

    // Why a failed run failed, for the debug log: a dismissed or impossible authentication, a
    // directory the elevated script could not enter, or the command's own status.
    static QString failureReason(const CommandResult& result);

    QCoro::Task<bool> askConsent() override;
    QCoro::Task<CommandResult> runAsAdministrator(QStringList command, QString workingDirectory,
                                                  QMap<QString, QString> extraEnv) override;

private:
    ProcessRunner& m_runner;
    ConsentPrompt& m_prompt;
};
