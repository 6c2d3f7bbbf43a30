#include "TrayMessageNotifications.h"

#include <QSystemTrayIcon>

void TrayMessageNotifications::show(Notification n) {
    const QString body = n.subtitle.isEmpty() ? n.body : n.subtitle + '\n' + n.body;
    m_icon.showMessage(n.title, body, QSystemTrayIcon::NoIcon);
}
