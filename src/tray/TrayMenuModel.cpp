#include "TrayMenuModel.h"

#include "DeviceText.h"
#include "TrayTexts.h"
#include "ViewKey.h"

namespace T = TrayTexts;

QString trayIconAsset(TrayIcon icon) {
    switch (icon) {
    case TrayIcon::Starting:
        return QStringLiteral("images/tray_icon_blue.png");
    case TrayIcon::Disconnected:
        return QStringLiteral("images/tray_icon_red.png");
    case TrayIcon::Connected:
        break;
    }
    return QStringLiteral("images/tray_icon_white.png");
}

QString trayIconName(TrayIcon icon) {
    QString name = trayIconAsset(icon);
    name.replace(QLatin1String(".png"), QLatin1String(".ico"));
    return name;
}

TrayMenuModel::TrayMenuModel(MenuCommands commands) : m_commands(std::move(commands)) {}

TrayMenuItemPtr TrayMenuModel::item(const QString& key, const QString& type, const QString& label,
                                    bool enabled, const std::function<void()>& action) {
    TrayMenuItemPtr made = TrayMenuItem::make(key, type, label, !enabled);
    if (action)
        made->clickAction = [action](TrayMenuItem&) { action(); };
    return made;
}

TrayMenuItemPtr TrayMenuModel::viewItem(const QString& key, const QString& label) {
    std::function<void()> open;
    if (m_commands.openView)
        open = [this, key] { m_commands.openView(key); };
    return item(key, QStringLiteral("normal"), label, true, open);
}

namespace {
TrayMenuItemPtr separator() {
    auto made = std::make_shared<TrayMenuItem>();
    made->id = TrayMenuItem::nextId();
    made->type = QStringLiteral("separator");
    made->disabled = true;
    return made;
}
} // namespace

TrayMenuItemPtr TrayMenuModel::entry(Entry which) const {
    return m_entries[std::size_t(which)];
}

void TrayMenuModel::buildFull(MenuSwitches switches) {
    const QString normal = QStringLiteral("normal");
    const QString checkbox = QStringLiteral("checkbox");
    const QString submenu = QStringLiteral("submenu");
    m_entries = {};
    m_deviceIndex.clear();
    m_address.clear();
    m_full = true;
    auto keep = [this](Entry which, TrayMenuItemPtr made) {
        m_entries[std::size_t(which)] = made;
        return made;
    };

    auto account = keep(Entry::Account, item(QStringLiteral("account"), normal, T::deviceOffline(), false));
    std::function<void()> copy;
    if (m_commands.copyAddress)
        copy = [this] {
            if (!m_address.isEmpty())
                m_commands.copyAddress(m_address);
        };
    auto address = keep(Entry::Address, item(QStringLiteral("ipaddress"), normal, T::noAddress(), false, copy));
    auto login = keep(Entry::Login, item(QStringLiteral("registry"), submenu, T::joinNetwork(), false));
    login->submenu = TrayMenu{item(QStringLiteral("login"), normal, T::webLogin(), true, m_commands.webLogin),
                              separator(), viewItem(QStringLiteral("authkey"), T::keyLogin())};
    auto leave = viewItem(QStringLiteral("quit"), T::leaveNetwork());
    leave->disabled = true;
    keep(Entry::LeaveNetwork, leave);
    auto restart = keep(Entry::Restart, item(QStringLiteral("restart"), normal, T::restartService(), true,
                                             m_commands.restartService));
    auto devices = keep(Entry::Devices, item(QStringLiteral("machines"), submenu, T::myDevices(), false));
    devices->submenu = TrayMenu{viewItem(ViewKey::devices, T::findDevice()), separator()};
    auto settings = keep(Entry::Settings, item(QStringLiteral("setup"), submenu, T::settings(), true));
    auto dns =
        keep(Entry::Dns, item(QStringLiteral("dns"), checkbox, T::dnsBuilt(), true, m_commands.switchDns));
    dns->checked = switches.dns;
    auto routes = keep(Entry::Routes, item(QStringLiteral("route"), checkbox, T::routesBuilt(), true,
                                           m_commands.switchRoutes));
    routes->checked = switches.routes;
    auto startup = keep(Entry::LaunchAtLogin, item(QStringLiteral("startup"), checkbox, T::launchAtLoginBuilt(),
                                                   true, m_commands.switchLaunchAtLogin));
    startup->checked = switches.launchAtLogin;
    auto autoUpdate = keep(Entry::AutoUpdate, item(QStringLiteral("auto_update"), checkbox,
                                                   T::autoUpdateBuilt(), true, m_commands.switchAutoUpdate));
    settings->submenu = TrayMenu{dns, routes, separator(), startup, autoUpdate};
    auto quit = keep(Entry::Quit, viewItem(QStringLiteral("exit"), T::quit()));
    m_menu =
        TrayMenu{account,
                 address,
                 separator(),
                 login,
                 leave,
                 restart,
                 separator(),
                 devices,
                 separator(),
                 settings,
                 separator(),
                 item(QStringLiteral("openlogin"), normal, T::userCentre(), true, m_commands.openUserCentre),
                 viewItem(QStringLiteral("about"), T::about()),
                 separator(),
                 quit};
}

