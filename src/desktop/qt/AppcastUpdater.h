#pragma once

#include "desktop/Updater.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

class Notifications;
class UrlOpener;

// A portable appcast updater: it reads the feed over https (through the fetch tool, a process of
// its own, so that the tray process never loads TLS), compares the newest item's version with the
// client's own and, when that is newer, tells the user with a notification whose action opens the
// item's download page. It never downloads or runs anything itself. Every
// failure (unreachable, not https, oversized, malformed) is a debug line and nothing else.
class AppcastUpdater : public QObject, public Updater {
    Q_OBJECT
public:
    struct Settings {
        QUrl feed;                                                  // used until setFeedUrl
        QString currentVersion;                                     // the client's own version
        QString lastCheckKey = QStringLiteral("updater/lastCheck"); // in QSettings
        // Between checks, also across restarts; setScheduledCheckInterval changes it.
        std::chrono::seconds interval{259200};
        std::chrono::milliseconds timeout{15000};
        qint64 maxFeedBytes = 1024 * 1024;
        QString fetchTool; // the quorix-feed program
        // A PEM file of extra certificate authorities to trust (tests); the system's always.
        QString extraAuthoritiesFile{};
    };
    AppcastUpdater(Settings settings, Notifications& notifications, UrlOpener& opener);

    QCoro::Task<> checkForUpdates(bool inBackground) override;
    QCoro::Task<> setScheduledCheckInterval(std::chrono::seconds interval) override;
    QCoro::Task<> setFeedUrl(QUrl feed) override;

    // The check itself, awaitable: the newer version announced, or an empty text.
    QCoro::Task<QString> check();

private:
    QCoro::Task<QByteArray> fetch(QUrl url);
    bool dueForCheck() const;

    Settings m_settings;
    Notifications& m_notifications;
    UrlOpener& m_opener;
    QTimer m_schedule;
};
