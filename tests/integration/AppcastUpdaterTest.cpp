// The appcast updater: the feed reader on its own, and whole checks against a feed served over
// TLS on loopback (a certificate made for the run, trusted by this updater alone).

#include "desktop/qt/AppcastUpdater.h"
#include "../fakes/AwaitTask.h"
#include "../fakes/FakeDesktop.h"
#include "desktop/qt/AppcastFeed.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One item per version, in the order given. The short version gets " (build)" added, so a test can
// tell which of the two was used: "1.0.16" is announced as "1.0.16 (build)". An empty list gives a
// well-formed channel without items.
QByteArray feed(const QStringList& versions) {
    QByteArray items;
    for (const QString& v : versions)
        items +=
            QStringLiteral("<item><title>Version %1</title><link>https://www.example.net/download/%1</link>"
                           "<enclosure url='https://dl.example.net/Quorix-%1.dmg' sparkle:version='%1'"
                           " sparkle:shortVersionString='%1 (build)' length='1'/></item>")
                .arg(v)
                .toUtf8();
    return "<?xml version='1.0' encoding='utf-8'?><rss version='2.0'"
           " xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'><channel><title>Quorix</"
           "title>" +
           items + "</channel></rss>";
}

// Answers each connection with the response stored for its path.
class FeedServer : public QSslServer {
public:
    // Whole raw responses, status line and headers included, keyed by path with its leading slash.
    QHash<QByteArray, QByteArray> responses;
    // Counted before the path is looked up, so a request answered with 404 counts too.
    int requests = 0;
    FeedServer(const QSslCertificate& cert, const QSslKey& key) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(cert);
        tls.setPrivateKey(key);
        setSslConfiguration(tls);
        connect(this, &QSslServer::pendingConnectionAvailable, this, [this] {
            // Takes every waiting connection, since more than one may be queued by the time the
            // signal is handled.
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    ++requests;
                    // The path is the second word of the request line: "GET /newer HTTP/1.1" gives
                    // "/newer".
                    const QByteArray path = request.split(' ').value(1);
                    s->write(responses.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
                    // Closes only after the bytes still to be written have gone out, so the
                    // response is not cut short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    // The length is taken from the body in bytes, so the client knows where it ends.
    static QByteArray ok(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
};

} // namespace

// initTestCase makes the certificate, starts the server and fills in its responses once; the tests
// that fetch share them. Each of those builds its own updater or runs the tool itself, so what
// they can pass on to each other is the server's request count and the stored settings.
class AppcastUpdaterTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Null until initTestCase has run; settingsFor needs it listening, because the port goes into
    // the address.
    std::unique_ptr<FeedServer> server;
    QSslCertificate cert;

    // A client at version 1.0.15 reading PATH of the loopback feed server through the fetch tool.
    AppcastUpdater::Settings settingsFor(const QString& path) {
        AppcastUpdater::Settings settings;
        settings.feed = QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server->serverPort()).arg(path));
        settings.currentVersion = "1.0.15";
        settings.fetchTool = QUORIX_BUILD_DIR "/bin/quorix-feed";
        // The server's certificate is self-signed, so the fetch is given that same file as an
        // authority to accept it.
        settings.extraAuthoritiesFile = dir.filePath("cert.pem");
        return settings;
    }

private Q_SLOTS:
    void compareVersions_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("newer patch") << "1.0.16"
                                     << "1.0.15" << 1;
        // Compared as text, "1.10.0" would come before "1.9.9"; part by part, 10 is greater than
        // 9.
        QTest::newRow("numbers, not text") << "1.10.0"
                                           << "1.9.9" << 1;
        QTest::newRow("missing parts are 0") << "1.0"
                                             << "1.0.0" << 0;
        QTest::newRow("older") << "0.9"
                               << "1.0" << -1;
    }
    void compareVersions() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(AppcastFeed::compareVersions(a, b), order);
    }

    void newestItemOfAFeed() {
        // The newest stands in the middle, so picking the first or the last item fails, and so
        // does comparing as text, which would pick 1.9.0.
        const auto item = AppcastFeed::newest(feed({"1.0.2", "1.10.0", "1.9.0"}));
        QVERIFY(item);
        QCOMPARE(item->version, QStringLiteral("1.10.0"));
        QCOMPARE(item->shortVersion, QStringLiteral("1.10.0 (build)"));
        QCOMPARE(item->page, QUrl("https://www.example.net/download/1.10.0"));
        // A valid feed without items is an empty result, not an error; XML that is cut off or has
        // another root element throws.
        QVERIFY(!AppcastFeed::newest(feed({})));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, AppcastFeed::newest("<rss><channel><item>"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, AppcastFeed::newest("<html></html>"));
    }

    // Qt Test runs this before the first test function, wherever it is declared. A failed check
    // here stops the whole run.
    void initTestCase() {
        // Keeps the stored check times in the temporary directory, away from the user's own
        // settings. It affects only QSettings objects made afterwards.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QProcess openssl;
        openssl.setWorkingDirectory(dir.path());
        // The address is given as a subjectAltName because clients check an IP address against
        // that entry. The key is left unencrypted, so QSslKey can read it without a passphrase.
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                                  "key.pem", "-out", "cert.pem"});
        QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
        QFile c(dir.filePath("cert.pem")), k(dir.filePath("key.pem"));
        QVERIFY(c.open(QIODevice::ReadOnly) && k.open(QIODevice::ReadOnly));
        cert = QSslCertificate(c.readAll());
        server = std::make_unique<FeedServer>(cert, QSslKey(k.readAll(), QSsl::Rsa));
        // Without a port argument the system picks a free one, so the base address below can only
        // be built after this.
        QVERIFY(server->listen(QHostAddress::LocalHost));
        const QByteArray base = "https://127.0.0.1:" + QByteArray::number(server->serverPort());
        // The running version 1.0.15 lies between these two, so only 1.0.16 is news.
        server->responses["/newer"] = FeedServer::ok(feed({"1.0.14", "1.0.16"}));
        server->responses["/same"] = FeedServer::ok(feed({"1.0.15"}));
        server->responses["/older"] = FeedServer::ok(feed({"0.9.0"}));
        server->responses["/malformed"] = FeedServer::ok("<rss><channel><item>");
        // Spaces after the root element are still valid XML and 9.0 would be newer, so only the 2
        // MiB of padding can be the reason to refuse this feed.
        server->responses["/oversized"] = FeedServer::ok(feed({"9.0"}) + QByteArray(2 * 1024 * 1024, ' '));
        server->responses["/to-http"] =
            "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/newer\r\nContent-Length: 0\r\n\r\n";
        server->responses["/to-https"] =
            "HTTP/1.1 302 Found\r\nLocation: " + base + "/newer\r\nContent-Length: 0\r\n\r\n";
        // Each answer leads back to the same path, so a client that followed redirects without a
        // limit would never finish.
        server->responses["/loop"] =
            "HTTP/1.1 302 Found\r\nLocation: " + base + "/loop\r\nContent-Length: 0\r\n\r\n";
        // A success status, but not 200 and without a body: it must not pass for a feed that was
        // read.
        server->responses["/no-content"] = "HTTP/1.1 204 No Content\r\n\r\n";
        // Turns the download links into http while the feed itself still comes over https. The
        // namespace address is http already, so the items are still recognised.
        server->responses["/http-page"] = FeedServer::ok(feed({"1.0.16"}).replace("https://", "http://"));
    }

    void checks_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("announced");
        QTest::addColumn<bool>("read");    // the feed was read: the time of the check is kept
        QTest::addColumn<QString>("page"); // what the notification's action opens; none when empty
        const QString download = "https://www.example.net/download/1.0.16";
        QTest::newRow("newer") << "/newer"
                               << "1.0.16 (build)" << true << download;
        QTest::newRow("same") << "/same"
                              << "" << true << "";
        QTest::newRow("older") << "/older"
                               << "" << true << "";
        QTest::newRow("malformed") << "/malformed"
                                   << "" << false << "";
        QTest::newRow("oversized") << "/oversized"
                                   << "" << false << "";
        QTest::newRow("redirect to http") << "/to-http"
                                          << "" << false << "";
        QTest::newRow("redirect to https") << "/to-https"
                                           << "1.0.16 (build)" << true << download;
        QTest::newRow("redirect loop") << "/loop"
                                       << "" << false << "";
        QTest::newRow("no content") << "/no-content"
                                    << "" << false << "";
        // The server does answer here, with the 404 it gives for a path it does not know.
        QTest::newRow("unreachable") << "/nothing-here"
                                     << "" << false << "";
        // The version is still announced, but the notification carries no action.
        QTest::newRow("download page over http") << "/http-page"
                                                 << "1.0.16 (build)" << true << "";
    }
    void checks() {
        QFETCH(QString, path);
        QFETCH(QString, announced);
        QFETCH(bool, read);
        QFETCH(QString, page);
        Journal journal;
        FakeNotifications notifications(journal);
        FakeUrlOpener opener;
        const AppcastUpdater::Settings settings = settingsFor(path);
        // The rows share this key, so a time left by an earlier one would make the check on the
        // stored value below meaningless.
        QSettings().remove(settings.lastCheckKey);
        AppcastUpdater updater(settings, notifications, opener);
        // An empty result means nothing was announced, whether the feed held nothing newer or
        // could not be read; the stored time tells the two apart.
        QCOMPARE(awaitTask(updater.check()), announced);
        QCOMPARE(QSettings().value(settings.lastCheckKey).isValid(), read);
        QSettings().remove(settings.lastCheckKey);
        if (announced.isEmpty()) {
            QVERIFY(notifications.shown.isEmpty());
            return;
        }
        QCOMPARE(notifications.titles(), QStringList{"Quorix " + announced + " 可以下载了"});
        // Its action opens the download page (only an https one), and nothing else happens.
        QCOMPARE(notifications.shown[0].actions.isEmpty(), page.isEmpty());
        if (!page.isEmpty()) {
            // Plays the user's click by calling the stored action directly; the fake opener
            // records the address instead of opening it.
            notifications.shown[0].actionInvoked("default");
            QCOMPARE(opener.opened, QList<QUrl>{QUrl(page)});
        }
    }

    // The fetch tool succeeds only with a final answer of 200.
    void fetchToolNeedsA200() {
        // Neither path ends in a 200: one keeps redirecting, the other answers 204.
        for (const QString path : {"/loop", "/no-content"}) {
            QProcess tool;
            tool.start(QUORIX_BUILD_DIR "/bin/quorix-feed",
                       {settingsFor(path).feed.toString(), "1000000", "10000", dir.filePath("cert.pem")});
            QVERIFY(tool.waitForFinished(30000));
            QCOMPARE(tool.exitCode(), 1);
            // Nothing may reach standard output on failure, so a caller cannot take part of an
            // answer for a feed; the reason goes to standard error.
            QVERIFY2(tool.readAllStandardOutput().isEmpty(), qPrintable(path));
            QVERIFY(!tool.readAllStandardError().isEmpty());
        }
    }

    // The time of the last check is kept: a restart soon after a check does not check again.
    void noCheckBeforeTheIntervalHasPassed() {
        Journal journal;
        FakeNotifications notifications(journal);
        FakeUrlOpener opener;
        AppcastUpdater::Settings settings = settingsFor("/newer");
        // A key of its own, so the time stored here does not mix with that of the other tests. It
        // is removed at the end.
        settings.lastCheckKey = "test/lastCheck";
        {
            // The scope destroys the first updater before the second is made, as a restart would,
            // so the time can reach the second only through the settings.
            AppcastUpdater first(settings, notifications, opener);
            QCOMPARE(awaitTask(first.check()), QStringLiteral("1.0.16 (build)"));
        }
        const int before = server->requests;
        AppcastUpdater restarted(settings, notifications, opener);
        // The updater is passed as a parameter, not captured: a coroutine keeps its parameters in
        // its own frame, while captures stay in the lambda object and end with it.
        awaitTask([](AppcastUpdater& u) -> QCoro::Task<bool> {
            co_await u.checkForUpdates(true); // in the order start-up asks
            // 259200 seconds are three days, far more than the moment since the first check, so no
            // check is due yet.
            co_await u.setScheduledCheckInterval(std::chrono::seconds(259200));
            co_return true;
        }(restarted));
        // Runs the event loop for a while, so that a check started in the background would reach
        // the server and raise the count.
        QTest::qWait(300);
        QCOMPARE(server->requests, before);
        QSettings().remove("test/lastCheck");
    }

    void plainHttpFeedIsNeverRead() {
        Journal journal;
        FakeNotifications notifications(journal);
        FakeUrlOpener opener;
        AppcastUpdater::Settings settings = settingsFor("/newer");
        settings.feed = QUrl("http://127.0.0.1:1/stable/appcast.self.xml");
        AppcastUpdater updater(settings, notifications, opener);
        // Has to be set before the check. The test fails if this message does not come, which
        // shows that the refusal was for the scheme and not for a failed connection.
        QTest::ignoreMessage(QtDebugMsg, "update check: the update feed is not an https address");
        QCOMPARE(awaitTask(updater.check()), QString());
    }

    // A bundle without its fetch tool: one debug line naming it, no notification, no failure.
    void missingFetchToolIsADebugLine() {
        Journal journal;
        FakeNotifications notifications(journal);
        FakeUrlOpener opener;
        AppcastUpdater::Settings settings = settingsFor("/newer");
        settings.fetchTool = dir.filePath("no-such-tool");
        AppcastUpdater updater(settings, notifications, opener);
        // The pattern ends with the tool's file name, so a message that does not say which tool is
        // missing fails the test.
        QTest::ignoreMessage(
            QtDebugMsg, QRegularExpression("^update check: the update feed cannot be read: .*no-such-tool"));
        QCOMPARE(awaitTask(updater.check()), QString());
        QVERIFY(notifications.shown.isEmpty());
    }
};

// Gives the tests an application object without a GUI: the sockets and processes get their event
// loop, and no display is needed.
QTEST_GUILESS_MAIN(AppcastUpdaterTest)
#include "AppcastUpdaterTest.moc"
