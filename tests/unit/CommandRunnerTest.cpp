// The service lifecycle with fakes at the facility interfaces, in virtual time.

#include "service/CommandRunner.h"
#include "../fakes/AwaitTask.h"
#include "../fakes/FakeElevation.h"
#include "../fakes/FakeProcessExit.h"
#include "../fakes/FakeProcessRunner.h"
#include "../fakes/FakeTimers.h"
#include "desktop/CommandError.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

namespace {

#ifdef __APPLE__
// On macOS -l together with -f prints the whole command line; on Linux that takes -a, since -l
// prints the process name alone.
const QString pgrepLine = QStringLiteral("pgrep -lf quorixd");
#else
const QString pgrepLine = QStringLiteral("pgrep -af quorixd");
#endif

const ServicePaths paths{"/opt/Quorix/bin", "/opt/Quorix/bin/../share/quorix", "qrx"};

// The defaults describe a healthy service, so Daemon{} means running and vouched for, while
// Daemon{1, "", 1} means none is there.
struct Daemon {
    int pgrepStatus = 0;
    QString pgrepOutput = "4242 quorixd\n";
    int vercheckStatus = 0;
};

// Answers pgrep and vercheck as `daemon` says; restart with `restartStatus`.
CommandResult answer(const ProcessSpec& spec, const Daemon& daemon) {
    if (spec.program == "pgrep")
        return {daemon.pgrepStatus, daemon.pgrepOutput, {}};
    // vercheck is recognised by its arguments because the program is /bin/bash, which says nothing
    // about the script being run.
    if (spec.arguments == QStringList{"qrx", "vercheck"})
        return {daemon.vercheckStatus, {}, {}};
    return {0, {}, {}};
}

} // namespace

class CommandRunnerTest : public QObject {
    Q_OBJECT

    FakeProcessRunner runner;
    FakeElevation elevation;
    FakeTimers timers;
    FakeProcessExit exit;
    // Declared after the fakes so that it is destroyed before them; it keeps using them for as
    // long as it lives.
    std::unique_ptr<CommandRunner> commands;

private Q_SLOTS:
    void init() {
        // QTest calls init before each test function and each data row. Assigning fresh fakes
        // drops recorded runs, elapsed time and any handler that captured locals of the previous
        // test by reference.
        runner = FakeProcessRunner();
        elevation = FakeElevation();
        timers = FakeTimers();
        exit = FakeProcessExit();
        commands = std::make_unique<CommandRunner>(runner, elevation, timers, exit, paths);
    }

    void checkDaemon_data() {
        QTest::addColumn<int>("pgrepStatus");
        QTest::addColumn<QString>("pgrepOutput");
        QTest::addColumn<int>("vercheckStatus");
        QTest::addColumn<bool>("ready");
        QTest::newRow("running and vouched for") << 0 << "4242 quorixd\n" << 0 << true;
        // The name may stand anywhere in any line of the output, here in a path on the second line
        // with an argument behind it.
        QTest::newRow("inside a longer line") << 0 << "17 bash\n4242 /usr/local/bin/quorixd --state=/var\n"
                                              << 0 << true;
        QTest::newRow("running, vercheck fails") << 0 << "4242 quorixd\n" << 1 << false;
        QTest::newRow("pgrep finds nothing") << 1 << "" << 0 << false;
        // Status 0 from pgrep is not enough: the output itself has to contain the name.
        QTest::newRow("pgrep lines without the name") << 0 << "17 bash\n18 sleep\n" << 0 << false;
        QTest::newRow("case matters") << 0 << "4242 Quorixd\n" << 0 << false;
    }
    void checkDaemon() {
        QFETCH(int, pgrepStatus);
        QFETCH(QString, pgrepOutput);
        QFETCH(int, vercheckStatus);
        QFETCH(bool, ready);
        const Daemon daemon{pgrepStatus, pgrepOutput, vercheckStatus};
        // The lambda refers to the local `daemon`, so it may be called only while this test
        // function runs.
        runner.handler = [&](const ProcessSpec& s) { return answer(s, daemon); };
        QCOMPARE(awaitTask(commands->checkDaemon()), ready);
        // Both commands run, whatever the first one gave, each in its own directory.
        QCOMPARE(runner.lines(), QStringList({pgrepLine, "/bin/bash qrx vercheck"}));
        QCOMPARE(runner.runs[0].workingDirectory, paths.appDir);
        QCOMPARE(runner.runs[1].workingDirectory, paths.resourcesDir);
        QCOMPARE(runner.runs[0].displayLine, pgrepLine);
    }

    void installRefusedEndsTheClient() {
        elevation.consent = false;
        QSignalSpy ready(commands.get(), &CommandRunner::serviceReadyChanged);
        // The exit is both recorded in the fake and thrown as ExitRequested, which unwinds the
        // awaited task so that no later step of the installation runs.
        QVERIFY_THROWS_EXCEPTION(ExitRequested, awaitTask(commands->installService("quorixd")));
        QCOMPARE(exit.statuses, QList<int>{0});
        QVERIFY(elevation.runs.isEmpty());
        QVERIFY(runner.runs.isEmpty()); // no daemon check either
        QCOMPARE(ready.count(), 0);
    }

