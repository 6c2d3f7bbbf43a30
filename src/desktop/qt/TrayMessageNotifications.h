#pragma once

#include "desktop/Notifications.h"

#include <QMetaObject>

class QSystemTrayIcon;

// Notifications as the tray icon's messages, which Qt turns into the platform's own (macOS).
// A message has no buttons: a click on the latest one runs that notification's first action
// (an update's "download" opens its page).
class TrayMessageNotifications : public Notifications {
public:
    explicit TrayMessageNotifications(QSystemTrayIcon& icon);
    ~TrayMessageNotifications() override;
    TrayMessageNotifications(const TrayMessageNotifications&) = delete;
    TrayMessageNotifications& operator=(const TrayMessageNotifications&) = delete;

    void setUp(const QString&) override {}
    void show(Notification notification) override;

private:
    QSystemTrayIcon& m_icon;
    QMetaObject::Connection m_clicked;
    Notification m_latest;
};
