/*
 * Looks for a newer release by running a separate program that downloads the feed, parsing its
 * output and showing a notification. checkForUpdates() starts a check only when the stored time of
 * the last successful one is old enough; the timer, which runs once an interval has been set,
 * starts one without looking at that time. Both paths lead to check(), which awaits fetch() and
 * turns a failure into a debug line and an empty result. The setters change settings that later
 * checks read.
 */
#include "AppcastUpdater.h"

#include "AppcastFeed.h"
#include "desktop/Notifications.h"
#include "desktop/UrlOpener.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QUuid>
#include <qcoro/qcoroprocess.h>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcUpdater, "quorix.app.updater")

AppcastUpdater::AppcastUpdater(Settings settings, Notifications& notifications, UrlOpener& opener)
    : m_settings(std::move(settings)), m_notifications(notifications), m_opener(opener) {
    // The returned task is dropped on purpose: QCoro tasks start at once and run on without being
    // awaited.
    connect(&m_schedule, &QTimer::timeout, this, [this] { check(); });
}

bool AppcastUpdater::dueForCheck() const {
    // A key never written gives an invalid date, which counts as due. With the default 259200
    // seconds, a check made 172800 seconds ago gives false.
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
    // Starting a running timer restarts it, so the next tick is a full new interval away, and the
    // first one is not immediate either.
    m_schedule.start(std::chrono::duration_cast<std::chrono::milliseconds>(interval));
    co_return;
}

QCoro::Task<> AppcastUpdater::setFeedUrl(QUrl feed) {
    // A refused address leaves the previous feed in place, and the caller is not told.
    if (feed.scheme() != QLatin1String("https"))
        qCDebug(lcUpdater, "update feed ignored: not an https address");
    else
        m_settings.feed = feed;
    co_return;
}

QCoro::Task<QByteArray> AppcastUpdater::fetch(QUrl url) {
    if (url.scheme() != QLatin1String("https"))
        throw std::runtime_error("the update feed is not an https address");
    // The reading itself runs in the fetch tool, which enforces https, redirects and the cap.
    QProcess tool;
    // The tool reads these by position: address, size cap in bytes, timeout in milliseconds, then
    // the optional PEM file, which must stay last.
    QStringList args{url.toString(QUrl::FullyEncoded), QString::number(m_settings.maxFeedBytes),
                     QString::number(m_settings.timeout.count())};
    if (!m_settings.extraAuthoritiesFile.isEmpty())
        args << m_settings.extraAuthoritiesFile;
    const QFileInfo program(m_settings.fetchTool);
    if (!program.isFile() || !program.isExecutable())
        throw std::runtime_error("the update feed cannot be read: no fetch tool at " +
                                 m_settings.fetchTool.toStdString());
    tool.setProgram(m_settings.fetchTool);
    tool.setArguments(args);
    co_await qCoro(tool).start(QIODevice::ReadOnly, std::chrono::seconds(5));
    if (tool.state() == QProcess::NotRunning)
        throw std::runtime_error("the update feed cannot be read: " + m_settings.fetchTool.toStdString() +
                                 ": " + tool.errorString().toStdString());
    // The tool has its own transfer timeout; this one only guards against a tool that hangs.
    const bool finished = co_await qCoro(tool).waitForFinished(m_settings.timeout + std::chrono::seconds(10));
    // With the default timeout of 15000 ms this point is reached after 25 seconds. kill() does not
    // wait for the process to end, so the short blocking wait lets it go before the local QProcess
    // is destroyed.
    if (!finished) {
        tool.kill();
        tool.waitForFinished(1000);
        throw std::runtime_error("the update feed cannot be read: the fetch tool did not finish");
    }
    // The exit code means something only after a normal exit, hence both tests. The tool's own
    // error line becomes the exception text, cut to 1000 bytes.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        const QByteArray why = tool.readAllStandardError().trimmed().left(1000);
        throw std::runtime_error(why.isEmpty() ? std::string("the update feed cannot be read")
                                               : why.toStdString());
    }
    const QByteArray body = tool.readAllStandardOutput();
    // The cap is enforced here too, so the parser's input stays bounded whatever the tool printed.
    // A body of exactly maxFeedBytes passes.
    if (body.size() > m_settings.maxFeedBytes)
        throw std::runtime_error("the update feed is too large");
    co_return body;
}

QCoro::Task<QString> AppcastUpdater::check() {
    QString newer;
    try {
        // fetch() takes the address by value, so a setFeedUrl() call while this is suspended
        // affects only the next check.
        const QByteArray feed = co_await fetch(m_settings.feed);
        const std::optional<AppcastItem> item = AppcastFeed::newest(feed);
        // Only a feed that was read counts as a check: the next start after a failed one checks.
        QSettings().setValue(m_settings.lastCheckKey, QDateTime::currentDateTimeUtc());
        // The machine version decides, and an equal one announces nothing; people are shown
        // shortVersion instead.
        if (item && AppcastFeed::compareVersions(item->version, m_settings.currentVersion) > 0) {
            newer = item->shortVersion;
            Notification n;
            n.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
            n.title = UpdateTexts::available().arg(item->shortVersion);
            const QUrl page = item->page;
            // A download page reached in the clear could be replaced on the way: https only.
            if (UrlOpener::isWebUrl(page) && page.scheme() == QLatin1String("https")) {
                n.actions << NotificationAction{QStringLiteral("default"), UpdateTexts::download()};
                UrlOpener* opener = &m_opener;
                // The action may be invoked long after this coroutine has ended, so the page is
                // captured by value and the opener by pointer. The opener must outlive the
                // notification, but the updater need not.
                n.actionInvoked = [opener, page](const QString&) { opener->open(page); };
            }
            m_notifications.show(std::move(n));
        }
    } catch (const std::exception& e) {
        qCDebug(lcUpdater, "update check: %s", e.what());
    }
    co_return newer;
}