void TrayMenuModel::buildInstallOnly() {
    m_entries = {};
    m_deviceIndex.clear();
    m_address.clear();
    m_full = false;
    auto install = item(QStringLiteral("install"), QStringLiteral("normal"), T::installService(), true,
                        m_commands.installService);
    auto quit = viewItem(QStringLiteral("exit"), T::quit());
    m_entries[std::size_t(Entry::Install)] = install;
    m_entries[std::size_t(Entry::Quit)] = quit;
    m_menu = TrayMenu{install, separator(), quit};
}

void TrayMenuModel::setSwitch(TrayMenuItem* item, bool on, const QString& onLabel, const QString& offLabel) {
    if (!item)
        return;
    item->checked = on;
    item->label = on ? onLabel : offLabel;
}

void TrayMenuModel::showServiceReady() {
    if (auto restart = entry(Entry::Restart))
        restart->disabled = false;
}

void TrayMenuModel::showPrefs(const PrefsDocument& prefs) {
    const bool loggedIn = prefs.loggedIn();
    if (auto account = entry(Entry::Account)) {
        account->label = loggedIn ? T::deviceOnline() : T::deviceNeedsLogin();
        account->disabled = !loggedIn;
    }
    if (auto settings = entry(Entry::Settings))
        settings->disabled = !loggedIn;
    if (auto login = entry(Entry::Login))
        login->disabled = loggedIn;
    if (prefs.corpDNS)
        showDns(*prefs.corpDNS);
    if (prefs.routeAll)
        showRoutes(*prefs.routeAll);
    if (auto leave = entry(Entry::LeaveNetwork); leave && prefs.config)
        leave->disabled = false;
}

void TrayMenuModel::showDns(bool on) {
    setSwitch(entry(Entry::Dns).get(), on, T::dnsOn(), T::dnsOff());
}

void TrayMenuModel::showRoutes(bool on) {
    setSwitch(entry(Entry::Routes).get(), on, T::routesOn(), T::routesOff());
}

void TrayMenuModel::showLaunchAtLogin(bool on) {
    setSwitch(entry(Entry::LaunchAtLogin).get(), on, T::launchAtLoginOn(), T::launchAtLoginOff());
}

void TrayMenuModel::showAutoUpdate(bool on) {
    setSwitch(entry(Entry::AutoUpdate).get(), on, T::autoUpdateOn(), T::autoUpdateOff());
}

void TrayMenuModel::showConnected(const StatusDocument* status) {
    m_icon = TrayIcon::Connected;
    // Every path here has seen the state "Running".
    m_toolTip = T::toolTipState().arg(status && status->backendState ? QString::fromStdString(*status->backendState)
                                                                     : QStringLiteral("Running"));
}

void TrayMenuModel::showDisconnected() {
    m_icon = TrayIcon::Disconnected;
    m_toolTip = T::toolTipDisconnected();
}

bool TrayMenuModel::showStatus(const StatusDocument* status) {
    const bool running = status && status->running();
    if (running)
        showRunning(*status);
    else
        showNotRunning();
    return running;
}

void TrayMenuModel::showNotRunning() {
    m_icon = TrayIcon::Disconnected;
    m_toolTip = T::toolTipNeedsLogin();
    if (auto account = entry(Entry::Account))
        account->label = T::deviceNeedsLogin();
    // Without an address there is nothing to copy: the entry is greyed out with its hint.
    m_address.clear();
    if (auto address = entry(Entry::Address)) {
        address->label = T::addressNeedsLogin();
        address->disabled = true;
    }
    if (auto settings = entry(Entry::Settings))
        settings->disabled = true;
    if (auto devices = entry(Entry::Devices))
        devices->disabled = true;
}

void TrayMenuModel::showRunning(const StatusDocument& status) {
    showConnected(&status);
    if (auto address = entry(Entry::Address);
        address && status.tailscaleIPs && !status.tailscaleIPs->empty()) {
        m_address = QString::fromUtf8(status.tailscaleIPs->front());
        address->label = m_address;
        address->disabled = false;
    }
    if (status.peer)
        for (const auto& [key, peer] : *status.peer)
            addDevice(QString::fromStdString(key), peer);
}

void TrayMenuModel::showLeftNetwork() {
    showDisconnected();
    m_address.clear();
    if (auto leave = entry(Entry::LeaveNetwork))
        leave->disabled = true;
    if (auto address = entry(Entry::Address))
        address->disabled = true;
    if (auto login = entry(Entry::Login))
        login->disabled = false;
}

void TrayMenuModel::addDevice(const QString& key, const PeerStatus& peer) {
    const TrayMenuItemPtr devices = entry(Entry::Devices);
    if (!devices || !devices->submenu)
        return;
    const QString address = DeviceText::address(peer);
    if (address.isEmpty())
        return;
    const bool online = peer.online && *peer.online;
    QString label = DeviceText::label(peer, address);
    TrayMenu& entries = *devices->submenu;
    TrayMenuItemPtr device;
    if (auto it = m_deviceIndex.constFind(key); it != m_deviceIndex.constEnd()) {
        device = entries[*it]; // the same entry, showing the device's current state
    } else {
        device = item(key, QStringLiteral("checkbox"), QString(), true);
        m_deviceIndex.insert(key, entries.size());
        entries.push_back(device);
    }
    device->toolTip = label;
    device->label = std::move(label);
    device->checked = online;
    device->disabled = !online;
    if (m_commands.copyAddress)
        device->clickAction = [this, address](TrayMenuItem&) { m_commands.copyAddress(address); };
    devices->disabled = false;
}
