#pragma once

#include "desktop/Elevation.h"

class ProcessRunner;

// macOS: the consent dialog and the administrator wrapper, both through osascript.
class MacElevation : public Elevation {
public:
    explicit MacElevation(ProcessRunner& runner) : m_runner(runner) {}

    static QString dialogStatement();
    // `do shell script "exec <ElevatedCommand::words>" with administrator privileges`, with every
    // word quoted for sh and the whole escaped for AppleScript.
    static QString administratorStatement(const QStringList& command, const QString& workingDirectory,
                                          const QMap<QString, QString>& extraEnv);

    QCoro::Task<bool> askConsent() override;
    QCoro::Task<CommandResult> runAsAdministrator(QStringList command, QString workingDirectory,
                                                  QMap<QString, QString> extraEnv) override;

private:
    ProcessRunner& m_runner;
};
