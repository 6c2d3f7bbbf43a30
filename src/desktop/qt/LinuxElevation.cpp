#include "LinuxElevation.h"

#include "desktop/ConsentPrompt.h"
#include "desktop/ProcessRunner.h"

namespace {

// Fixed text: the directory and the command arrive as positional arguments, never spliced in.
const QString elevatedScript = QStringLiteral("cd -- \"$1\" || exit 126; shift; exec /usr/bin/env \"$@\"");

} // namespace

QStringList LinuxElevation::pkexecArguments(const QStringList& command, const QString& workingDirectory,
                                            const QMap<QString, QString>& extraEnv) {
    QStringList args{QStringLiteral("/bin/sh"), QStringLiteral("-c"), elevatedScript, QStringLiteral("sh"),
                     workingDirectory};
    for (auto it = extraEnv.begin(); it != extraEnv.end(); ++it)
        args << it.key() + '=' + it.value();
    args << command;
    return args;
}

QCoro::Task<bool> LinuxElevation::askConsent() {
    co_return co_await m_prompt.ask();
}

QCoro::Task<CommandResult> LinuxElevation::runAsAdministrator(QStringList command, QString workingDirectory,
                                                              QMap<QString, QString> extraEnv) {
    ProcessSpec spec{QStringLiteral("pkexec"),
                     pkexecArguments(command, workingDirectory, extraEnv),
                     workingDirectory,
                     extraEnv,
                     true,
                     {}};
    co_return co_await m_runner.run(std::move(spec));
}
