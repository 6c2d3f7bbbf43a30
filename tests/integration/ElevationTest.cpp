// Elevation with recording stand-ins for osascript and pkexec first on PATH: the command runs
// in its directory with its environment, and nothing else runs, whatever the bundle's path.

#include "../fakes/AwaitTask.h"
#include "desktop/CommandError.h"
#include "desktop/ConsentPrompt.h"
#include "desktop/qt/LinuxElevation.h"
#include "desktop/qt/MacElevation.h"
#include "desktop/qt/QtProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

class ScriptedPrompt : public ConsentPrompt {
public:
    bool answer = true;
    QCoro::Task<bool> ask() override { co_return answer; }
};

const QString standIns = QStringLiteral(QUORIX_SOURCE_DIR "/tests/fixtures/elevation");

} // namespace

class ElevationTest : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString bundle;
    QString log;
    QtProcessRunner runner;
    ScriptedPrompt prompt;

    QStringList logLines() {
        QFile f(log);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    std::unique_ptr<Elevation> make(const QString& kind) {
        if (kind == "mac")
            return std::make_unique<MacElevation>(runner);
        return std::make_unique<LinuxElevation>(runner, prompt);
    }

private Q_SLOTS:
    void initTestCase() {
        // A bundle whose path holds blanks, both quotes, a command substitution and backslashes.
        bundle = root.filePath("Quo rix 'q' \"dq\" $(touch PWNED) `touch PWNED2` back\\slash/share/quorix");
        QVERIFY(QDir().mkpath(bundle));
        log = root.filePath("elevation.log");
        for (const QString& dir : {bundle, root.filePath("a=b"), root.filePath("-P")}) {
            QVERIFY(QDir().mkpath(dir));
            QVERIFY(QFile::copy(standIns + "/qrx", dir + "/qrx"));
            QFile logPath(dir + "/log-path");
            QVERIFY(logPath.open(QIODevice::WriteOnly));
            logPath.write(log.toLocal8Bit());
        }
        // Sourced by any bash that still sees the client's environment (the stand-ins for
        // osascript and pkexec do; the tool must not).
        const QString bashEnv = root.filePath("bash_env");
        QFile f(bashEnv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[ \"${0##*/}\" = qrx ] && echo 'BASH_ENV sourced by qrx' >>\"$ELEVATION_LOG\"\n");
        f.close();
        qputenv("BASH_ENV", bashEnv.toLocal8Bit());
        qputenv("ELEVATION_LOG", log.toLocal8Bit());
        qputenv("PATH", (standIns + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
    }
    void init() {
        QFile::remove(log);
        qunsetenv("CONSENT_STATUS");
        qunsetenv("PASSWORD_STATUS");
        prompt.answer = true;
    }

    void consent_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("mac, confirmed") << "mac" << true;
        QTest::newRow("mac, refused") << "mac" << false;
        QTest::newRow("linux, confirmed") << "linux" << true;
        QTest::newRow("linux, refused") << "linux" << false;
    }
    void consent() {
        QFETCH(QString, kind);
        QFETCH(bool, confirmed);
        qputenv("CONSENT_STATUS", confirmed ? "0" : "1");
        prompt.answer = confirmed;
        QCOMPARE(awaitTask(make(kind)->askConsent()), confirmed);
        if (kind == "mac")
            QCOMPARE(logLines(),
                     QStringList({"osascript argv 2", "-e",
                                  "display dialog \"Quorix 需要管理员权限,是否继续?\" with title \"Quorix "
                                  "需要授权\" with icon caution buttons {\"取消\", \"确定\"} default "
                                  "button \"确定\""}));
    }

    void hostilePathsRunExactlyTheTool_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("program");   // relative to the working directory, or absolute
        QTest::addColumn<QString>("directory"); // relative ones are relative to the test's root
        QTest::addColumn<QString>("expectedPwd");
        const QString eq = root.filePath("a=b");
        const QString dash = root.filePath("-P");
        for (const QString kind : {"mac", "linux"}) {
            QTest::addRow("%s, hostile bundle", qPrintable(kind)) << kind << "./qrx" << bundle << bundle;
            // env would take a program word holding '=' for an assignment.
            QTest::addRow("%s, program path with =", qPrintable(kind))
                << kind << eq + "/qrx" << bundle << bundle;
            // A relative directory that reads as an option of cd.
            QTest::addRow("%s, relative directory -P", qPrintable(kind)) << kind << "./qrx"
                                                                         << "-P" << dash;
        }
    }
    void hostilePathsRunExactlyTheTool() {
        QFETCH(QString, kind);
        QFETCH(QString, program);
        QFETCH(QString, directory);
        QFETCH(QString, expectedPwd);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(root.path());
        const CommandResult result =
            awaitTask(make(kind)->runAsAdministrator({program, "install"}, directory, {{"debug", "no"}}));
        QDir::setCurrent(previous);
        QCOMPARE(result.exitCode, 0);

        const QStringList lines = logLines();
        const qsizetype tool = lines.indexOf("qrx argv 1");
        QVERIFY2(tool > 0, qPrintable(lines.join('\n')));
        QVERIFY(!lines.contains("BASH_ENV sourced by qrx"));
        // Nothing of the client's environment arrives (BASH_ENV would have been sourced as root).
        QCOMPARE(lines.mid(tool),
                 QStringList({"qrx argv 1", "install", "pwd " + expectedPwd, "debug no", "env PATH debug"}));
        QCOMPARE(lines.first(),
                 kind == "mac" ? QStringLiteral("osascript argv 2") : QStringLiteral("pkexec argv 11"));
        QVERIFY(QDir(root.path()).entryList({"PWNED*"}).isEmpty());
        QVERIFY(QDir(bundle).entryList({"PWNED*"}).isEmpty());
        QVERIFY(QDir::current().entryList({"PWNED*"}).isEmpty());
    }

    void elevatedEnvironmentNamesAreChecked() {
        QVERIFY_THROWS_EXCEPTION(CommandError, awaitTask(make("linux")->runAsAdministrator(
                                                   {"./qrx", "install"}, bundle, {{"A=B", "c"}})));
        QVERIFY_THROWS_EXCEPTION(CommandError, awaitTask(make("mac")->runAsAdministrator(
                                                   {"./qrx", "install"}, bundle, {{"PATH", "/tmp"}})));
        QVERIFY(logLines().isEmpty());
    }

    // Each failure is a non-zero result, and the debug log says which failure it was.
    void failuresAreNonZeroAndExplained_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("reason");
        const QString missing = root.filePath("gone");
        QTest::newRow("mac, password cancelled") << "mac" << QByteArray("PASSWORD_STATUS") << bundle
                                                 << "osascript: the password dialog was cancelled";
        QTest::newRow("linux, password dialog dismissed")
            << "linux" << QByteArray("PASSWORD_STATUS") << bundle
            << "pkexec: the authentication dialog was dismissed, or the command could not run";
        QTest::newRow("linux, no polkit agent")
            << "linux" << QByteArray("PKEXEC_NO_AGENT") << bundle
            << "pkexec could not ask for authorisation (is a polkit agent running?): Error executing command "
               "as another user: No authentication agent found.";
        QTest::newRow("mac, directory cannot be entered")
            << "mac" << QByteArray() << missing
            << "the elevated command could not enter its working directory";
        QTest::newRow("linux, directory cannot be entered")
            << "linux" << QByteArray() << missing
            << "the elevated command could not enter its working directory";
    }
    void failuresAreNonZeroAndExplained() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, variable);
        QFETCH(QString, directory);
        QFETCH(QString, reason);
        if (!variable.isEmpty())
            qputenv(variable.constData(),
                    variable == "PASSWORD_STATUS" ? (kind == "mac" ? "1" : "126") : "1");
        QTest::ignoreMessage(QtDebugMsg, qPrintable(reason));
        const CommandResult result =
            awaitTask(make(kind)->runAsAdministrator({"./qrx", "install"}, directory, {}));
        if (!variable.isEmpty())
            qunsetenv(variable.constData());
        QVERIFY(result.exitCode != 0);
        QVERIFY(logLines().indexOf("qrx argv 1") < 0);
    }
};

QTEST_GUILESS_MAIN(ElevationTest)
#include "ElevationTest.moc"
