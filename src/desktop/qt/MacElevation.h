#pragma once

#include "desktop/Elevation.h"

#include <utility>

class ProcessRunner;

// macOS: the consent dialog and the administrator wrapper, both through osascript, run by its
// absolute path. The wrapper runs only while nobody but root and the user may change what it
// runs (ElevatedCommand::checkNoOtherWriter).
class MacElevation : public Elevation {
public:
    static inline const QString osascript = QStringLiteral("/usr/bin/osascript");
    // `tool`: osascript, or a stand-in for it in tests.
    explicit MacElevation(ProcessRunner& runner, QString tool = osascript)
        : m_runner(runner), m_tool(std::move(tool)) {}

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
    QString m_tool;
};
