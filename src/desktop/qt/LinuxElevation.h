#pragma once

#include "desktop/Elevation.h"

class ConsentPrompt;
class ProcessRunner;

// Linux: the client's own consent dialog, then pkexec running a fixed sh script that enters the
// working directory given as an argument and executes the command with its extra environment.
class LinuxElevation : public Elevation {
public:
    LinuxElevation(ProcessRunner& runner, ConsentPrompt& prompt) : m_runner(runner), m_prompt(prompt) {}

    static QStringList pkexecArguments(const QStringList& command, const QString& workingDirectory,
                                       const QMap<QString, QString>& extraEnv);

    QCoro::Task<bool> askConsent() override;
    QCoro::Task<CommandResult> runAsAdministrator(QStringList command, QString workingDirectory,
                                                  QMap<QString, QString> extraEnv) override;

private:
    ProcessRunner& m_runner;
    ConsentPrompt& m_prompt;
};
