/*
 * Shows notifications as tray messages and keeps the latest, since Qt reports a click without
 * saying which message it was for.
 */
#include "TrayMessageNotifications.h"

#include <QSystemTrayIcon>

TrayMessageNotifications::TrayMessageNotifications(QSystemTrayIcon& icon) : m_icon(icon) {
    m_clicked = QObject::connect(&m_icon, &QSystemTrayIcon::messageClicked, [this] {
        if (!m_latest.actions.isEmpty() && m_latest.actionInvoked)
            m_latest.actionInvoked(m_latest.actions.first().id);
    });
}

TrayMessageNotifications::~TrayMessageNotifications() {
    // The connection has no receiver object to end it, and the icon may outlive this one.
    QObject::disconnect(m_clicked);
}

void TrayMessageNotifications::show(Notification n) {
    const QString body = n.subtitle.isEmpty() ? n.body : n.subtitle + '\n' + n.body;
    m_icon.showMessage(n.title, body, QSystemTrayIcon::NoIcon);
    m_latest = std::move(n);
}
