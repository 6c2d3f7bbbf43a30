#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>
#include <chrono>
#include <qcoro/qcorotask.h>

// The texts of the update notice.
namespace UpdateTexts {
//: %1 is the version that can be downloaded (2.1.0).
inline QString available() { return QCoreApplication::translate("UpdateTexts", "Quorix %1 可以下载了"); }
inline QString download() { return QCoreApplication::translate("UpdateTexts", "下载"); }
} // namespace UpdateTexts

// The application updater: reads an update feed and tells the user of a newer version.
class Updater {
public:
    virtual ~Updater() = default;
    virtual QCoro::Task<> checkForUpdates(bool inBackground) = 0;
    virtual QCoro::Task<> setScheduledCheckInterval(std::chrono::seconds interval) = 0;
    virtual QCoro::Task<> setFeedUrl(QUrl feed) = 0;
};
