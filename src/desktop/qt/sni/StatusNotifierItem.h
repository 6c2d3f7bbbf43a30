#pragma once
// The tray icon as org.kde.StatusNotifierItem on the session bus: the icon in the sizes panels
// draw at, the tooltip, and the menu at /MenuBar, which the host opens itself
// (ItemIsMenu). What registers it with a watcher, and when, is LinuxTray's.

#include "TrayDBusTypes.h"
#include "core/ProductName.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPoint>
#include <functional>

class StatusNotifierItem : public QDBusVirtualObject {
    Q_OBJECT
public:
    static constexpr const char* interfaceName = "org.kde.StatusNotifierItem";
    static constexpr const char* path = "/StatusNotifierItem";
    static constexpr const char* menuPath = "/MenuBar";

    explicit StatusNotifierItem(QDBusConnection bus);

    // An image asset path such as "images/tray_icon_red.png"; its @2x form is offered beside it.
    void setIcon(const QString& assetPath);
    void setToolTip(const QString& text);

    // The pixmaps of an asset, as the item sends them: 16, 22, 32 and 44 px, from the asset at 1×
    // and 2× (22 and 44 px), scaled for the other sizes.
    static QList<SniPixmap> pixmaps(const QString& assetPath);

    // A request for the menu (ContextMenu). A click on the icon is not one: the item is a menu
    // only, and the menu's own AboutToShow tells of its opening.
    std::function<void()> activated;
    // A left click where the host shows nothing itself: Activate(x, y), called by hosts whatever
    // the introspection says (LXQt, MATE, Cinnamon's xapp-sn-watcher). `caller` is the host's
    // bus name. Answers whether the client shows its menu at x, y; when it does not (or this is
    // empty) Activate fails, as a menu-only item's does, and hosts that can open the menu
    // themselves do (Plasma). Activate stays out of the introspection, so that GNOME's extension
    // keeps opening the menu itself.
    std::function<bool(const QPoint& at, const QString& caller)> activatedAt;

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QVariantMap properties() const;
    void signal(const char* name, const QVariantList& args = {});

    QDBusConnection m_bus;
    QString m_icon;
    QList<SniPixmap> m_pixmaps;
    QString m_toolTip = productName;
};
