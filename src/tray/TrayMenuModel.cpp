/*
 * Keeps the tray's menu, icon choice and tooltip as data and updates them from the engine's prefs
 * and status documents. A build call lays out the full or the install-only menu and files the
 * items that change later in m_entries; the show methods then alter those shared items in place
 * and skip the ones the current menu lacks. Prefs should be shown before the status, because
 * showStatus works with the login state, exit node ID and offer flag that showPrefs stores.
 * showStatus sorts the engine into running, paused or neither and hands over to the matching
 * method. Many click handlers capture this, so the model must outlive its items and stay at its
 * address.
 */
#include "TrayMenuModel.h"

#include "DeviceText.h"
#include "TrayTexts.h"
#include "ViewKey.h"
#include "core/AdvertisedRoutes.h"

#include <algorithm>

namespace T = TrayTexts;

QString trayIconAsset(TrayIcon icon) {
    switch (icon) {
    case TrayIcon::Starting:
        return QStringLiteral("images/tray_icon_blue.png");
    case TrayIcon::Disconnected:
        return QStringLiteral("images/tray_icon_red.png");
    case TrayIcon::ConnectedViaExitNode:
        return QStringLiteral("images/tray_icon_white_exit.png");
    case TrayIcon::Connected:
        // Leaves the switch for the final return, which also answers for a value outside the enum.
        break;
    }
    return QStringLiteral("images/tray_icon_white.png");
}

// Derived from the asset path, folder included: images/tray_icon_red.png gives
// images/tray_icon_red.ico. A new icon therefore needs both files under the same base name.
QString trayIconName(TrayIcon icon) {
    QString name = trayIconAsset(icon);
    name.replace(QLatin1String(".png"), QLatin1String(".ico"));
    return name;
}

TrayMenuModel::TrayMenuModel(MenuCommands commands) : m_commands(std::move(commands)) {}

// Callers say whether the item is enabled while TrayMenuItem::make takes the disabled flag, hence
// the negation.
TrayMenuItemPtr TrayMenuModel::item(const QString& key, TrayMenuItem::Type type, const QString& label,
                                    bool enabled, const std::function<void()>& action) {
    TrayMenuItemPtr made = TrayMenuItem::make(key, type, label, !enabled);
    // Without an action the handler stays unset. Wrapping an empty std::function would give a
    // handler that throws std::bad_function_call when clicked.
    if (action)
        made->clickAction = [action](TrayMenuItem&) { action(); };
    return made;
}

// The key serves twice, as the item's own key and as the view that openView is asked for.
TrayMenuItemPtr TrayMenuModel::viewItem(const QString& key, const QString& label) {
    std::function<void()> open;
    if (m_commands.openView)
        open = [this, key] { m_commands.openView(key); };
    return item(key, TrayMenuItem::Type::Normal, label, true, open);
}

namespace {
TrayMenuItemPtr separator() {
    return TrayMenuItem::make(QString(), TrayMenuItem::Type::Separator, QString(), true);
}

// An engine text that a line of the menu or the tooltip shows by itself: on one line, cut with an
// ellipsis when long.
QString shortLine(const std::optional<std::string>& text) {
    // The limit counts UTF-16 units and includes the ellipsis: a text of 60 becomes its first 47
    // and the ellipsis.
    constexpr qsizetype maxChars = 48;
    if (!text)
        return QString();
    // Trimming turns a text of blanks into an empty one, which showPrefs takes as a reason to try
    // the next name and showLine as a reason to remove the line.
    QString line = DeviceText::oneLine(QString::fromStdString(*text)).trimmed();
    if (line.size() > maxChars)
        line = line.left(maxChars - 1) + u'…';
    return line;
}
} // namespace

// Null when the current menu has no such item: forgetMenu empties the slots, and buildInstallOnly
// fills just two. Callers have to check.
TrayMenuItemPtr TrayMenuModel::entry(Entry which) const {
    return m_entries[std::size_t(which)];
}

