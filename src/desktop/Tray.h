#pragma once

#include "TrayMenu.h"

#include <QString>
#include <functional>

// The one tray icon with its tooltip and context menu.
class Tray {
public:
    virtual ~Tray() = default;
    // An image asset path such as "images/tray_icon_red.png"; shows the icon if it was hidden.
    virtual void setIcon(const QString& assetPath) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // Hands the whole menu over; what the tray shows follows it.
    virtual void setContextMenu(const TrayMenu& menu) = 0;
    virtual void popUpContextMenu() = 0;
    virtual void remove() = 0;

    // Listeners; empty functions detach. A click first runs the item's click action, then
    // itemClicked; when the item's check mark changed meanwhile, the menu is handed over again.
    std::function<void()> iconPressed;
    std::function<void(TrayMenuItem&)> itemClicked;
};
