/*
 * Runs commands as coroutines: plain ones go to ProcessRunner, elevated ones ask for consent and
 * then go through Elevation. Installing chains these steps: an elevated install, a check by pgrep
 * and the tool's vercheck, repeated until a deadline if the install exited with 0, and last the
 * readiness flag. A refused consent and an install after which no daemon is found both request the
 * client's exit and then throw ExitRequested. No coroutine here catches it, so it passes up to
 * whoever awaits the outermost one.
 */
#include "CommandRunner.h"

#include "core/BundlePaths.h"
#include "core/Logging.h"
#include "desktop/CommandError.h"
#include "desktop/CommandLine.h"
#include "desktop/Elevation.h"
#include "desktop/ProcessExit.h"
#include "desktop/ProcessRunner.h"
#include "desktop/Timers.h"

// The values go in by position, so they must follow the order of the fields in ServicePaths. All
// three fields are QString, so a swapped pair would still compile.
ServicePaths ServicePaths::bundle() {
    return {BundlePaths::appDir(), BundlePaths::resourcesDir(), BundlePaths::toolName()};
}

// The four services are held by reference and not owned: they must outlive this object and any
// coroutine of it still suspended.
CommandRunner::CommandRunner(ProcessRunner& runner, Elevation& elevation, Timers& timers, ProcessExit& exit,
                             ServicePaths paths, QObject* parent)
    : QObject(parent), m_runner(runner), m_elevation(elevation), m_timers(timers), m_exit(exit),
      m_paths(std::move(paths)) {}

void CommandRunner::setServiceReady(bool ready) {
    if (m_serviceReady == ready)
        return;
    // Stored before the signal, so that a slot reading serviceReady() sees the new value.
    m_serviceReady = ready;
    emit serviceReadyChanged(ready);
}

// The strings are taken by value so that the coroutine frame owns them: a reference to a caller's
// temporary could dangle once the coroutine is suspended.
QCoro::Task<CommandResult> CommandRunner::runCommand(QString command, bool elevated,
                                                     QString workingDirectory) {
    const QStringList words = CommandLine::split(command);
    const QString dir = workingDirectory.isEmpty() ? m_paths.appDir : workingDirectory;
    if (elevated)
        co_return co_await runElevated(words, dir, QMap<QString, QString>());
    ProcessSpec spec{words.first(), words.mid(1), dir, {}, true, command.trimmed()};
    co_return co_await m_runner.run(std::move(spec));
}

QCoro::Task<CommandResult> CommandRunner::runElevatedInstall(QString workingDirectory,
                                                             QMap<QString, QString> extraEnv) {
    QStringList command;
    // The "./" is resolved against the working directory, so the caller must pass the one that
    // holds the tool; an empty one is not replaced by appDir here.
    command << "./" + m_paths.toolName << QStringLiteral("install");
    co_return co_await runElevated(std::move(command), std::move(workingDirectory), std::move(extraEnv));
}

QCoro::Task<CommandResult> CommandRunner::runElevated(QStringList command, QString workingDirectory,
                                                      QMap<QString, QString> extraEnv) {
    const bool consent = co_await m_elevation.askConsent();
    if (!consent) {
        m_exit.exit(0);
        throw ExitRequested{0};
    }
    co_return co_await m_elevation.runAsAdministrator(std::move(command), std::move(workingDirectory),
                                                      std::move(extraEnv));
}

QString CommandRunner::daemonQuery() {
    // -l prints the whole command line on macOS; procps-ng prints only the process name, cut to
    // 15 characters, so Linux asks for the command line with -a.
#ifdef __APPLE__
    return QStringLiteral("pgrep -lf quorixd");
#else
    return QStringLiteral("pgrep -af quorixd");
#endif
}

QCoro::Task<bool> CommandRunner::checkDaemon() {
    const CommandResult pgrep = co_await runCommand(daemonQuery(), false, m_paths.appDir);
    // Vercheck runs even when pgrep found nothing, so each check, and thus each poll of
    // installService, costs two processes, one after the other.
    const CommandResult vercheck =
        co_await runCommand("/bin/bash " + m_paths.toolName + " vercheck", false, m_paths.resourcesDir);
    if (vercheck.exitCode != 0 || pgrep.exitCode != 0)
        co_return false;
    // The name looked for here must stay the one daemonQuery() searches for.
    for (const QString& line : pgrep.stdOut.split('\n'))
        if (line.contains(QStringLiteral("quorixd")))
            co_return true;
    co_return false;
}

QCoro::Task<bool> CommandRunner::installService(QString serviceName) {
    qCDebug(lcService, "begin: install %s", qUtf8Printable(serviceName));
    QMap<QString, QString> env;
    env.insert(QStringLiteral("debug"), QStringLiteral("no"));
    const CommandResult install = co_await runElevatedInstall(m_paths.resourcesDir, std::move(env));
    const auto installedAt = m_timers.now();
    // The check decides, not the exit code: if the daemon already answers here, the install counts
    // as ready even when its command failed.
    bool ready = co_await checkDaemon();
    // A failed installation is judged at once. After one that succeeded, the daemon may need a
    // moment to come up: look again until a deadline counted from the end of the installation.
    if (!ready && install.exitCode == 0) {
        const auto deadline = installedAt + daemonGrace;
        while (!ready && m_timers.now() < deadline) {
            // The last sleep is cut to the time left: with 100 ms to go it lasts 100 ms, not 250.
            // One more check follows it, so the final look comes at about the deadline.
            co_await m_timers.sleep(std::min(daemonPoll, deadline - m_timers.now()));
            ready = co_await checkDaemon();
        }
    }
    if (!ready) {
        qCDebug(lcService, "checkProcessFailed: %s", qUtf8Printable(install.stdErr));
        m_exit.exit(0);
        throw ExitRequested{0};
    }
    setServiceReady(true);
    co_return true;
}

QCoro::Task<bool> CommandRunner::restartService() {
    const CommandResult result =
        co_await runCommand("/bin/bash " + m_paths.toolName + " restart", true, m_paths.resourcesDir);
    // Only the exit code counts; the daemon is not looked for. A refused consent never gets here,
    // as it throws.
    co_return result.exitCode == 0;
}
