#pragma once

#include "desktop/Notifications.h"

class QSystemTrayIcon;

// Notifications as the tray icon's messages, which Qt turns into the platform's own (macOS).
class TrayMessageNotifications : public Notifications {
public:
    explicit TrayMessageNotifications(QSystemTrayIcon& icon) : m_icon(icon) {}
    void setUp(const QString&) override {}
    void show(Notification notification) override;

private:
    QSystemTrayIcon& m_icon;
};
