// Elevation with recording stand-ins for osascript and pkexec first on PATH: the command runs
// in its directory with its environment, and nothing else runs, whatever the bundle's path.

#include "../fakes/AwaitTask.h"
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
        QVERIFY(QFile::copy(standIns + "/qrx", bundle + "/qrx"));
        log = root.filePath("elevation.log");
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

    void hostileBundlePathRunsExactlyTheTool_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mac") << "mac";
        QTest::newRow("linux") << "linux";
    }
    void hostileBundlePathRunsExactlyTheTool() {
        QFETCH(QString, kind);
        const CommandResult result =
            awaitTask(make(kind)->runAsAdministrator({"./qrx", "install"}, bundle, {{"debug", "no"}}));
        QCOMPARE(result.exitCode, 0);

        const QStringList lines = logLines();
        const qsizetype tool = lines.indexOf("qrx argv 1");
        QVERIFY2(tool > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.mid(tool), QStringList({"qrx argv 1", "install", "pwd " + bundle, "debug no"}));
        QCOMPARE(lines.first(),
                 kind == "mac" ? QStringLiteral("osascript argv 2") : QStringLiteral("pkexec argv 8"));
        QVERIFY(QDir(root.path()).entryList({"PWNED*"}).isEmpty());
        QVERIFY(QDir(bundle).entryList({"PWNED*"}).isEmpty());
        QVERIFY(QDir::current().entryList({"PWNED*"}).isEmpty());
    }

    void cancelledPasswordIsANonZeroResult_data() { hostileBundlePathRunsExactlyTheTool_data(); }
    void cancelledPasswordIsANonZeroResult() {
        QFETCH(QString, kind);
        qputenv("PASSWORD_STATUS", "1");
        const CommandResult result =
            awaitTask(make(kind)->runAsAdministrator({"./qrx", "install"}, bundle, {}));
        QVERIFY(result.exitCode != 0);
        QVERIFY(logLines().indexOf("qrx argv 1") < 0);
    }
};

QTEST_GUILESS_MAIN(ElevationTest)
#include "ElevationTest.moc"