// Clears what belongs to the old items. m_deviceIndex holds row positions in the old devices
// submenu, which would point at wrong rows of a new one. The prefs state goes too, so after a
// rebuild showPrefs must run again before pausing and the exit nodes become usable.
void TrayMenuModel::forgetMenu(bool full) {
    m_entries = {};
    m_deviceIndex.clear();
    m_exitNodes.clear();
    m_exitNodeId.clear();
    m_prefsShown = false;
    m_offeringExitNode = false;
    m_networkName.clear();
    m_address.clear();
    m_full = full;
}

// The user, network and warnings items are created here but left out of m_menu; showLine and
// showWarnings insert them once there is something to show.
void TrayMenuModel::buildFull(MenuSwitches switches) {
    using enum TrayMenuItem::Type;
    forgetMenu(true);
    // The slot and the menu share one item, so a change made through entry() appears in the menu
    // without searching for it.
    auto keep = [this](Entry which, TrayMenuItemPtr made) {
        m_entries[std::size_t(which)] = made;
        return made;
    };

    // Pause or resume: usable once logged-in prefs were read and the engine runs or is stopped.
    auto pause = keep(Entry::Pause,
                      item(QStringLiteral("pause"), Normal, T::pause(), false, m_commands.switchRunning));
    auto account = keep(Entry::Account, item(QStringLiteral("account"), Normal, T::deviceOffline(), false));
    // Who and where: shown under the state line while the documents name them.
    keep(Entry::UserLine, item(QStringLiteral("user"), Normal, QString(), false));
    keep(Entry::NetworkLine, item(QStringLiteral("network"), Normal, QString(), false));
    // The handler reads m_address when clicked instead of capturing it, so one handler serves
    // whatever address is shown later.
    std::function<void()> copy;
    if (m_commands.copyAddress)
        copy = [this] {
            if (!m_address.isEmpty())
                m_commands.copyAddress(m_address);
        };
    auto address =
        keep(Entry::Address, item(QStringLiteral("ipaddress"), Normal, T::noAddress(), false, copy));
    auto login = keep(Entry::Login, item(QStringLiteral("registry"), Submenu, T::joinNetwork(), false));
    login->submenu = TrayMenu{item(QStringLiteral("login"), Normal, T::webLogin(), true, m_commands.webLogin),
                              separator(), viewItem(ViewKey.keyLogin, T::keyLogin())};
    auto leave = viewItem(ViewKey.confirmLeaveNetwork, T::leaveNetwork());
    leave->disabled = true;
    keep(Entry::LeaveNetwork, leave);
    auto restart = keep(Entry::Restart, item(QStringLiteral("restart"), Normal, T::restartService(), true,
                                             m_commands.restartService));
    auto devices = keep(Entry::Devices, item(QStringLiteral("machines"), Submenu, T::myDevices(), false));
    // Devices are appended after these two rows, so the first one gets index 2. m_deviceIndex
    // relies on nothing being inserted ahead of them or removed later.
    devices->submenu = TrayMenu{viewItem(ViewKey.devices, T::findDevice()), separator()};
    // The exit node: 不使用 and the devices that can serve, one of them checked; then the switch
    // that keeps the local network reachable while one is in use.
    auto exitNode = keep(Entry::ExitNode, item(QStringLiteral("exit_node"), Submenu, T::exitNode(), false));
    std::function<void()> noExitNode;
    if (m_commands.chooseExitNode)
        noExitNode = [this] { m_commands.chooseExitNode(QString(), QString()); };
    auto none = keep(Entry::ExitNodeNone,
                     item(QStringLiteral("exit_node_none"), Radio, T::exitNodeNone(), true, noExitNode));
    // No exit node is known right after forgetMenu, so this choice starts as the checked one.
    none->checked = true;
    auto lanAccess =
        keep(Entry::ExitNodeLanAccess, item(QStringLiteral("exit_node_lan"), Checkbox, T::exitNodeLanAccess(),
                                            true, m_commands.switchExitNodeLanAccess));
    auto offer = keep(Entry::OfferExitNode, item(QStringLiteral("exit_node_offer"), Checkbox,
                                                 T::offerExitNode(), true, m_commands.switchOfferExitNode));
    // showExitNodes carries the last three items over by position. Adding or removing one at the
    // end means changing the count there as well.
    exitNode->submenu = TrayMenu{none, separator(), lanAccess, offer};
    // Shown under the address while the engine has warnings.
    keep(Entry::Warnings, item(QStringLiteral("warnings"), Submenu, T::networkWarnings(), true))->submenu =
        TrayMenu{};
    auto settings = keep(Entry::Settings, item(QStringLiteral("setup"), Submenu, T::settings(), true));
    // The switches that send the held prefs back: usable once prefs were read (showPrefs).
    auto dns =
        keep(Entry::Dns, item(QStringLiteral("dns"), Checkbox, T::dnsBuilt(), false, m_commands.switchDns));
    // Only the tick is set here. The label stays the built one until showDns sets both; the other
    // switches work the same way.
    dns->checked = switches.dns;
    auto routes = keep(Entry::Routes, item(QStringLiteral("route"), Checkbox, T::routesBuilt(), false,
                                           m_commands.switchRoutes));
    routes->checked = switches.routes;
    auto startup =
        keep(Entry::LaunchAtLogin, item(QStringLiteral("startup"), Checkbox, T::launchAtLoginBuilt(), true,
                                        m_commands.switchLaunchAtLogin));
    startup->checked = switches.launchAtLogin;
    auto autoUpdate = keep(Entry::AutoUpdate, item(QStringLiteral("auto_update"), Checkbox,
                                                   T::autoUpdateBuilt(), true, m_commands.switchAutoUpdate));
    settings->submenu = TrayMenu{dns, routes, separator(), startup, autoUpdate};
    auto quit = keep(Entry::Quit, viewItem(ViewKey.confirmQuit, T::quit()));
    // The address item has to be part of this list: showLine and showWarnings find their insertion
    // points by it.
    m_menu =
        TrayMenu{pause,
                 account,
                 address,
                 separator(),
                 login,
                 leave,
                 restart,
                 separator(),
                 devices,
                 exitNode,
                 separator(),
                 settings,
                 separator(),
                 item(QStringLiteral("openlogin"), Normal, T::userCentre(), true, m_commands.openUserCentre),
                 viewItem(ViewKey.about, T::about()),
                 separator(),
                 quit};
}

