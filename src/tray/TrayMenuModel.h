#pragma once
// The tray menu, the icon and the tooltip as the held documents and switches make them. It
// decides; it calls nothing outside itself but the commands its entries were given.

#include "core/PrefsDocument.h"
#include "core/ProductName.h"
#include "core/StatusDocument.h"
#include "desktop/TrayMenu.h"

#include <QHash>
#include <QString>
#include <array>
#include <functional>

// The icon's states: starting (blue), service missing, not connected or paused (red), connected
// (white), connected with the traffic going through an exit node (white with a mark).
enum class TrayIcon { Starting, Disconnected, Connected, ConnectedViaExitNode };

// The image asset the tray shows for a state, "images/tray_icon_red.png" say.
QString trayIconAsset(TrayIcon icon);
// The controller's name for a state, "images/tray_icon_red.ico" say.
QString trayIconName(TrayIcon icon);

// What the entries run when clicked. An empty command leaves its entry without an action.
struct MenuCommands {
    std::function<void(const QString& viewKey)> openView{};
    std::function<void()> webLogin{};
    std::function<void()> restartService{};
    std::function<void()> installService{};
    std::function<void()> openUserCentre{};
    std::function<void()> switchDns{};
    std::function<void()> switchRoutes{};
    std::function<void()> switchLaunchAtLogin{};
    std::function<void()> switchAutoUpdate{};
    std::function<void(const QString& address)> copyAddress{};
    // The exit node by the device's ID and name; an empty ID: none.
    std::function<void(const QString& id, const QString& name)> chooseExitNode{};
    std::function<void()> switchExitNodeLanAccess{};
    // This device offered to the others as their exit node, or no longer.
    std::function<void()> switchOfferExitNode{};
    // Pause (the engine stops, the login stays) or resume.
    std::function<void()> switchRunning{};
};

// The switches the settings entries show when the full menu is built.
struct MenuSwitches {
    bool dns = false;
    bool routes = false;
    bool launchAtLogin = false;
};

class TrayMenuModel {
public:
    // The entries that change after they are built.
    enum class Entry {
        Pause,
        Account,
        UserLine,
        NetworkLine,
        Address,
        Login,
        LeaveNetwork,
        Restart,
        Devices,
        ExitNode,
        ExitNodeNone,
        ExitNodeLanAccess,
        OfferExitNode,
        Warnings,
        Settings,
        Dns,
        Routes,
        LaunchAtLogin,
        AutoUpdate,
        Install,
        Quit,
        Count,
    };

    explicit TrayMenuModel(MenuCommands commands = {});

    // Each makes every entry anew (new ids) and forgets the device entries.
    void buildFull(MenuSwitches switches);
    void buildInstallOnly();
    bool isFull() const { return m_full; }
    const TrayMenu& menu() const { return m_menu; }
    // The entry in the current menu; null when that menu has none.
    TrayMenuItemPtr entry(Entry which) const;

    // What a refresh read, applied in place. The background service is ready: restart can run.
    void enableRestart();
    void showPrefs(const PrefsDocument& prefs); // prefs the core answered with code 0
    // The prefs could not be read: the entries that send them back (DNS, routes, exit node) wait
    // for a read that succeeds.
    void showPrefsUnread();
    // A status the core answered with code 0, or null when it answered none; answers whether the
    // device runs (BackendState exactly "Running"). "Stopped" is a paused device: logged in, its
    // network shown, its devices and exit nodes greyed.
    bool showStatus(const StatusDocument* status);
    void showDns(bool on);
    void showRoutes(bool on);
    void showLaunchAtLogin(bool on);
    void showAutoUpdate(bool on);
    void showLeftNetwork();
    // The icon and tooltip alone: connected (the tooltip names the status's state, the exit node
    // in use and how many warnings the engine has), or disconnected.
    void showConnectedIcon(const StatusDocument* status);
    void showDisconnectedIcon();
    // The background service is missing: the red icon, the tooltip as it was.
    void showServiceMissing() { m_icon = TrayIcon::Disconnected; }

    // Makes or replaces the entry of one device; a device without an address gets none.
    void addDevice(const QString& key, const PeerStatus& peer);
    // The exit node the engine uses: the device whose ID the prefs name, else the one the status
    // marks; null when none.
    const PeerStatus* exitNodeInUse(const StatusDocument& status) const;

    TrayIcon icon() const { return m_icon; }
    QString toolTip() const { return m_toolTip; }
    // This device's address while the address entry shows one; empty otherwise.
    QString address() const { return m_address; }

private:
    // What the last menu held goes with it: its entries and what was shown in them.
    void forgetMenu(bool full);
    void showNotRunning();
    void showPaused(const StatusDocument& status);
    void showRunning(const StatusDocument& status);
    void showAddress(const StatusDocument& status);
    // A line under the state line (the account, the network), shown with `text`; none when empty.
    void showLine(Entry which, const QString& text);
    void showExitNodes(const StatusDocument& status);
    void showWarnings(const StatusDocument* status);
    TrayMenuItemPtr item(const QString& key, TrayMenuItem::Type type, const QString& label, bool enabled,
                         const std::function<void()>& action = {});
    TrayMenuItemPtr viewItem(const QString& key, const QString& label);
    void setPrefSwitchesUsable(bool usable);
    static void setSwitch(TrayMenuItem* item, bool on, const QString& onLabel, const QString& offLabel);

    MenuCommands m_commands;
    TrayMenu m_menu;
    bool m_full = false;
    std::array<TrayMenuItemPtr, std::size_t(Entry::Count)> m_entries;
    QHash<QString, std::size_t> m_deviceIndex;   // device key → position in the devices submenu
    QHash<QString, TrayMenuItemPtr> m_exitNodes; // device key → its entry in the exit node submenu
    std::string m_exitNodeId;                    // the prefs' ExitNodeID, empty when none
    bool m_prefsShown = false;                   // usable prefs were shown since the menu was built
    bool m_offeringExitNode = false;             // the prefs advertise both default routes
    QString m_networkName;                       // the status's network name, on one line
    QString m_address;
    TrayIcon m_icon = TrayIcon::Starting;
    QString m_toolTip = productName;
};
