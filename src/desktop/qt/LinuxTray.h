#pragma once
// The tray on Linux: our own StatusNotifierItem with its DBusMenu wherever a StatusNotifierItem
// host runs (every Wayland bar, KDE, Xfce, most panels), else Qt's XEmbed icon on an X11 tray.
// Whatever starts first: a host that appears later (a panel that starts after the client at
// login, a bar started after it on Wayland) takes over, a watcher that restarts gets the item
// again, and on X11 a watcher that goes for good hands the icon back to the XEmbed tray. Start-up
// never waits for a tray: the icon comes when one does.
//
// The item is registered by its object path, on a connection of the tray's own that owns no
// well-known name: hosts know it by that connection's unique name. GNOME's extension watches an
// item registered by a well-known name, clears the item's Id and Menu when the watch reports the
// name, and then fails to read them again (it compares the new value with a null one), so the
// icon went away after a start or a shell restart. Watchers drop the item when the connection
// closes, as the process ends.

#include "desktop/Tray.h"

#include <QDBusConnection>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class DBusMenuExporter;
class QDBusServiceWatcher;
class QtTray;
class StatusNotifierItem;
class StatusNotifierWatcherProxy;

class LinuxTray : public QObject, public Tray {
    Q_OBJECT
public:
    enum class Shown { Nothing, StatusNotifierItem, XEmbed };
    // How long a watcher that left may take to come back before the XEmbed tray takes the icon.
    static constexpr int watcherGraceMs = 3000;
    // How long the watcher may take to say whether a host runs; without an answer it is asked
    // again after 1, 2, 4 … 30 s, this many times, before the tray counts as having no host.
    static constexpr int hostQuestionTimeoutMs = 5000;
    static constexpr int maxHostRetries = 8;

    // bus: a session bus connection of the tray's own. xembedAllowed: the platform has XEmbed
    // trays (X11); false on Wayland. reconnect: makes a new such connection; with it the tray
    // hears its connection end and then connects again (every 5 s until the bus is back) and
    // registers the item again.
    LinuxTray(QDBusConnection bus, bool xembedAllowed, std::function<QDBusConnection()> reconnect = {});
    ~LinuxTray() override;

    void setIcon(const QString& assetPath) override;
    void setToolTip(const QString& text) override;
    void setContextMenu(const TrayMenu& menu) override;
    bool popUpContextMenu() override;
    // How long after the first icon a tray must show it before trayMissing is called.
    void setTrayMissingAfter(int ms) { m_trayMissing.setInterval(ms); }
    // How often a lost connection is tried again while the bus is not back (5 s).
    void setReconnectInterval(int ms) { m_reconnectAgain.setInterval(ms); }
    void remove() override;

    Shown shown() const { return m_shown; }

private Q_SLOTS:
    // Asks the watcher whether a host runs, and shows the icon accordingly.
    void askForHost();
    void watcherLeft();
    void reconnect(); // the connection is lost

private:
    bool activatedAt(const QPoint& at, const QString& caller);
    void attach();             // the item and its menu on m_bus, and the watcher's signals
    bool inXEmbedTray() const; // the XEmbed icon shows, in a tray that is there
    void useItem();
    void useNoHost(); // no host: the XEmbed icon on X11, else a wait
    void useXEmbed();
    void registerItem();
    void pressed();
    void followPlasmaShell(); // keeps m_plasmaOwner

    QDBusConnection m_bus;
    bool m_xembedAllowed;
    std::function<QDBusConnection()> m_reconnect;
    QTimer m_reconnectAgain; // a connection made while the bus was away is made again
    std::unique_ptr<StatusNotifierItem> m_item;
    std::unique_ptr<DBusMenuExporter> m_menu;
    std::unique_ptr<QtTray> m_xembed;
    std::unique_ptr<QtTray> m_popUp;     // the menu the client shows itself for a host's Activate
    std::optional<QPoint> m_activatedAt; // set while a host's Activate is answered with it
    bool m_activationPending = false;    // a host's Activate waits for its press
    std::unique_ptr<QDBusServiceWatcher> m_plasmaWatcher;
    std::optional<QString> m_plasmaOwner; // the unique name of Plasma's shell, empty while none runs
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    std::unique_ptr<StatusNotifierWatcherProxy> m_watcherProxy; // the panel's watcher, on m_bus
    QTimer m_watcherGone;
    QTimer m_askAgain;    // the host question again, after one that got no answer
    QTimer m_trayMissing; // started with the first icon
    int m_hostRetries = 0;
    Shown m_shown = Shown::Nothing;
    bool m_started = false; // an icon was asked for: start-up has shown the first one
    bool m_removed = false;
    bool m_waitLogged = false; // the wait for a tray has been logged
    QString m_icon;
    QString m_toolTip;
};