// Just two slots are filled, so the show methods find null for the others and leave this menu's
// items alone.
void TrayMenuModel::buildInstallOnly() {
    forgetMenu(false);
    auto install = item(QStringLiteral("install"), TrayMenuItem::Type::Normal, T::installService(), true,
                        m_commands.installService);
    auto quit = viewItem(ViewKey.confirmQuit, T::quit());
    m_entries[std::size_t(Entry::Install)] = install;
    m_entries[std::size_t(Entry::Quit)] = quit;
    m_menu = TrayMenu{install, separator(), quit};
}

// Null is accepted so that callers can pass entry(...).get() unchecked, whichever menu is built.
// Tick and label change together to keep them from disagreeing.
void TrayMenuModel::setSwitch(TrayMenuItem* item, bool on, const QString& onLabel, const QString& offLabel) {
    if (!item)
        return;
    item->checked = on;
    item->label = on ? onLabel : offLabel;
}

void TrayMenuModel::enableRestart() {
    if (auto restart = entry(Entry::Restart))
        restart->disabled = false;
}

// Applies what the prefs alone decide and stores the rest for the status. Pause and the exit node
// submenu are not enabled here, since they also depend on the engine's state.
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
    // A document without the field leaves the switch as it was; absent does not mean off.
    if (prefs.corpDNS)
        showDns(*prefs.corpDNS);
    if (prefs.routeAll)
        showRoutes(*prefs.routeAll);
    setPrefSwitchesUsable(true);
    // Needs only a config, not a login, and never disables the item: that is done by
    // showLeftNetwork or a rebuild.
    if (auto leave = entry(Entry::LeaveNetwork); leave && prefs.config)
        leave->disabled = false;
    // The exit node entries follow with the status, which names the devices.
    m_prefsShown = loggedIn;
    m_offeringExitNode = AdvertisedRoutes::offersExitNode(prefs.advertiseRoutes);
    if (auto offer = entry(Entry::OfferExitNode))
        offer->checked = m_offeringExitNode;
    // loggedIn() has to imply that config is present, as it is the only guard before the
    // dereference here and at the login name below.
    const UserProfile* profile =
        loggedIn && prefs.config->userProfile ? &*prefs.config->userProfile : nullptr;
    // The first non-empty name wins: the profile's display name, the profile's login name, then
    // the config's login name. With none of them the user line is removed.
    QString user = profile ? shortLine(profile->displayName) : QString();
    if (user.isEmpty() && profile)
        user = shortLine(profile->loginName);
    if (user.isEmpty() && loggedIn)
        user = shortLine(prefs.config->loginName);
    showLine(Entry::UserLine, user);
    // An empty string stands for no exit node chosen in the prefs. exitNodeInUse and showExitNodes
    // read it when the next status is shown.
    m_exitNodeId = prefs.exitNodeID.value_or(std::string());
    if (auto lanAccess = entry(Entry::ExitNodeLanAccess))
        lanAccess->checked = prefs.exitNodeAllowLANAccess.value_or(false);
}

