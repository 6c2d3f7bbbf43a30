// Notifications over a private session bus, to the recording notification server of the
// end-to-end tests; and a bus without any notification service.

#include "../fakes/PrivateBus.h"
#include "desktop/qt/LinuxNotifications.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Sends notifications through LinuxNotifications over a private session bus and checks what a
// recording server process wrote to its log, one JSON object per line. The cases share the bus,
// the server process and the log path, and depend on Qt Test running them in declaration order.
// The first needs a bus with no notification service, the second starts the server, and the third
// restarts it for each set of capabilities.
class NotificationsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    PrivateBus bus;
    QProcess server;
    QString log;

    // Rereads the whole log on each call, so QTRY_COMPARE can poll it while the server is still
    // writing. A missing file gives an empty list.
    QList<QJsonObject> recorded() {
        QList<QJsonObject> out;
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        // A private bus; the session bus connection is made on first use, after this.
        const QString address = bus.start();
        // A failed check in initTestCase makes Qt Test skip the cases, so none of them runs
        // without the private bus.
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        log = dir.filePath("notifications.jsonl");
    }
    void cleanupTestCase() {
        // Does nothing when the server was never started. Otherwise the wait reaps it before the
        // QProcess is destroyed.
        server.kill();
        server.waitForFinished();
    }

    // The call fails; what is left is the debug line that says so, waited for.
    void withoutAServiceNothingBreaks() {
        // Static, because a message handler is a plain function pointer and its lambda can capture
        // nothing. Atomic, because Qt may call the handler from any thread.
        static QAtomicInt notShown;
        notShown = 0;
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
                if (message.startsWith(QLatin1String("notification not shown: ")))
                    notShown = 1;
            });
        LinuxNotifications notifications;
        notifications.setUp("Quorix");
        notifications.show({"id-0", "已禁用DNS", {}, {}, false, {}, {}});
        const bool heard = QTest::qWaitFor([] { return notShown.loadRelaxed() == 1; });
        // Restored before the check, since a failing QVERIFY returns at once and would leave the
        // handler installed for later cases.
        qInstallMessageHandler(previous);
        QVERIFY(heard);
    }

    void eachNotificationIsANewOne() {
        server.start(QStringLiteral(QUORIX_BUILD_DIR "/tests/fake_notification_server"), {log});
        // Waits until the server owns the name; it starts as a separate process.
        QTRY_VERIFY(
            QDBusConnection::sessionBus().interface()->isServiceRegistered("org.freedesktop.Notifications"));
        LinuxNotifications notifications;
        notifications.setUp("Quorix");
        notifications.show({"id-1", "已禁用DNS", {}, {}, false, {}, {}});
        notifications.show({"id-2", "已禁用DNS", {}, {}, false, {}, {}});
        notifications.show({"id-3", "Quorix 2.0 可以下载了", {}, {}, false, {{"default", "下载"}}, {}});
        QTRY_COMPARE(recorded().size(), 3);
        const QList<QJsonObject> r = recorded();
        QCOMPARE(r[0]["app_name"].toString(), QStringLiteral("Quorix"));
        QCOMPARE(r[0]["summary"].toString(), QStringLiteral("已禁用DNS"));
        QCOMPARE(r[0]["body"].toString(), QString());
        QVERIFY(r[0]["id"].toInt() != r[1]["id"].toInt()); // not replaced
        // An action travels as two neighbouring strings, key then label, so one action makes a
        // list of two.
        QCOMPARE(r[2]["actions"].toVariant().toStringList(), QStringList({"default", "下载"}));
    }

    // The engine's texts reach a body as they are: escaped where the server reads markup, as
    // they are where it does not; the notifications shown before the server answered go in order.
    void bodiesAreEscapedWhereTheServerReadsMarkup() {
        const QString text = QStringLiteral("<b>名</b> & \"x\" 100.64.0.1");
        for (const bool markup : {true, false}) {
            server.kill();
            server.waitForFinished();
            // Removed once the old server is gone, or its lines would count towards the two
            // expected below.
            QFile::remove(log);
            // The name must leave the bus first, or the wait after the start could be satisfied by
            // the old server.
            QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
                "org.freedesktop.Notifications"));
            server.start(QStringLiteral(QUORIX_BUILD_DIR "/tests/fake_notification_server"),
                         {log, markup ? "body,body-markup,actions" : "body,actions"});
            QTRY_VERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                "org.freedesktop.Notifications"));
            LinuxNotifications notifications;
            notifications.setUp("Quorix");
            notifications.show({"id-1", "无法复制到剪贴板", {}, text, false, {}, {}});
            notifications.show({"id-2", "title", "<i>", "a&b", false, {}, {}});
            QTRY_COMPARE(recorded().size(), 2);
            const QList<QJsonObject> r = recorded();
            QCOMPARE(r[0]["summary"].toString(), QStringLiteral("无法复制到剪贴板"));
            QCOMPARE(r[0]["body"].toString(),
                     markup ? QStringLiteral("&lt;b&gt;名&lt;/b&gt; &amp; &quot;x&quot; 100.64.0.1") : text);
            // The third and fourth fields are joined by a newline. Both are escaped for a markup
            // server: "<i>" and "a&b" become "&lt;i&gt;" and "a&amp;b".
            QCOMPARE(r[1]["body"].toString(),
                     markup ? QStringLiteral("&lt;i&gt;\na&amp;b") : QStringLiteral("<i>\na&b"));
        }
    }
};

QTEST_GUILESS_MAIN(NotificationsTest)
#include "NotificationsTest.moc"
