// The real client binary, started where start-up cannot succeed, ends with one line on stderr
// and a non-zero status: no abort, no hang, no tray icon left behind.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class StartupFailureTest : public QObject {
    Q_OBJECT

    QTemporaryDir root;

private Q_SLOTS:
    void failedStartUpEndsTheProcess_data() {
        QTest::addColumn<QString>("binary");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        // A bundle of the client alone: no service tool beside it.
        const QString lonely = root.filePath("bin/quorix");
        QDir().mkpath(root.filePath("bin"));
        QFile::copy(QStringLiteral(QUORIX_BUILD_DIR "/bin/quorix"), lonely);
        QTest::newRow("pgrep not on PATH") << QStringLiteral(QUORIX_BUILD_DIR "/bin/quorix") << "/nonexistent"
                                           << "program not found: pgrep";
        QTest::newRow("no service tool")
            << lonely << qEnvironmentVariable("PATH") << "working directory does not exist";
    }
    void failedStartUpEndsTheProcess() {
        QFETCH(QString, binary);
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", path);
        env.insert("HOME", root.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        env.insert("XDG_RUNTIME_DIR", root.path());
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"); // never the user's bus
        // Debug lines are developer output, recorded by debug builds only.
        env.insert("QT_LOGGING_RULES", "quorix.*.debug=false");
        client.setProcessEnvironment(env);
        client.start(binary, {});
        QVERIFY(client.waitForStarted());
        QVERIFY2(client.waitForFinished(20000), "the client kept running after a failed start-up");
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 1);
        const QStringList errors =
            QString::fromLocal8Bit(client.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].startsWith("quorix: start-up failed: ") && errors[0].contains(reason),
                 qPrintable(errors[0]));
    }
};

QTEST_GUILESS_MAIN(StartupFailureTest)
#include "StartupFailureTest.moc"