// Clearing m_prefsShown makes the effect last: later showStatus calls keep pause and the exit node
// submenu greyed until showPrefs succeeds with a login. Ticks and labels stay as last shown.
void TrayMenuModel::showPrefsUnread() {
    m_prefsShown = false;
    if (auto pause = entry(Entry::Pause))
        pause->disabled = true;
    setPrefSwitchesUsable(false);
    if (auto exitNode = entry(Entry::ExitNode))
        exitNode->disabled = true;
}

// The loop's variable hides the method of the same name, which is why the call is written
// this->entry.
void TrayMenuModel::setPrefSwitchesUsable(bool usable) {
    for (const Entry which : {Entry::Dns, Entry::Routes})
        if (auto entry = this->entry(which))
            entry->disabled = !usable;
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

// A null status is allowed and gives the plain connected icon with a one-line tooltip. Otherwise
// lines are added for the network, the exit node and the warnings, each only when there is
// something to name.
void TrayMenuModel::showConnectedIcon(const StatusDocument* status) {
    m_icon = TrayIcon::Connected;
    // Every path here has seen the state "Running".
    m_toolTip =
        T::toolTipState().arg(status && status->backendState ? QString::fromStdString(*status->backendState)
                                                             : QStringLiteral("Running"));
    if (!status || !status->running())
        return;
    if (!m_networkName.isEmpty())
        m_toolTip += u'\n' + T::toolTipNetwork().arg(m_networkName);
    if (const PeerStatus* exitNode = exitNodeInUse(*status)) {
        m_icon = TrayIcon::ConnectedViaExitNode;
        m_toolTip += u'\n' + T::toolTipExitNode().arg(DeviceText::name(*exitNode));
    }
    if (status->health && !status->health->empty())
        m_toolTip += u'\n' + T::toolTipWarnings().arg(status->health->size());
}

void TrayMenuModel::showDisconnectedIcon() {
    m_icon = TrayIcon::Disconnected;
    m_toolTip = T::toolTipDisconnected();
}

// Returns whether the engine runs. A null status, or a state other than running or "Stopped", is
// shown as needing login.
bool TrayMenuModel::showStatus(const StatusDocument* status) {
    const bool running = status && status->running();
    const bool paused = status && status->backendState && *status->backendState == "Stopped";
    // Set before the branches below, because showConnectedIcon and showPaused put the name into
    // the tooltip.
    m_networkName =
        (running || paused) && status->currentTailnet ? shortLine(status->currentTailnet->name) : QString();
    showLine(Entry::NetworkLine, m_networkName);
    if (running)
        showRunning(*status);
    else if (paused)
        showPaused(*status);
    else
        showNotRunning();
    if (auto pause = entry(Entry::Pause)) {
        pause->label = paused ? T::resume() : T::pause();
        // Both conditions must hold: logged-in prefs were shown, and the engine runs or is
        // stopped. With prefs shown but the state "NeedsLogin" the entry stays greyed.
        pause->disabled = !m_prefsShown || !(running || paused);
    }
    // Passing null when not running takes the warnings entry out of the menu, even if the status
    // lists some.
    showWarnings(running ? status : nullptr);
    return running;
}

// Makes the line's presence follow its text: empty removes it, anything else updates it or inserts
// it. A removed item stays in m_entries, so the same object can come back.
void TrayMenuModel::showLine(Entry which, const QString& text) {
    const TrayMenuItemPtr line = entry(which);
    if (!line)
        return;
    const auto at = std::find(m_menu.begin(), m_menu.end(), line);
    if (text.isEmpty()) {
        if (at != m_menu.end())
            m_menu.erase(at);
        return;
    }
    line->label = text;
    if (at != m_menu.end())
        return;
    // Under the state line: the account, then the network, then the address.
    auto before = std::find(m_menu.begin(), m_menu.end(), entry(Entry::Address));
    // The search stops at the address, so without a network line it yields the address itself.
    // With pause, account, network, address the user line goes in at index 2, ahead of the
    // network.
    if (which == Entry::UserLine)
        before = std::find(m_menu.begin(), before, entry(Entry::NetworkLine));
    m_menu.insert(before, line);
}

// Device and exit node rows are kept and only their parent entries are greyed, so a later running
// status can reuse the same items.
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
    if (auto exitNode = entry(Entry::ExitNode))
        exitNode->disabled = true;
}

