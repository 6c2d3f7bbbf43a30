#pragma once

#include "desktop/Tray.h"

#include <QHash>
#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

class QAction;
class QMenu;
class QStyle;

// QSystemTrayIcon with one QMenu for the life of the process: the macOS menu bar and, on Linux,
// the XEmbed icon of an X11 tray (LinuxTray speaks StatusNotifierItem itself). Each hand-over of
// the menu model changes that menu in place: actions are kept by the item's identity (its key;
// the n-th separator of its menu), only what changed is set, actions of vanished items are
// deleted.
class QtTray : public QObject, public Tray {
    Q_OBJECT
public:
    // Who opens the menu on a click of the icon. On X11 the client does: a left click is reported
    // (activated) and the client pops the menu up after the press; a right click opens it by
    // itself. In the macOS menu bar the platform opens the native menu on every click and reports
    // the click as well: there only the menu about to show is the press, and nothing else may
    // open the menu (a second, Qt-drawn one would appear).
    enum class MenuOpening { ByClient, ByPlatform };
#ifdef Q_OS_MACOS
    static constexpr MenuOpening platformOpening = MenuOpening::ByPlatform;
#else
    static constexpr MenuOpening platformOpening = MenuOpening::ByClient;
#endif

    explicit QtTray(MenuOpening opening = platformOpening);
    ~QtTray() override;

    void setIcon(const QString& assetPath) override;
    void setToolTip(const QString& text) override;
    void setContextMenu(const TrayMenu& menu) override;
    // Opens the menu where the client opens it; where the platform does, answers whether it is
    // opening (a press inside its opening) and opens nothing.
    bool popUpContextMenu() override;
    // The menu at a point of the screen (where a tray's host asks for it).
    void popUpAt(const QPoint& at);
    // The menu is open.
    bool menuShown() const;
    void remove() override;

    // The text an action gets so that the label shows exactly as written.
    static QString actionText(const QString& label);

    QMenu& menu() {
        return *m_menu;
    }
    QSystemTrayIcon& icon() {
        return m_icon;
    }

private:
    struct Binding;
    void sync(Binding& binding, const TrayMenu& items);
    void triggered(QAction* action);
    void menuAboutToShow();

    const MenuOpening m_opening;
    QSystemTrayIcon m_icon;
    QString m_iconAsset; // the asset m_icon shows
    std::unique_ptr<QStyle> m_style;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<Binding> m_root;
    TrayMenu m_current;
    QHash<QAction*, TrayMenuItemPtr> m_items; // the item each action shows now
    bool m_poppingUp = false;
    bool m_menuOpening = false;
};
