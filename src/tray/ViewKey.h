#pragma once
// The views the window shows, by their keys: the controller's viewKey, and what QML compares it
// with (TrayController::viewKeys). The values are the views' own names.

#include <QString>

namespace ViewKey {
inline const QString about = QStringLiteral("about");
inline const QString keyLogin = QStringLiteral("authkey");
inline const QString confirmQuit = QStringLiteral("exit");         // leave the application
inline const QString confirmLeaveNetwork = QStringLiteral("quit"); // leave the network
inline const QString devices = QStringLiteral("devices");          // find a device
// No view: the state a refresh leaves.
inline const QString connected = QStringLiteral("connected");
inline const QString disconnected = QStringLiteral("disconnected");
} // namespace ViewKey