void TrayMenuModel::showPaused(const StatusDocument& status) {
    // Still in the network and logged in (退出网络 stays, and the settings): nothing goes through
    // it, so its devices and the exit nodes are greyed; the icon is a disconnected one.
    m_icon = TrayIcon::Disconnected;
    m_toolTip = T::toolTipPaused();
    if (!m_networkName.isEmpty())
        m_toolTip += u'\n' + T::toolTipNetwork().arg(m_networkName);
    if (auto account = entry(Entry::Account))
        account->label = T::devicePaused();
    // The address can still be copied while paused, unlike in showNotRunning, which clears it.
    showAddress(status);
    if (auto devices = entry(Entry::Devices))
        devices->disabled = true;
    if (auto exitNode = entry(Entry::ExitNode))
        exitNode->disabled = true;
}

// Uses the first address only. A status without addresses leaves the entry and m_address
// untouched.
void TrayMenuModel::showAddress(const StatusDocument& status) {
    if (auto address = entry(Entry::Address);
        address && status.tailscaleIPs && !status.tailscaleIPs->empty()) {
        m_address = QString::fromUtf8(status.tailscaleIPs->front());
        address->label = m_address;
        address->disabled = false;
    }
}

void TrayMenuModel::showRunning(const StatusDocument& status) {
    // Chooses the icon with the exit node ID left by the last showPrefs, another reason for
    // showing the prefs first.
    showConnectedIcon(&status);
    showAddress(status);
    if (status.peer)
        for (const auto& [key, peer] : *status.peer)
            addDevice(QString::fromStdString(key), peer);
    showExitNodes(status);
}

