#include "TrayController.h"

#include "core/Core.h"
#include "core/CoreError.h"
#include "core/Logging.h"
#include "desktop/AppInfo.h"
#include "desktop/Clipboard.h"
#include "desktop/LaunchAtLogin.h"
#include "desktop/Notifications.h"
#include "desktop/ProcessExit.h"
#include "desktop/Settings.h"
#include "desktop/Tray.h"
#include "desktop/UrlOpener.h"
#include "desktop/Window.h"
#include "desktop/WindowAppearance.h"
#include "service/CommandRunner.h"

#include <QUrl>
#include <QUuid>

namespace {

TrayMenuItemPtr makeItem(const QString& key, const QString& type, const QString& label, bool enabled) {
    auto item = std::make_shared<TrayMenuItem>();
    item->id = TrayMenuItem::nextId();
    item->key = key;
    item->type = type;
    item->label = label;
    item->disabled = !enabled;
    return item;
}

TrayMenuItemPtr makeSeparator() {
    return makeItem(QString(), QStringLiteral("separator"), QString(), false);
}

TrayMenuItemPtr makeCheckbox(const QString& key, const QString& label, bool checked) {
    auto item = makeItem(key, QStringLiteral("checkbox"), label, true);
    item->checked = checked;
    return item;
}

QString text(const std::optional<std::string>& value) {
    return value ? QString::fromStdString(*value) : QStringLiteral("null");
}

} // namespace

