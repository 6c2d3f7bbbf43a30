#pragma once
// The product's name where the client shows or registers it untranslated: the window's title,
// the tray's first tooltip, the notifications' sender, the settings' folder.

#include <QString>

inline const QString productName = QStringLiteral("Quorix");
