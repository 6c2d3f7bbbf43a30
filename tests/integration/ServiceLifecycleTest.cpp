// Checking, installing and restarting the service with the real stand-in tool and daemon,
// pgrep and bash. The elevation facility here runs the command directly (no second user).

#include "../fakes/AwaitTask.h"
#include "../fakes/FakeProcessExit.h"
#include "desktop/CommandError.h"
#include "desktop/Elevation.h"
#include "desktop/qt/QtProcessRunner.h"
#include "desktop/qt/QtTimers.h"
#include "service/CommandRunner.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives CommandRunner through checking, installing and restarting a daemon with real processes.
// Commands meant for an administrator go through this class to the same ProcessRunner as the
// others, with consent granted at once. The cases share one state directory, passed to child
// processes in the environment, and after each case the daemon is stopped and the simulation
// variables are cleared. The process search covers the whole machine, so a daemon from another run
// skips them all.
class DirectElevation : public Elevation {
public:
    explicit DirectElevation(ProcessRunner& runner) : m_runner(runner) {}
    QCoro::Task<bool> askConsent() override { co_return true; }
    QCoro::Task<CommandResult> runAsAdministrator(QStringList command, QString dir,
                                                  QMap<QString, QString> env) override {
        ProcessSpec spec{command.first(), command.mid(1), dir, env, true, {}};
        co_return co_await m_runner.run(std::move(spec));
    }

private:
    ProcessRunner& m_runner;
};

const QString resources = QStringLiteral(QUORIX_BUILD_DIR "/share/quorix");

// Runs the tool directly, without CommandRunner, and waits for it to end. The exit status is
// ignored, so cleanup can stop a daemon that was never started.
void qrx(const QString& verb) {
    QProcess p;
    p.setWorkingDirectory(resources);
    p.start("./qrx", {verb});
    p.waitForFinished();
}

bool foreignDaemonRuns() {
    QProcess p;
    p.start("pgrep", {"-x", "quorixd"});
    p.waitForFinished();
    // pgrep exits with 0 when at least one process matches; -x asks for the whole name, not a part
    // of it.
    return p.exitCode() == 0;
}

} // namespace

class ServiceLifecycleTest : public QObject {
    Q_OBJECT

    QTemporaryDir state;
    QtProcessRunner runner;
    // Keeps a reference to runner, which must therefore be declared before it and outlive it.
    DirectElevation elevation{runner};
    QtTimers timers;
    FakeProcessExit exit;
    ServicePaths paths{QStringLiteral(QUORIX_BUILD_DIR "/bin"), resources, "qrx"};

private Q_SLOTS:
    void initTestCase() {
        if (foreignDaemonRuns())
            QSKIP("a quorixd of another run is up; these cases need the machine to themselves");
        // Child processes inherit this, so the tool and the daemon of every case use the temporary
        // directory.
        qputenv("QUORIX_SIM_DIR", state.path().toLocal8Bit());
    }
    void cleanup() {
        qrx("stop");
        // These are set in the test's own environment and would otherwise carry over into the next
        // case.
        qunsetenv("QUORIX_SIM_DAEMON_DELAY");
        qunsetenv("QUORIX_SIM_DAEMON_VERSION");
    }

    void installCheckRestart() {
        CommandRunner commands(runner, elevation, timers, exit, paths);
        // With no daemon running the answer is false, not an exception.
        QVERIFY(!awaitTask(commands.checkDaemon()));
        QSignalSpy ready(&commands, &CommandRunner::serviceReadyChanged);
        QVERIFY(awaitTask(commands.installService("quorixd")));
        QCOMPARE(ready.count(), 1);
        QVERIFY(awaitTask(commands.checkDaemon()));
        QVERIFY(awaitTask(commands.restartService()));
        QVERIFY(awaitTask(commands.checkDaemon()));
        QVERIFY(exit.statuses.isEmpty());
    }

    void runningDaemonWithAnotherVersionIsNotReady() {
        // Set before the install, so that the daemon started by it inherits the version.
        qputenv("QUORIX_SIM_DAEMON_VERSION", "0.9.0");
        qrx("install");
        CommandRunner commands(runner, elevation, timers, exit, paths);
        QVERIFY(!awaitTask(commands.checkDaemon()));
    }

    void daemonThatAppearsAfterASecond() {
        qputenv("QUORIX_SIM_DAEMON_DELAY", "1");
        CommandRunner commands(runner, elevation, timers, exit, paths);
        QSignalSpy ready(&commands, &CommandRunner::serviceReadyChanged);
        // The daemon comes up late, so installService has to keep looking for it before it
        // answers. Readiness is still signalled just once.
        QVERIFY(awaitTask(commands.installService("quorixd")));
        QCOMPARE(ready.count(), 1);
        QVERIFY(exit.statuses.isEmpty());
    }

    // On Linux pgrep -l prints only the process name, cut to 15 characters: a daemon run by an
    // interpreter, or with a longer name, is found by its command line.
    void daemonFoundByItsCommandLine_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // Cut to 15 characters this becomes "engine-service-", which has lost the part that names
        // the daemon.
        const QString longName = state.filePath("engine-service-quorixd");
        QFile::copy(resources + "/quorixd", longName);
        QTest::newRow("run by bash") << "bash" << QStringList{resources + "/quorixd"};
        QTest::newRow("name longer than 15 characters") << longName << QStringList{};
    }
    void daemonFoundByItsCommandLine() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // Detached, so the daemon is not tied to a QProcess here; the stop in cleanup ends it.
        QVERIFY(QProcess::startDetached(program, arguments));
        // The pid file shows that the daemon has started, so the check does not race with it.
        QTRY_VERIFY(QFile::exists(state.filePath("quorixd.pid")));
        CommandRunner commands(runner, elevation, timers, exit, paths);
        QVERIFY(awaitTask(commands.checkDaemon()));
    }

    void missingToolIsAnError() {
        // Only the resource directory is wrong. A tool that cannot be run throws, unlike a daemon
        // that is merely absent.
        CommandRunner commands(runner, elevation, timers, exit, {paths.appDir, "/nonexistent/quorix", "qrx"});
        QVERIFY_THROWS_EXCEPTION(CommandError, awaitTask(commands.checkDaemon()));
    }
};

QTEST_GUILESS_MAIN(ServiceLifecycleTest)
#include "ServiceLifecycleTest.moc"
