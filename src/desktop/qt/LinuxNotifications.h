#pragma once

#include "core/ProductName.h"
#include "desktop/Notifications.h"

#include <QDBusServiceWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <optional>

// org.freedesktop.Notifications on the session bus. Every notification is a new one (replaces
// id 0); a missing service is a debug line. Bodies carry the engine's texts (names, addresses,
// errors): where the server reads bodies as markup (its "body-markup" capability, asked once per
// server, the notifications meanwhile held back in order), they go escaped.
class LinuxNotifications : public QObject, public Notifications {
    Q_OBJECT
public:
    LinuxNotifications();
    void setUp(const QString& applicationName) override;
    void show(Notification notification) override;

private Q_SLOTS:
    void actionInvoked(uint id, const QString& actionKey);

private:
    void askCapabilities();
    void send(Notification n);

    QString m_applicationName = productName;
    QDBusServiceWatcher m_server; // another server: its capabilities are asked again
    std::optional<bool> m_bodyMarkup;
    bool m_asking = false;
    QList<Notification> m_held; // shown while the capabilities were asked
    QHash<uint, std::function<void(const QString&)>> m_callbacks;
};
