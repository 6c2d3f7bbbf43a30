#pragma once

#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

// The application updater: reads an update feed and tells the user of a newer version.
class Updater {
public:
    virtual ~Updater() = default;
    virtual QCoro::Task<> checkForUpdates(bool inBackground) = 0;
    virtual QCoro::Task<> setScheduledCheckInterval(std::chrono::seconds interval) = 0;
    virtual QCoro::Task<> setFeedUrl(QUrl feed) = 0;
};
