#pragma once

#include <QList>
#include <QString>
#include <functional>

struct NotificationAction {
    QString id;
    QString label;
};

struct Notification {
    QString identifier; // unique per notification
    QString title;
    QString subtitle;
    QString body;
    bool silent = false;
    QList<NotificationAction> actions;
    std::function<void(const QString& actionId)> actionInvoked; // may be empty
};

// Desktop notifications. Each show raises a fresh notification, never replacing an earlier one.
// A desktop without a notification service loses the notification, never the flow.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void setUp(const QString& applicationName) = 0;
    virtual void show(Notification notification) = 0;
};