TrayController::TrayController(TrayControllerDeps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

TrayController::~TrayController() {
    if (m_attached) {
        m_deps.tray.iconPressed = nullptr;
        m_deps.tray.itemClicked = nullptr;
        m_deps.window.closeRequested = nullptr;
    }
}

// --- life cycle ---------------------------------------------------------------------------

void TrayController::onInit() {
    initialise();
}

QCoro::Task<> TrayController::initialise() {
    m_deps.tray.iconPressed = [this] { onTrayIconPressed(); };
    m_deps.tray.itemClicked = [this](TrayMenuItem& item) { handleMenuCommand(item); };
    m_deps.window.closeRequested = [this] { closeWindow(); };
    m_loginArgs << QStringLiteral("--login-server=") + m_deps.controlServerUrl;
    try {
        co_await m_deps.window.setPreventClose(true);
    } catch (const std::exception& e) {
        qCDebug(lcTray, "prevent close: %s", e.what());
    }
    if (!m_deps.commands.serviceReady())
        setTrayIcon(QStringLiteral("images/tray_icon_red.ico"));
    loadDesktopVersion();
}

void TrayController::ready() {
    if (m_deps.commands.serviceReady())
        buildFullMenu();
    else
        buildInstallMenu();
    applyContextMenu();
    refresh();
}

// --- observable fields --------------------------------------------------------------------

#define QUORIX_SETTER(name, member, type, signal)                                                            \
    void TrayController::name(type value) {                                                                  \
        if (member == value)                                                                                 \
            return;                                                                                          \
        member = value;                                                                                      \
        emit signal();                                                                                       \
    }
QUORIX_SETTER(setViewKey, m_viewKey, const QString&, viewKeyChanged)
QUORIX_SETTER(setAuthKey, m_authKey, const QString&, authKeyChanged)
QUORIX_SETTER(setAuthKeyError, m_authKeyError, const QString&, authKeyErrorChanged)
QUORIX_SETTER(setLoginButtonLabel, m_loginButtonLabel, const QString&, loginButtonLabelChanged)
QUORIX_SETTER(setWebLoginUrl, m_webLoginUrl, const QString&, webLoginUrlChanged)
QUORIX_SETTER(setDesktopVersion, m_desktopVersion, const QString&, desktopVersionChanged)
QUORIX_SETTER(setLaunchAtLoginOn, m_launchAtLoginOn, bool, launchAtLoginOnChanged)
QUORIX_SETTER(setAutoUpdateOn, m_autoUpdateOn, bool, autoUpdateOnChanged)
QUORIX_SETTER(setRoutesOn, m_routesOn, bool, routesOnChanged)
QUORIX_SETTER(setDnsOn, m_dnsOn, bool, dnsOnChanged)
#undef QUORIX_SETTER

// --- core reads ---------------------------------------------------------------------------

std::optional<CoreReply> TrayController::readPrefs() {
    try {
        return m_deps.core.prefs();
    } catch (const CoreError& e) {
        qCDebug(lcTray, "GetPrefs: %s", e.what());
        return std::nullopt;
    }
}

std::optional<CoreReply> TrayController::readStatus() {
    try {
        return m_deps.core.status();
    } catch (const CoreError& e) {
        qCDebug(lcTray, "GetStatus: %s", e.what());
        return std::nullopt;
    }
}

bool TrayController::storePrefs(const CoreReply& reply) {
    try {
        m_prefs = readPrefsDocument(reply.text);
        return true;
    } catch (const DocumentError& e) {
        qCDebug(lcTray, "%s", e.what()); // names the key path, never a value
        return false;
    }
}

bool TrayController::storeStatus(const CoreReply& reply) {
    try {
        StatusDocument doc = readStatusDocument(reply.text);
        if (!m_status || !(*m_status == doc))
            m_status = std::move(doc);
        return true;
    } catch (const DocumentError& e) {
        qCDebug(lcTray, "%s", e.what());
        return false;
    }
}

// --- refresh and presentation -------------------------------------------------------------

TrayMenuItemPtr TrayController::setupEntry(int position) const {
    if (!settingsItem || !settingsItem->submenu || int(settingsItem->submenu->size()) <= position)
        return nullptr;
    return (*settingsItem->submenu)[std::size_t(position)];
}

void TrayController::refresh() {
    if (m_deps.commands.serviceReady()) {
        if (restartItem)
            restartItem->disabled = false;

        const std::optional<CoreReply> prefsReply = readPrefs();
        const bool prefsRead = prefsReply && storePrefs(*prefsReply);
        if (prefsRead && prefsReply->code == 0) {
            const PrefsDocument& prefs = *m_prefs;
            const bool loggedIn = prefs.loggedIn();
            if (accountItem) {
                accountItem->label =
                    loggedIn ? QStringLiteral("设备在线") : QStringLiteral("设备离线(需要登录)");
                accountItem->disabled = !loggedIn;
            }
            if (settingsItem)
                settingsItem->disabled = !loggedIn;
            if (loginItem)
                loginItem->disabled = loggedIn;
            if (prefs.corpDNS) {
                setDnsOn(*prefs.corpDNS);
                if (auto dns = setupEntry(0)) {
                    dns->checked = *prefs.corpDNS;
                    dns->label = *prefs.corpDNS ? QStringLiteral("高级DNS(已启用)")
                                                : QStringLiteral("高级DNS(已禁用)");
                }
            }
            if (prefs.routeAll) {
                setRoutesOn(*prefs.routeAll);
                if (auto route = setupEntry(1)) {
                    route->checked = *prefs.routeAll;
                    route->label = *prefs.routeAll ? QStringLiteral("子网路由(已启用)")
                                                   : QStringLiteral("子网路由(已禁用)");
                }
            }
            if (prefs.config && leaveItem && leaveItem->key == QLatin1String("quit"))
                leaveItem->disabled = false;
        }

        const std::optional<CoreReply> statusReply = readStatus();
        const bool statusRead = statusReply && storeStatus(*statusReply);
        const bool running = statusRead && statusReply->code == 0 && m_status->backendState &&
                             *m_status->backendState == "Running";
        if (!running) {
            showDisconnected();
            setTooltip(QStringLiteral("Quorix: 需要加入网络"));
            if (accountItem)
                accountItem->label = QStringLiteral("设备离线(需要登录)");
            if (addressItem)
                addressItem->label = QStringLiteral("IP 地址(需要登录)");
            if (settingsItem)
                settingsItem->disabled = true;
            if (devicesItem)
                devicesItem->disabled = true;
        } else {
            showConnected();
            if (m_status->tailscaleIPs && !m_status->tailscaleIPs->empty() && addressItem) {
                addressItem->label = QString::fromUtf8(m_status->tailscaleIPs->front());
                addressItem->disabled = false;
            }
            if (m_status->peer)
                for (const auto& [key, peer] : *m_status->peer)
                    addDeviceItem(QString::fromStdString(key), peer);
        }
    }

    updateLaunchAtLoginItem();

    const std::optional<QString> autoUpdate = m_deps.settings()->autoUpdate();
    setAutoUpdateOn(autoUpdate && *autoUpdate == QLatin1String("on"));
    if (auto item = setupEntry(4)) {
        item->checked = m_autoUpdateOn;
        item->label =
            m_autoUpdateOn ? QStringLiteral("自动更新(已启用)") : QStringLiteral("自动更新(已禁用)");
    }
    applyContextMenu();
}

QCoro::Task<> TrayController::updateLaunchAtLoginItem() {
    bool enabled = false;
    try {
        enabled = co_await m_deps.launchAtLogin.isEnabled();
    } catch (const std::exception& e) {
        qCDebug(lcTray, "launch at login query: %s", e.what());
        co_return;
    }
    setLaunchAtLoginOn(enabled);
    if (auto item = setupEntry(3)) {
        item->checked = enabled;
        item->label = enabled ? QStringLiteral("开机启动(已启用)") : QStringLiteral("开机启动(已禁用)");
    }
}

void TrayController::setTooltip(const QString& text) {
    m_deps.tray.setToolTip(text);
}

void TrayController::showDisconnected() {
    setViewKey(QStringLiteral("disconnected"));
    setTrayIcon(QStringLiteral("images/tray_icon_red.ico"));
    setTooltip(QStringLiteral("Quorix: 未连接"));
}

void TrayController::showConnected() {
    setViewKey(QStringLiteral("connected"));
    setTrayIcon(QStringLiteral("images/tray_icon_white.ico"));
    const QString state = m_status && m_status->backendState ? QString::fromStdString(*m_status->backendState)
                                                             : QStringLiteral("Running");
    setTooltip(QStringLiteral("Quorix: ") + state);
}

void TrayController::setTrayIcon(const QString& icoPath) {
    m_trayIconPath = icoPath;
    if (icoPath == QLatin1String("images/tray_icon_blue.ico"))
        m_deps.tray.setIcon(QStringLiteral("images/tray_icon_blue.png"));
    else if (icoPath == QLatin1String("images/tray_icon_red.ico"))
        m_deps.tray.setIcon(QStringLiteral("images/tray_icon_red.png"));
    else
        m_deps.tray.setIcon(QStringLiteral("images/tray_icon_white.png"));
}

void TrayController::applyContextMenu() {
    if (!m_contextMenu.empty())
        m_deps.tray.setContextMenu(m_contextMenu);
}

void TrayController::notify(const QString& message) {
    Notification n;
    n.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    n.title = message;
    m_deps.notifications.show(std::move(n));
}

void TrayController::closeWindow() {
    m_deps.window.hide();
    setAuthKey(QString());
    setAuthKeyError(QString());
}

void TrayController::onTrayIconPressed() {
    if (m_deps.commands.serviceReady())
        refresh();
    m_deps.tray.popUpContextMenu();
}

void TrayController::loadDesktopVersion() {
    const QString version = m_deps.appInfo.information().version;
    const QStringList parts = version.split('.');
    // 1.0.15 reads 1.0.1.5; a one-character third part (2.3.4) stays as it is, without the
    // trailing point the rule would leave.
    if (parts.size() >= 3 && parts[2].size() > 1)
        setDesktopVersion(parts[0] + '.' + parts[1] + '.' + parts[2].left(1) + '.' + parts[2].mid(1));
    else
        setDesktopVersion(version);
}

QString TrayController::coreVersion() {
    try {
        return QString::fromStdString(m_deps.core.version());
    } catch (const CoreError& e) {
        qCDebug(lcTray, "GetVersion: %s", e.what());
        return QString();
    }
}

// --- menus --------------------------------------------------------------------------------

void TrayController::buildFullMenu() {
    accountItem = makeItem("account", "normal", "设备离线", false);
    addressItem = makeItem("ipaddress", "normal", "无有效地址", false);
    addressItem->clickAction = [this](TrayMenuItem& item) { copyAddress(item.label); };
    loginItem = makeItem("registry", "submenu", "登录网络", false);
    loginItem->submenu = TrayMenu{makeItem("login", "normal", "网页登录", true), makeSeparator(),
                                  makeItem("authkey", "normal", "密钥登录", true)};
    leaveItem = makeItem("quit", "normal", "退出网络", false);
    restartItem = makeItem("restart", "normal", "重启服务(管理员)", true);
    devicesItem = makeItem("machines", "submenu", "我的设备", false);
    devicesItem->submenu = TrayMenu{};
    m_deviceIndex.clear();
    settingsItem = makeItem("setup", "submenu", "设置", true);
    auto dns = makeCheckbox("dns", "高级DNS", m_dnsOn);
    dns->clickAction = [this](TrayMenuItem&) { toggleDns(); };
    auto route = makeCheckbox("route", "启用路由", m_routesOn);
    route->clickAction = [this](TrayMenuItem& item) { toggleRoute(item); };
    auto startup = makeCheckbox("startup", "设置开机启动", m_launchAtLoginOn);
    startup->clickAction = [this](TrayMenuItem&) { toggleLaunchAtLogin(); };
    auto autoUpdate = makeCheckbox("auto_update", "自动更新版本", false);
    std::weak_ptr<TrayMenuItem> weakAutoUpdate = autoUpdate;
    autoUpdate->clickAction = [this, weakAutoUpdate](TrayMenuItem&) {
        if (auto item = weakAutoUpdate.lock())
            toggleAutoUpdate(item);
    };
    settingsItem->submenu = TrayMenu{dns, route, makeSeparator(), startup, autoUpdate};
    installItem = nullptr;
    m_contextMenu = TrayMenu{accountItem,
                             addressItem,
                             makeSeparator(),
                             loginItem,
                             leaveItem,
                             restartItem,
                             makeSeparator(),
                             devicesItem,
                             makeSeparator(),
                             settingsItem,
                             makeSeparator(),
                             makeItem("openlogin", "normal", "用户中心", true),
                             makeItem("about", "normal", "关于", true),
                             makeSeparator(),
                             makeItem("exit", "normal", "退出", true)};
}

void TrayController::buildInstallMenu() {
    installItem = makeItem("install", "normal", "安装服务(管理员)", true);
    leaveItem = makeItem("exit", "normal", "退出", true);
    accountItem = addressItem = devicesItem = restartItem = loginItem = settingsItem = nullptr;
    m_deviceIndex.clear();
    m_contextMenu = TrayMenu{installItem, makeSeparator(), leaveItem};
}

QString TrayController::deviceAddress(const PeerStatus& peer) {
    if (peer.tailscaleIPs && !peer.tailscaleIPs->empty())
        return QString::fromUtf8(peer.tailscaleIPs->front());
    if (peer.peerAPIURL && !peer.peerAPIURL->empty()) {
        // QUrl gives an IPv6 host without its brackets.
        const QUrl url(QString::fromUtf8(peer.peerAPIURL->front()));
        return url.isValid() ? url.host() : QString();
    }
    return QString();
}

QString TrayController::connectionKind(const PeerStatus& peer) {
    if (!peer.online || !*peer.online)
        return QStringLiteral("离线");
    if (peer.curAddr && !peer.curAddr->empty())
        return QStringLiteral("直连");
    if (!peer.curAddr)
        return QStringLiteral("空闲");
    if (peer.rxBytes && *peer.rxBytes > 0)
        return QStringLiteral("中继");
    return QStringLiteral("空闲");
}

void TrayController::addDeviceItem(const QString& key, const PeerStatus& peer) {
    if (!devicesItem || !devicesItem->submenu)
        return;
    const QString address = deviceAddress(peer);
    if (address.isEmpty())
        return;
    const bool online = peer.online && *peer.online;
    QString label =
        text(peer.hostName) + " [" + address + "] (" + text(peer.os) + ") [" + connectionKind(peer) + "]";
    TrayMenu& devices = *devicesItem->submenu;
    TrayMenuItemPtr item;
    if (auto it = m_deviceIndex.constFind(key); it != m_deviceIndex.constEnd()) {
        item = devices[*it]; // replaced in place: the same entry, the peer's current state
    } else {
        item = makeItem(key, "checkbox", QString(), true);
        m_deviceIndex.insert(key, devices.size());
        devices.push_back(item);
    }
    item->toolTip = label;
    item->label = std::move(label);
    item->checked = online;
    item->disabled = !online;
    item->clickAction = [this, address](TrayMenuItem&) { copyAddress(address); };
    devicesItem->disabled = false;
}

// --- commands -----------------------------------------------------------------------------

void TrayController::handleMenuCommand(TrayMenuItem& item) {
    const QString& key = item.key;
    if (key == QLatin1String("about") || key == QLatin1String("authkey") || key == QLatin1String("exit") ||
        key == QLatin1String("quit")) {
        openView(key);
    } else if (key == QLatin1String("openlogin")) {
        m_deps.urlOpener.open(QUrl(m_deps.userCentreUrl));
    } else if (key == QLatin1String("restart")) {
        restart();
    } else if (key == QLatin1String("login")) {
        webLogin();
    } else if (key == QLatin1String("install")) {
        install();
    }
}

void TrayController::openView(const QString& key) {
    [](TrayController* self, QString key) -> QCoro::Task<> {
        try {
            WindowOptions options;
            co_await self->m_deps.window.readyToShow(options);
            co_await self->showView(key);
        } catch (const std::exception& e) {
            qCDebug(lcTray, "showing the window: %s", e.what());
        }
    }(this, key);
    emit changed();
}

QCoro::Task<> TrayController::showView(QString key) {
    if (m_deps.window.isMinimised())
        co_await m_deps.window.restore();
    co_await m_deps.window.show();
    co_await m_deps.window.focus();
    co_await m_deps.appearance.setEffect(QStringLiteral("mica"));
    co_await m_deps.appearance.makeTitleBarTransparent();
    co_await m_deps.appearance.enableFullSizeContentView();
    setViewKey(key);
}

QCoro::Task<> TrayController::restart() {
    try {
        const bool restarted = co_await m_deps.commands.restartService();
        if (restarted) {
            notify(QStringLiteral("服务重启成功"));
            buildFullMenu();
            refresh();
        } else {
            notify(QStringLiteral("服务重启失败,请重试"));
        }
    } catch (const ExitRequested&) {
    } catch (const std::exception& e) {
        qCDebug(lcTray, "restart: %s", e.what());
        notify(QStringLiteral("服务重启失败,请重试"));
    }
}

QCoro::Task<> TrayController::install() {
    const QString name = QStringLiteral("quorixd");
    try {
        if (co_await m_deps.commands.installService(name)) {
            notify(name + QStringLiteral(" 服务安装成功"));
            buildFullMenu();
            refresh();
        }
    } catch (const ExitRequested&) {
    } catch (const std::exception& e) {
        qCDebug(lcTray, "install: %s", e.what());
    }
}

bool TrayController::applyPrefs(const QString& message) {
    if (!m_prefs)
        return false;
    std::optional<CoreReply> reply;
    try {
        reply = m_deps.core.startPrefs(writePrefsDocument(*m_prefs));
    } catch (const CoreError& e) {
        qCDebug(lcTray, "StartPrefs: %s", e.what());
    }
    const bool taken = reply && reply->code == 0;
    if (taken)
        notify(message);
    return taken;
}

void TrayController::toggleDns() {
    if (!m_prefs)
        return;
    const PrefsDocument before = *m_prefs;
    const bool wasOn = m_dnsOn;
    m_prefs->corpDNS = !wasOn;
    setDnsOn(!wasOn);
    if (!applyPrefs(wasOn ? QStringLiteral("已禁用DNS") : QStringLiteral("已启用DNS"))) {
        // The engine did not take it: nothing was switched.
        m_prefs = before;
        setDnsOn(wasOn);
    }
    refresh();
}

void TrayController::toggleRoute(TrayMenuItem& item) {
    if (!m_prefs)
        return;
    const PrefsDocument before = *m_prefs;
    const bool wasOn = m_routesOn;
    m_prefs->routeAll = !wasOn;
    setRoutesOn(!wasOn);
    if (!applyPrefs(wasOn ? QStringLiteral("禁用路由成功") : QStringLiteral("已启用路由成功"))) {
        m_prefs = before;
        setRoutesOn(wasOn);
        return; // the entry keeps its mark and label
    }
    item.checked = !item.checked.value_or(false);
    item.label = *item.checked ? QStringLiteral("子网路由(已启用)") : QStringLiteral("子网路由(已禁用)");
}

QCoro::Task<> TrayController::toggleLaunchAtLogin() {
    emit changed();
    const bool wasOn = m_launchAtLoginOn;
    try {
        const bool done =
            wasOn ? co_await m_deps.launchAtLogin.disable() : co_await m_deps.launchAtLogin.enable();
        if (done) {
            setLaunchAtLoginOn(!wasOn);
            notify(wasOn ? QStringLiteral("已禁用开机启动") : QStringLiteral("已启用开机启动"));
        } else {
            notify(wasOn ? QStringLiteral("禁用开机启动失败") : QStringLiteral("启用开机启动失败"));
        }
    } catch (const std::exception& e) {
        qCDebug(lcTray, "launch at login: %s", e.what());
    }
    refresh();
}

QCoro::Task<> TrayController::toggleAutoUpdate(TrayMenuItemPtr item) {
    emit changed();
    const bool wasOn = m_autoUpdateOn;
    try {
        const std::shared_ptr<Settings> settings = m_deps.settings();
        co_await settings->setAutoUpdate(wasOn ? QStringLiteral("off") : QStringLiteral("on"));
        setAutoUpdateOn(!wasOn);
        item->checked = !wasOn;
        item->label = wasOn ? QStringLiteral("自动更新(已禁用)") : QStringLiteral("自动更新(已启用)");
        notify(wasOn ? QStringLiteral("已禁用自动更新") : QStringLiteral("已启用自动更新"));
    } catch (const std::exception& e) {
        qCDebug(lcTray, "automatic updates: %s", e.what());
    }
    refresh();
}

void TrayController::copyAddress(const QString& address) {
    m_deps.clipboard.setText(address);
    notify(QStringLiteral("IP 地址已经复制到剪贴板"));
}

void TrayController::openProductSite() {
    const QUrl site(m_deps.productSiteUrl);
    if (UrlOpener::isWebUrl(site))
        m_deps.urlOpener.open(site);
}

void TrayController::exitApp() {
    m_deps.tray.iconPressed = nullptr;
    m_deps.tray.itemClicked = nullptr;
    m_deps.window.closeRequested = nullptr;
    m_attached = false;
    m_deps.tray.remove();
    m_deps.exit.exit(0);
}
