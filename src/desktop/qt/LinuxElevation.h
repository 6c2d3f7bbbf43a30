#pragma once

#include "desktop/Elevation.h"

#include <utility>

class ConsentPrompt;
class ProcessRunner;

// Linux: the client's own consent dialog, then pkexec running ElevatedCommand::words: a clean
// environment and a fixed sh script that enters the working directory and executes the command.
//
// An installed package also ships a root-owned service helper that a polkit action names, so
// that the password prompt says what it is for. With it, the service tool's two elevated runs
// (install, restart in the resources directory) become "pkexec <helper> install|restart"; every
// other command keeps the general form, which runs only while nobody but root and the user may
// change what it runs (ElevatedCommand::checkNoOtherWriter).
//
// pkexec is run by its absolute path, never looked up along the inherited PATH.
class LinuxElevation : public Elevation {
public:
    static inline const QString pkexec = QStringLiteral("/usr/bin/pkexec");

    struct ServiceHelper {
        QString path;         // absolute; empty when there is none
        QString resourcesDir; // where it runs the service tool
    };
    // `tool`: pkexec, or a stand-in for it in tests.
    LinuxElevation(ProcessRunner& runner, ConsentPrompt& prompt, ServiceHelper helper = {},
                   QString tool = pkexec)
        : m_runner(runner), m_prompt(prompt), m_helper(std::move(helper)), m_tool(std::move(tool)) {}

    // The helper of an installed package beside `appDir` ("../libexec/quorix-service"), when it
    // and its folder belong to root and only root may write them, and the polkit action file
    // names it; otherwise an empty text.
    static QString installedServiceHelper(const QString& appDir, const QString& policyFile);
    // The helper's word for an elevated run, or an empty text when the run is not one of the two.
    static QString helperVerb(const QStringList& command, const QString& workingDirectory,
                              const QMap<QString, QString>& extraEnv, const QString& resourcesDir);

    QCoro::Task<bool> askConsent() override;
    QCoro::Task<CommandResult> runAsAdministrator(QStringList command, QString workingDirectory,
                                                  QMap<QString, QString> extraEnv) override;

private:
    ProcessRunner& m_runner;
    ConsentPrompt& m_prompt;
    ServiceHelper m_helper;
    QString m_tool;
};
