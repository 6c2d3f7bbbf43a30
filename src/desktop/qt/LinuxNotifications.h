#pragma once

#include "core/ProductName.h"
#include "desktop/Notifications.h"

#include <QHash>
#include <QObject>

// org.freedesktop.Notifications on the session bus. Every notification is a new one (replaces
// id 0); a missing service is a debug line.
class LinuxNotifications : public QObject, public Notifications {
    Q_OBJECT
public:
    LinuxNotifications();
    void setUp(const QString& applicationName) override;
    void show(Notification notification) override;

private Q_SLOTS:
    void actionInvoked(uint id, const QString& actionKey);

private:
    QString m_applicationName = productName;
    QHash<uint, std::function<void(const QString&)>> m_callbacks;
};