// A peer whose ID matches the prefs wins wherever it stands; failing that, the first peer the
// status marks is taken. If A is marked and B has the stored ID, the answer is B. The pointer
// leads into the status document and is valid only as long as that is unchanged.
const PeerStatus* TrayMenuModel::exitNodeInUse(const StatusDocument& status) const {
    if (!status.peer)
        return nullptr;
    const PeerStatus* marked = nullptr;
    for (const auto& [key, peer] : *status.peer) {
        if (!m_exitNodeId.empty() && peer.id && *peer.id == m_exitNodeId)
            return &peer;
        if (!marked && peer.exitNode && *peer.exitNode)
            marked = &peer;
    }
    return marked;
}

// Rebuilds the submenu as the "none" choice, one radio item for each usable device, and the three
// closing items of the old submenu.
void TrayMenuModel::showExitNodes(const StatusDocument& status) {
    const TrayMenuItemPtr exitNode = entry(Entry::ExitNode);
    const TrayMenuItemPtr none = entry(Entry::ExitNodeNone);
    if (!exitNode || !exitNode->submenu || !none)
        return;
    // Gives the reference below something lasting to bind to when the status has no peer map.
    static const PeerMap noOthers;
    const PeerMap& peers = status.peer ? *status.peer : noOthers;
    const PeerStatus* inUse = exitNodeInUse(status);
    // Refers to the live submenu, so its closing items must be copied out before the submenu is
    // replaced at the end.
    const TrayMenu& before = *exitNode->submenu;
    TrayMenu entries{none};
    QHash<QString, TrayMenuItemPtr> kept;
    // The values are indexes into peers.entries, already filtered to devices that can serve as an
    // exit node.
    for (const int at : DeviceText::ordered(peers, DeviceText::canServeAsExitNode)) {
        const auto& [rawKey, peer] = peers.entries[std::size_t(at)];
        const QString key = QString::fromStdString(rawKey);
        if (kept.contains(key))
            continue; // a key the document repeats: its first device
        // The same entry from one refresh to the next, so that a host holding it can still click it.
        TrayMenuItemPtr choice = m_exitNodes.value(key);
        if (!choice)
            choice = item(key, TrayMenuItem::Type::Radio, QString(), true);
        const QString name = DeviceText::name(peer);
        const QString address = DeviceText::address(peer);
        const QString id = peer.id ? QString::fromStdString(*peer.id) : QString();
        choice->label = address.isEmpty() ? name : name + " [" + address + "]";
        // Comparing addresses works because both pointers lead into the same peer map of this
        // status.
        choice->checked = &peer == inUse;
        // The engine is told the device by its ID: one without an ID, or offline, cannot be chosen;
        // none while this device offers itself (it cannot use one and be one).
        choice->disabled = id.isEmpty() || !DeviceText::isOnline(peer) || m_offeringExitNode;
        // A reused item may still carry a handler with an earlier ID, so it is dropped first and
        // set again only when there is an ID to send.
        choice->clickAction = nullptr;
        if (m_commands.chooseExitNode && !id.isEmpty())
            choice->clickAction = [this, id, name](TrayMenuItem&) { m_commands.chooseExitNode(id, name); };
        // Must come before the move below, which leaves choice empty.
        kept.insert(key, choice);
        entries.push_back(std::move(choice));
    }
    // Its separator, the local network switch and the offer of this device close the submenu.
    entries.insert(entries.end(), before.end() - 3, before.end());
    exitNode->submenu = std::move(entries);
    // Replacing the map, not adding to it, forgets devices that are no longer offered.
    m_exitNodes = std::move(kept);
    // 不使用 is checked only when neither the prefs nor the status name an exit node.
    none->checked = !inUse && m_exitNodeId.empty();
    exitNode->disabled = !m_prefsShown;
}

