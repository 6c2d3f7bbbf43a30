#pragma once

#include "TrayMenu.h"

#include <QString>
#include <functional>

// The twice-as-large form of an image asset, shipped beside it for scale 2:
// "images/tray_icon_red.png" → "images/tray_icon_red@2x.png".
inline QString doubleSizeAsset(const QString& assetPath) {
    QString twice = assetPath;
    twice.insert(twice.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
    return twice;
}

// The one tray icon with its tooltip and context menu.
class Tray {
public:
    virtual ~Tray() = default;
    // An image asset path such as "images/tray_icon_red.png"; shows the icon if it was hidden.
    virtual void setIcon(const QString& assetPath) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // Hands the whole menu over; what the tray shows follows it.
    virtual void setContextMenu(const TrayMenu& menu) = 0;
    // Opens the menu where the client draws it itself; false where the tray's host shows the
    // menu and the client cannot open it (a StatusNotifierItem host).
    virtual bool popUpContextMenu() = 0;
    virtual void remove() = 0;

    // A press of the icon, or the menu opened by the platform; an empty function detaches.
    // A click on an entry runs the entry's click action; when the entry's check mark changed
    // meanwhile, the tray hands the menu over again by itself.
    std::function<void()> iconPressed;
    // No tray showed the icon some seconds after it was first set (no StatusNotifierItem host
    // and no XEmbed tray): called once a run. The icon still comes when a tray does.
    std::function<void()> trayMissing;
};