    void installWithADaemonThatAppearsAfterOneSecond() {
        // pgrep finds nothing and vercheck fails until the handler below swaps in the healthy
        // defaults.
        Daemon daemon{1, "", 1};
        runner.handler = [&](const ProcessSpec& s) {
            // Virtual time moves only when something advances it, so the daemon appears exactly at
            // the check that starts at 1000 ms.
            if (timers.elapsed >= 1000ms)
                daemon = Daemon{};
            return answer(s, daemon);
        };
        QSignalSpy ready(commands.get(), &CommandRunner::serviceReadyChanged);
        QCOMPARE(awaitTask(commands->installService("quorixd")), true);
        // One signal for the change from not ready to ready; the four failed checks before it emit
        // nothing, as the value was false already.
        QCOMPARE(ready.count(), 1);
        QVERIFY(commands->serviceReady());
        QVERIFY(exit.statuses.isEmpty());
        QCOMPARE(timers.elapsed, 1000ms);
        // Checks start at 0, 250, 500, 750 and 1000 ms. The fifth succeeds, which leaves four
        // sleeps between them.
        QCOMPARE(timers.sleeps, QList<std::chrono::milliseconds>(4, 250ms));

        QCOMPARE(elevation.runs.size(), 1);
        QCOMPARE(elevation.runs[0].command, QStringList({"./qrx", "install"}));
        QCOMPARE(elevation.runs[0].workingDirectory, paths.resourcesDir);
        QCOMPARE(elevation.runs[0].extraEnv, (QMap<QString, QString>{{"debug", "no"}}));

        // Installing again changes nothing that observers see.
        QCOMPARE(awaitTask(commands->installService("quorixd")), true);
        QCOMPARE(ready.count(), 1);
    }

    void installWithoutADaemonEndsTheClient_data() {
        QTest::addColumn<int>("installStatus");
        QTest::addColumn<int>("msPerProcess");
        QTest::addColumn<int>("checks");
        QTest::addColumn<int>("endsAtMs");
        // A failed installation (a cancelled password, a failing tool) is checked once, at once.
        QTest::newRow("installation failed") << 1 << 0 << 1 << 0;
        // One check runs two processes of 500 ms each, so it ends at 1000 ms.
        QTest::newRow("installation failed, slow checks") << 126 << 500 << 1 << 1000;
        // After a successful one the daemon is looked for every 250 ms until 5 s have passed
        // since the installation ended, however long each check takes.
        QTest::newRow("installed, no daemon") << 0 << 0 << 21 << 5000;
        // Checks start at 0, 1250, 2500, 3750 and 5000 ms and take 1 s each. The fourth ends at
        // 4750 ms, still inside the limit, so one more sleep and check follow and the end comes at
        // 6000 ms.
        QTest::newRow("installed, no daemon, checks of 1 s") << 0 << 500 << 5 << 6000;
    }
    void installWithoutADaemonEndsTheClient() {
        QFETCH(int, installStatus);
        QFETCH(int, msPerProcess);
        QFETCH(int, checks);
        QFETCH(int, endsAtMs);
        runner.handler = [&](const ProcessSpec& s) {
            // Each process costs virtual time here, before its answer is given, which is how a
            // slow check is simulated without waiting.
            timers.elapsed += std::chrono::milliseconds(msPerProcess);
            return answer(s, Daemon{1, "", 1});
        };
        elevation.handler = [&](const FakeElevation::Run&) {
            return CommandResult{installStatus, {}, "install failed"};
        };
        QVERIFY_THROWS_EXCEPTION(ExitRequested, awaitTask(commands->installService("quorixd")));
        // Even a failed installation ends the client with status 0, the same as a refused one.
        QCOMPARE(exit.statuses, QList<int>{0});
        // Two runs for each check, because vercheck is run even after pgrep has found nothing.
        QCOMPARE(runner.runs.size(), 2 * checks);
        QCOMPARE(timers.elapsed, std::chrono::milliseconds(endsAtMs));
        QVERIFY(!commands->serviceReady());
    }

    void restart_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("succeeded") << 0 << true;
        QTest::newRow("failed or password cancelled") << 1 << false;
    }
    void restart() {
        QFETCH(int, status);
        QFETCH(bool, restarted);
        // Consent is left as granted, so both rows reach the elevated command and differ only in
        // its status.
        elevation.handler = [&](const FakeElevation::Run&) { return CommandResult{status, {}, {}}; };
        QSignalSpy ready(commands.get(), &CommandRunner::serviceReadyChanged);
        // A restart that was agreed to but failed returns false and leaves the client running,
        // unlike a refusal, which ends it.
        QCOMPARE(awaitTask(commands->restartService()), restarted);
        QCOMPARE(elevation.consentAsked, 1);
        QCOMPARE(elevation.runs[0].command, QStringList({"/bin/bash", "qrx", "restart"}));
        QCOMPARE(elevation.runs[0].workingDirectory, paths.resourcesDir);
        // Restarting leaves the readiness that observers see alone, whether it worked or not.
        QCOMPARE(ready.count(), 0);
    }

    void restartRefusedEndsTheClient() {
        elevation.consent = false;
        QVERIFY_THROWS_EXCEPTION(ExitRequested, awaitTask(commands->restartService()));
        QCOMPARE(exit.statuses, QList<int>{0});
        QVERIFY(elevation.runs.isEmpty());
    }

    void plainCommandsDefaultToAppDir() {
        awaitTask(commands->runCommand("echo 'a b'"));
        QCOMPARE(runner.runs[0].program, QStringLiteral("echo"));
        // The line is split into words before it is run, so the quotes are gone and the blank
        // stays inside one argument.
        QCOMPARE(runner.runs[0].arguments, QStringList{"a b"});
        QCOMPARE(runner.runs[0].workingDirectory, paths.appDir);
        QVERIFY(runner.runs[0].echo);
        // The unclosed quote makes the split fail, and the CommandError reaches whoever awaits the
        // task.
        QVERIFY_THROWS_EXCEPTION(CommandError, awaitTask(commands->runCommand("echo 'a b")));
    }
};

QTEST_GUILESS_MAIN(CommandRunnerTest)
#include "CommandRunnerTest.moc"
