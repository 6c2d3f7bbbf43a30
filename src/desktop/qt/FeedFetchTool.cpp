// quorix-feed: reads an update feed over https and writes its body to stdout. The client runs it
// for each update check, so that the TLS and network libraries live only as long as a check and
// never in the long-running tray process.
//
//   quorix-feed URL MAX_BYTES TIMEOUT_MS [EXTRA_CA_PEM_FILE]
//
// Exit 0 with the body on stdout when the final answer is 200; otherwise exit 1 with one line on
// stderr saying why. Only https is read, redirects are followed only to https (at most five: the
// last one's answer is not 200), and a body larger than MAX_BYTES is refused.

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <cstdio>

namespace {

int fail(const QString& why) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4 || args.size() > 5)
        return fail(QStringLiteral("usage: quorix-feed URL MAX_BYTES TIMEOUT_MS [EXTRA_CA_PEM_FILE]"));
    const QUrl url(args[1], QUrl::StrictMode);
    bool capOk = false, timeoutOk = false;
    const qint64 cap = args[2].toLongLong(&capOk);
    const int timeout = args[3].toInt(&timeoutOk);
    if (!capOk || cap <= 0 || !timeoutOk || timeout <= 0)
        return fail(QStringLiteral("the size cap and the timeout must be positive numbers"));
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return fail(QStringLiteral("the update feed is not an https address"));

    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest request(url);
    request.setTransferTimeout(timeout);
    request.setMaximumRedirectsAllowed(5);
    if (args.size() == 5) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(args[4], QSsl::Pem);
        if (extra.isEmpty())
            return fail(QStringLiteral("no certificate in %1").arg(args[4]));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() + extra);
        request.setSslConfiguration(tls);
    }
    QNetworkReply* reply = network.get(request);
    QString refused;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, &refused](const QUrl& to) {
        if (to.scheme() == QLatin1String("https")) {
            emit reply->redirectAllowed();
        } else {
            refused = QStringLiteral("the update feed redirects to a non-https address");
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, cap, &refused](qint64 received, qint64 total) {
                         if (received > cap || total > cap) {
                             refused = QStringLiteral("the update feed is larger than %1 bytes").arg(cap);
                             reply->abort();
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, &app, &QCoreApplication::quit);
    if (!reply->isFinished())
        app.exec();
    if (!refused.isEmpty())
        return fail(refused);
    if (reply->error() != QNetworkReply::NoError)
        return fail(QStringLiteral("the update feed cannot be read: ") + reply->errorString());
    if (const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); status != 200)
        return fail(QStringLiteral("the update feed answered with status %1, not 200").arg(status));
    const QByteArray body = reply->readAll();
    if (body.size() > cap)
        return fail(QStringLiteral("the update feed is larger than %1 bytes").arg(cap));
    if (std::fwrite(body.constData(), 1, std::size_t(body.size()), stdout) != std::size_t(body.size()) ||
        std::fflush(stdout) != 0)
        return fail(QStringLiteral("the update feed cannot be handed on"));
    return 0;
}
