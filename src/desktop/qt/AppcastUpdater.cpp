#include "AppcastUpdater.h"

#include "AppcastFeed.h"
#include "desktop/Notifications.h"
#include "desktop/UrlOpener.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QSettings>
#include <QSslConfiguration>
#include <QUuid>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcUpdater, "quorix.app.updater")

AppcastUpdater::AppcastUpdater(Settings settings, Notifications& notifications, UrlOpener& opener)
    : m_settings(std::move(settings)), m_notifications(notifications), m_opener(opener) {
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    connect(&m_schedule, &QTimer::timeout, this, [this] { check(); });
}

bool AppcastUpdater::dueForCheck() const {
    const QDateTime last = QSettings().value(m_settings.lastCheckKey).toDateTime();
    return !last.isValid() || last.secsTo(QDateTime::currentDateTimeUtc()) >= m_settings.interval.count();
}

QCoro::Task<> AppcastUpdater::checkForUpdates(bool) {
    // Checks run in the background in any case; a restart soon after a check does not check
    // again before the interval has passed.
    if (dueForCheck())
        check();
    co_return;
}

QCoro::Task<> AppcastUpdater::setScheduledCheckInterval(std::chrono::seconds interval) {
    m_settings.interval = interval;
    m_schedule.start(std::chrono::duration_cast<std::chrono::milliseconds>(interval));
    co_return;
}

QCoro::Task<> AppcastUpdater::setFeedUrl(QUrl feed) {
    if (feed.scheme() != QLatin1String("https"))
        qCDebug(lcUpdater, "update feed ignored: not an https address");
    else
        m_settings.feed = feed;
    co_return;
}

QCoro::Task<QByteArray> AppcastUpdater::fetch(QUrl url) {
    if (url.scheme() != QLatin1String("https"))
        throw std::runtime_error("the update feed is not an https address");
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_settings.timeout.count()));
    if (!m_settings.extraAuthorities.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(tls.caCertificates() + m_settings.extraAuthorities);
        request.setSslConfiguration(tls);
    }
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = m_network.get(request);
    std::unique_ptr<QNetworkReply> owner(reply);
    QString refused;
    connect(reply, &QNetworkReply::redirected, reply, [reply, &refused](const QUrl& to) {
        if (to.scheme() == QLatin1String("https")) {
            emit reply->redirectAllowed();
        } else {
            refused = QStringLiteral("the update feed redirects to a non-https address");
            reply->abort();
        }
    });
    const qint64 cap = m_settings.maxFeedBytes;
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, cap, &refused](qint64 received, qint64 total) {
                if (received > cap || total > cap) {
                    refused = QStringLiteral("the update feed is larger than %1 bytes").arg(cap);
                    reply->abort();
                }
            });
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    if (!refused.isEmpty())
        throw std::runtime_error(refused.toStdString());
    if (reply->error() != QNetworkReply::NoError)
        throw std::runtime_error("the update feed cannot be read: " + reply->errorString().toStdString());
    const QByteArray body = reply->readAll();
    if (body.size() > cap)
        throw std::runtime_error("the update feed is too large");
    co_return body;
}

QCoro::Task<QString> AppcastUpdater::check() {
    QString newer;
    try {
        const QByteArray feed = co_await fetch(m_settings.feed);
        QSettings().setValue(m_settings.lastCheckKey, QDateTime::currentDateTimeUtc());
        const std::optional<AppcastItem> item = AppcastFeed::newest(feed);
        if (item && AppcastFeed::compareVersions(item->version, m_settings.currentVersion) > 0) {
            newer = item->shortVersion;
            Notification n;
            n.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
            n.title = QStringLiteral("Quorix %1 可以下载了").arg(item->shortVersion);
            const QUrl page = item->page;
            if (UrlOpener::isWebUrl(page)) {
                n.actions << NotificationAction{QStringLiteral("default"), QStringLiteral("下载")};
                UrlOpener* opener = &m_opener;
                n.actionInvoked = [opener, page](const QString&) { opener->open(page); };
            }
            m_notifications.show(std::move(n));
        }
    } catch (const std::exception& e) {
        qCDebug(lcUpdater, "update check: %s", e.what());
    }
    co_return newer;
}