// A null status counts as having no warnings. Existing lines are relabelled in place, so their
// items survive from one refresh to the next.
void TrayMenuModel::showWarnings(const StatusDocument* status) {
    const TrayMenuItemPtr warnings = entry(Entry::Warnings);
    if (!warnings || !warnings->submenu)
        return;
    // A line each, as the engine words them; a document that lists thousands cannot bury the menu.
    constexpr std::size_t maxLines = 20;
    constexpr qsizetype maxChars = 200;
    TrayMenu& lines = *warnings->submenu;
    std::size_t count = 0;
    if (status && status->health)
        for (const std::string_view text : *status->health) {
            if (count == maxLines)
                break;
            QString line = DeviceText::oneLine(QString::fromUtf8(text.data(), qsizetype(text.size())));
            if (line.size() > maxChars)
                line = line.left(maxChars - 1) + u'…';
            // count never exceeds lines.size(), so one push is enough to make the index below
            // valid. Keys count from one: the first line is warning_1.
            if (count == lines.size())
                lines.push_back(item(QStringLiteral("warning_%1").arg(count + 1), TrayMenuItem::Type::Normal,
                                     QString(), false));
            lines[count++]->label = std::move(line);
        }
    // Drops lines left from a longer list: going from five warnings to two removes the last three.
    // It never grows the list, since the loop has already added what it needed.
    lines.resize(count);
    const auto at = std::find(m_menu.begin(), m_menu.end(), warnings);
    // The + 1 requires the address to be in the menu. That holds because buildFull, which creates
    // the warnings item, also places the address.
    if (count > 0 && at == m_menu.end()) // under the address
        m_menu.insert(std::find(m_menu.begin(), m_menu.end(), entry(Entry::Address)) + 1, warnings);
    else if (count == 0 && at != m_menu.end())
        m_menu.erase(at);
}

// Puts the menu into its left state at once, without a status document to work from. Login becomes
// usable again as leaving is greyed out.
void TrayMenuModel::showLeftNetwork() {
    showDisconnectedIcon();
    // The copy handler reads m_address on a click, so clearing it keeps the old address from being
    // copied.
    m_address.clear();
    showLine(Entry::UserLine, QString());
    showLine(Entry::NetworkLine, QString());
    if (auto pause = entry(Entry::Pause))
        pause->disabled = true;
    if (auto leave = entry(Entry::LeaveNetwork))
        leave->disabled = true;
    if (auto address = entry(Entry::Address))
        address->disabled = true;
    if (auto login = entry(Entry::Login))
        login->disabled = false;
    if (auto exitNode = entry(Entry::ExitNode))
        exitNode->disabled = true;
}

// Adds the device's row or updates the one it already has, found by its key. A device without an
// address gets no new row and no update, as the row's click copies the address.
void TrayMenuModel::addDevice(const QString& key, const PeerStatus& peer) {
    const TrayMenuItemPtr devices = entry(Entry::Devices);
    if (!devices || !devices->submenu)
        return;
    const QString address = DeviceText::address(peer);
    if (address.isEmpty())
        return;
    // A missing online field counts as offline, which unchecks and greys the row.
    const bool online = peer.online && *peer.online;
    QString label = DeviceText::label(peer, address);
    TrayMenu& entries = *devices->submenu;
    TrayMenuItemPtr device;
    if (auto it = m_deviceIndex.constFind(key); it != m_deviceIndex.constEnd()) {
        device = entries[*it]; // the same entry, showing the device's current state
    } else {
        device = item(key, TrayMenuItem::Type::Checkbox, QString(), true);
        // The size is taken before the push, so it is the index the new row is about to get.
        m_deviceIndex.insert(key, entries.size());
        entries.push_back(device);
    }
    // The tooltip takes its copy first, because the next line moves the text out of label.
    device->toolTip = label;
    device->label = std::move(label);
    device->checked = online;
    device->disabled = !online;
    // Set on each update, since the handler holds its own copy of the address and the device's
    // address may have changed.
    if (m_commands.copyAddress)
        device->clickAction = [this, address](TrayMenuItem&) { m_commands.copyAddress(address); };
    // Reached only for a device with an address, so the submenu is not enabled by peers that have
    // none.
    devices->disabled = false;
}
