/*
 * Ties the engine to what the user sees: the tray icon, its menu, the window's views and the
 * notifications. refresh reads the prefs and the status into m_prefs and m_status and passes them
 * to the menu model, the device list and the icon. A switch of the engine's prefs edits the held
 * document, sends it back whole and restores it when refused, so it does nothing while no prefs
 * are held. Slow desktop calls are coroutines that run on after their caller returned. initialise
 * installs the callbacks from tray and window, and detach takes them out before the controller
 * goes.
 */
#include "TrayController.h"

#include "TrayTexts.h"
#include "ViewKey.h"
#include "core/AdvertisedRoutes.h"
#include "core/Core.h"
#include "core/CoreError.h"
#include "core/DocumentError.h"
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

#include <QScopedValueRollback>
#include <QUrl>
#include <QUuid>

namespace T = TrayTexts;

// m_deps is declared first and so initialised first; the login flows are built from its members.
// menuCommands runs while the object is still being built, which works because it just stores
// lambdas and calls none.
TrayController::TrayController(TrayControllerDeps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_menu(menuCommands()),
      m_login(*this, m_deps.core, m_deps.timers, m_deps.urlOpener),
      m_devices([this](const QString& address) { copyAddress(address); },
                [this](const QString& name) { copyDnsName(name); }) {}

TrayController::~TrayController() {
    detach();
}

// The callbacks capture this, so they must be gone before the object is. exitApp and the
// destructor both come here: m_attached makes the second call do nothing, and also leaves tray and
// window alone when initialise never ran.
void TrayController::detach() {
    if (!m_attached)
        return;
    m_attached = false;
    m_deps.tray.iconPressed = nullptr;
    m_deps.tray.trayMissing = nullptr;
    m_deps.window.closeRequested = nullptr;
}

MenuCommands TrayController::menuCommands() {
    return MenuCommands{
        .openView = [this](const QString& key) { openView(key); },
        .webLogin = [this] { m_login.webLogin(); },
        .restartService = [this] { restart(); },
        .installService = [this] { install(); },
        .openUserCentre = [this] { m_deps.urlOpener.open(QUrl(m_deps.userCentreUrl)); },
        .switchDns = [this] { switchDns(); },
        .switchRoutes = [this] { switchRoutes(); },
        .switchLaunchAtLogin = [this] { switchLaunchAtLogin(); },
        .switchAutoUpdate = [this] { switchAutoUpdate(); },
        .copyAddress = [this](const QString& address) { copyAddress(address); },
        .chooseExitNode = [this](const QString& id, const QString& name) { chooseExitNode(id, name); },
        .switchExitNodeLanAccess = [this] { switchExitNodeLanAccess(); },
        .switchOfferExitNode = [this] { switchOfferExitNode(); },
        .switchRunning = [this] { switchRunning(); },
    };
}

// --- life cycle ---------------------------------------------------------------------------

void TrayController::onInit() {
    // The task is not awaited. A QCoro task starts at once, so the callbacks and the control
    // server are in place when onInit returns, even if setPreventClose is still pending.
    initialise();
}

QCoro::Task<> TrayController::initialise() {
    m_deps.tray.iconPressed = [this] { onTrayIconPressed(); };
    m_deps.tray.trayMissing = [this] { notify(T::trayMissing()); };
    m_deps.window.closeRequested = [this] { closeWindow(); };
    m_attached = true;
    m_login.setControlServer(m_deps.controlServerUrl);
    try {
        // A window that cannot hold back its close is no reason to stop: the failure is logged and
        // the start goes on.
        co_await m_deps.window.setPreventClose(true);
    } catch (const std::exception& e) {
        qCDebug(lcTray, "prevent close: %s", e.what());
    }
    if (!m_deps.commands.serviceReady()) {
        m_menu.showServiceMissing();
        m_deps.tray.setIcon(trayIconAsset(m_menu.icon()));
    }
    loadDesktopVersion();
}

void TrayController::buildFullMenu() {
    m_menu.buildFull({.dns = m_dnsOn, .routes = m_routesOn, .launchAtLogin = m_launchAtLoginOn});
}

// The switches are still at their defaults if nothing has been read yet, so the full menu may
// first show them off; refresh then brings in the engine's values. Without the service, refresh
// skips the engine and updates just the desktop's own settings.
void TrayController::ready() {
    if (m_deps.commands.serviceReady())
        buildFullMenu();
    else
        m_menu.buildInstallOnly();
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
// An equal value emits nothing, so a QML binding that writes back what it read does not set off
// another signal. loggingInChanged also renews the login button's label, which has no signal of
// its own.
QUORIX_SETTER(setAuthKey, m_authKey, const QString&, authKeyChanged)
QUORIX_SETTER(setAuthKeyError, m_authKeyError, const QString&, authKeyErrorChanged)
QUORIX_SETTER(setLoggingIn, m_loggingIn, bool, loggingInChanged)
QUORIX_SETTER(setDesktopVersion, m_desktopVersion, const QString&, desktopVersionChanged)
QUORIX_SETTER(setCoreVersion, m_coreVersion, const QString&, coreVersionChanged)
#undef QUORIX_SETTER

void TrayController::setViewKey(const QString& key) {
    if (m_viewKey == key)
        return;
    // Leaving the devices view closes its list before the new key is announced. Going to the
    // devices view skips this, because showView has opened the list just before.
    if (key != ViewKey.devices)
        m_devices.close();
    m_viewKey = key;
    emit viewKeyChanged();
}

QString TrayController::loginButtonLabel() const {
    return m_loggingIn ? T::loginButtonBusy() : T::loginButton();
}

// --- core reads ---------------------------------------------------------------------------

// Only a document the engine answered with code 0 is held: the switches edit the held document
// and send it back whole, so an unusable one would reach the engine. A read that fails lets go
// of the held one too: it may be older than the engine's, and sent back it would undo changes
// made meanwhile.
PrefsDocument* TrayController::fetchPrefs() {
    try {
        const CoreReply reply = m_deps.core.prefs();
        if (reply.code == 0) {
            m_prefs = readPrefsDocument(reply.text);
            // This points into m_prefs, which a later failed read resets. Use the pointer at once;
            // kept over a co_await it could dangle.
            return &*m_prefs;
        }
    } catch (const CoreError& e) {
        qCDebug(lcTray, "GetPrefs: %s", e.what());
    } catch (const DocumentError& e) {
        qCDebug(lcTray, "%s", e.what()); // names the key path, never a value
    }
    // A code other than 0, a CoreError and an unreadable text all end here. With m_prefs empty the
    // pref switches return at their first check, until a later read succeeds.
    m_prefs.reset();
    return nullptr;
}

// A status answered with another code is held too (it still tells the state), but not given out.
const StatusDocument* TrayController::fetchStatus() {
    try {
        const CoreReply reply = m_deps.core.status();
        // The text is parsed before m_status is touched, so an unreadable one throws and leaves
        // the held status whole.
        StatusDocument doc = readStatusDocument(reply.text);
        if (!m_status || !(*m_status == doc)) {
            m_status = std::move(doc);
            // At once: the devices view reads positions in the held document, and a login flow
            // waits (the event loop runs) before its refresh.
            showDevices(reply.code == 0);
        }
        return reply.code == 0 ? &*m_status : nullptr;
    } catch (const CoreError& e) {
        qCDebug(lcTray, "GetStatus: %s", e.what());
    } catch (const DocumentError& e) {
        qCDebug(lcTray, "%s", e.what());
    }
    // Unlike fetchPrefs, a failed read keeps the older document: the status is shown but never
    // sent back, so its age cannot undo a change in the engine.
    return nullptr;
}

void TrayController::showDevices(bool answered) {
    static const PeerMap noOthers;
    const bool running = answered && m_status && m_status->running();
    // Three cases: null when the device does not run or the read failed, the held peers when there
    // are any, and an empty map when it runs without a peer list. noOthers is static because its
    // address is handed to the list and has to outlive this call.
    m_devices.setPeers(!running ? nullptr : m_status->peer ? &*m_status->peer : &noOthers);
}

QString TrayController::readCoreVersion() {
    try {
        return QString::fromStdString(m_deps.core.version());
    } catch (const CoreError& e) {
        qCDebug(lcTray, "GetVersion: %s", e.what());
        return QString();
    }
}

// --- refresh and presentation -------------------------------------------------------------

void TrayController::refresh() {
    // Without the service the engine is not asked, and the view and icon stay as they are; launch
    // at login and automatic updates do not depend on it and are read regardless.
    if (m_deps.commands.serviceReady()) {
        m_menu.enableRestart();

        if (const PrefsDocument* prefs = fetchPrefs()) {
            m_menu.showPrefs(*prefs);
            // An absent field leaves the mirror at its last value. The mirror matters beyond
            // display: flipPref works out the next value from it, not from the document.
            if (prefs->corpDNS)
                m_dnsOn = *prefs->corpDNS;
            if (prefs->routeAll)
                m_routesOn = *prefs->routeAll;
        } else {
            m_menu.showPrefsUnread();
        }

        const StatusDocument* status = fetchStatus();
        const bool answered = status != nullptr;
        // A null status goes to the menu model as well, so that a failed read has its effect on
        // the menu instead of leaving it unchanged.
        const bool running = m_menu.showStatus(status);
        // A replaced document reached the list as it was stored; this catches the same document
        // answered otherwise (a failed read, a code that is not 0).
        if (running != (m_devices.peers() != nullptr))
            showDevices(answered);
        // The devices view stays open across refreshes, its rows updated in place.
        if (!m_devices.isOpen())
            setViewKey(running ? ViewKey.connected : ViewKey.disconnected);
        showIcon();
    }

    // Not awaited, so refresh stays an ordinary call; m_launchAtLoginOn follows when the query
    // answers, perhaps after refresh has returned.
    updateLaunchAtLogin();

    const std::optional<QString> autoUpdate = m_deps.settings()->autoUpdate();
    // Just the exact text "on" counts as on; a missing setting or another text reads as off.
    m_autoUpdateOn = autoUpdate && *autoUpdate == QLatin1String("on");
    m_menu.showAutoUpdate(m_autoUpdateOn);
    applyContextMenu();
}

QCoro::Task<> TrayController::updateLaunchAtLogin() {
    bool enabled = false;
    try {
        enabled = co_await m_deps.launchAtLogin.isEnabled();
    } catch (const std::exception& e) {
        qCDebug(lcTray, "launch at login query: %s", e.what());
        // No answer is not the same as off: the last known state and its mark stay.
        co_return;
    }
    m_launchAtLoginOn = enabled;
    m_menu.showLaunchAtLogin(enabled);
}

// Both icon and tip come from the menu model, so a caller has to update m_menu first.
void TrayController::showIcon() {
    m_deps.tray.setIcon(trayIconAsset(m_menu.icon()));
    m_deps.tray.setToolTip(m_menu.toolTip());
}

void TrayController::showDisconnected() {
    if (!m_deps.window.isVisible())
        setViewKey(ViewKey.disconnected);
    // The icon changes even while the window is open; only the change of view depends on that.
    m_menu.showDisconnectedIcon();
    showIcon();
}

void TrayController::showConnected() {
    if (!m_deps.window.isVisible())
        setViewKey(ViewKey.connected);
    // In a web login the status that proved the join was stored by fetchStatus just before, so
    // this normally shows the new state.
    m_menu.showConnectedIcon(m_status ? &*m_status : nullptr);
    showIcon();
}

void TrayController::showLeftNetwork() {
    m_menu.showLeftNetwork();
    applyContextMenu();
    // Set without asking whether the window is visible, unlike the two methods above: leaveNetwork
    // has closed the window before it calls this.
    setViewKey(ViewKey.disconnected);
    showIcon();
}

// The menu is empty until ready has built it. A refresh that comes earlier, from a press on the
// icon for instance, must not put an empty menu on the tray.
void TrayController::applyContextMenu() {
    if (!m_menu.menu().empty())
        m_deps.tray.setContextMenu(m_menu.menu());
}

void TrayController::notify(const QString& message) {
    Notification n;
    // A fresh identifier keeps two notifications with the same text apart.
    n.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    n.title = message;
    m_deps.notifications.show(std::move(n));
}

void TrayController::closeWindow() {
    // Raising the count is what cancels a key login still in its pause. The key and its error are
    // cleared below, so the next opening starts blank. m_viewKey is not touched: with the device
    // list closed, the next refresh with the service ready chooses the view again.
    ++m_windowCloses;
    m_deps.window.hide();
    m_devices.close();
    setAuthKey(QString());
    setAuthKeyError(QString());
}

bool TrayController::onTrayIconPressed() {
    // The engine is read before the menu opens, so its entries show the state at the press and not
    // that of the last refresh.
    if (m_deps.commands.serviceReady())
        refresh();
    return m_deps.tray.popUpContextMenu();
}

void TrayController::onSecondStart() {
    // Where the host shows the menu itself, the second start is answered with a word.
    if (!onTrayIconPressed())
        notify(T::alreadyRunning());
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

// --- commands -----------------------------------------------------------------------------

void TrayController::openView(const QString& key) {
    // The lambda captures nothing on purpose. It is a temporary that dies at the end of this
    // statement, while its coroutine may still be suspended; parameters are copied into the
    // coroutine's frame, captures would be lost with the lambda.
    [](TrayController* self, QString key) -> QCoro::Task<> {
        try {
            WindowOptions options;
            co_await self->m_deps.window.readyToShow(options);
            co_await self->showView(key);
        } catch (const WindowUnavailable& e) {
            qCDebug(lcTray, "%s", e.what());
            // Leaving the application needs no window: without one there is nothing to confirm in.
            if (key == ViewKey.confirmQuit)
                self->exitApp();
            else
                self->notify(T::windowUnavailable());
        } catch (const std::exception& e) {
            qCDebug(lcTray, "showing the window: %s", e.what());
        }
    }(this, key);
}

// The key is a copy for the same reason as in openView: the awaits below may outlast the caller's
// string.
QCoro::Task<> TrayController::showView(QString key) {
    if (m_deps.window.isMinimised())
        co_await m_deps.window.restore();
    co_await m_deps.window.show();
    co_await m_deps.window.focus();
    co_await m_deps.appearance.setEffect(QStringLiteral("mica"));
    // Version and device list are prepared before setViewKey, so the view finds its data when it
    // appears. The list in particular must be open by then, or the next refresh would switch away
    // from the devices view.
    if (key == ViewKey.about)
        setCoreVersion(readCoreVersion());
    if (key == ViewKey.devices)
        m_devices.open();
    setViewKey(key);
}

QCoro::Task<> TrayController::restart() {
    if (m_elevating)
        co_return;
    // The guard lives in the coroutine's frame, so it holds over the await and sets the flag back
    // on each way out, exceptions included. install shares the flag, so the two also exclude each
    // other.
    const QScopedValueRollback elevating(m_elevating, true);
    try {
        const bool restarted = co_await m_deps.commands.restartService();
        if (restarted) {
            notify(T::restarted());
            // The menu may still be the install-only one, so it is built anew before refresh fills
            // it.
            buildFullMenu();
            refresh();
        } else {
            notify(T::restartFailed());
        }
    } catch (const ExitRequested&) {
    } catch (const std::exception& e) {
        qCDebug(lcTray, "restart: %s", e.what());
        notify(T::restartFailed());
    }
}

QCoro::Task<> TrayController::install() {
    if (m_elevating)
        co_return;
    const QScopedValueRollback elevating(m_elevating, true);
    const QString name = QStringLiteral("quorixd");
    try {
        // A false answer brings no message from here and leaves the menu as it is; a thrown
        // exception is reported below.
        if (co_await m_deps.commands.installService(name)) {
            notify(T::installed().arg(name));
            buildFullMenu();
            refresh();
        }
    } catch (const ExitRequested&) {
    } catch (const std::exception& e) {
        // The elevation program could not be started at all: nothing was installed.
        qCDebug(lcTray, "install: %s", e.what());
        notify(T::installFailed());
    }
}

// Sends m_prefs as it stands and does not undo anything: a caller that edited it first has to
// restore it on false, as changePrefs does. A refusal and a CoreError give the same answer.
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

// m_prefs must hold a document, as it is dereferenced unchecked; the switches test it first. The
// whole document is copied beforehand, so `change` may edit several fields and still be undone in
// one step.
bool TrayController::changePrefs(const std::function<void(PrefsDocument&)>& change, const QString& message) {
    const PrefsDocument before = *m_prefs;
    change(*m_prefs);
    if (applyPrefs(message))
        return true;
    // The engine did not take it: nothing was changed.
    *m_prefs = before;
    return false;
}

bool TrayController::flipPref(std::optional<bool> PrefsDocument::*field, bool& on, const QString& turnedOn,
                              const QString& turnedOff) {
    // With `on` false, the field becomes true and turnedOn is the message; once the engine took
    // it, `on` becomes true. Refused, `on` stays false and changePrefs has put the field back.
    const bool wasOn = on;
    if (!changePrefs([&](PrefsDocument& prefs) { prefs.*field = !wasOn; }, wasOn ? turnedOff : turnedOn))
        return false;
    on = !wasOn;
    return true;
}

void TrayController::switchDns() {
    if (!m_prefs)
        return;
    // The answer is not needed: refresh reads the prefs again in either case and draws the entry
    // from them.
    flipPref(&PrefsDocument::corpDNS, m_dnsOn, T::dnsEnabled(), T::dnsDisabled());
    refresh();
}

void TrayController::switchRoutes() {
    if (!m_prefs)
        return;
    // Refused, the entry keeps its mark and label.
    if (flipPref(&PrefsDocument::routeAll, m_routesOn, T::routesEnabled(), T::routesDisabled()))
        m_menu.showRoutes(m_routesOn);
}

void TrayController::chooseExitNode(const QString& id, const QString& name) {
    if (!m_prefs)
        return;
    // An absent ID counts as empty. When none is wanted and none held, but an address still names
    // an exit node, the check below does not return, and the address is cleared.
    const std::string wanted = id.toStdString();
    const std::string current = m_prefs->exitNodeID.value_or(std::string());
    // Chosen again: nothing to tell the engine (an exit node named by its address alone is
    // named by its ID from now on).
    if (current == wanted && (!wanted.empty() || m_prefs->exitNodeIP.value_or(std::string()).empty()))
        return;
    // Cleared as the engine writes an unset node: empty texts.
    const auto choose = [&](PrefsDocument& prefs) {
        // The address is emptied together with the new ID, so the two cannot name different
        // devices.
        prefs.exitNodeID = wanted;
        prefs.exitNodeIP = std::string();
    };
    if (!changePrefs(choose, wanted.empty() ? T::exitNodeCleared() : T::exitNodeChosen().arg(name)))
        notify(T::exitNodeFailed());
    refresh();
}

void TrayController::switchExitNodeLanAccess() {
    if (!m_prefs)
        return;
    // Shown straight from the held prefs: no mirror of the switch to keep.
    bool on = m_prefs->exitNodeAllowLANAccess.value_or(false);
    // flipPref turns over the local copy, which is then dropped; refresh shows the result from the
    // prefs. An absent field counts as off, so the first press sends true.
    if (!flipPref(&PrefsDocument::exitNodeAllowLANAccess, on, T::lanAccessEnabled(), T::lanAccessDisabled()))
        notify(T::lanAccessFailed());
    refresh();
}

void TrayController::switchOfferExitNode() {
    if (!m_prefs)
        return;
    const bool offer = !AdvertisedRoutes::offersExitNode(m_prefs->advertiseRoutes);
    const std::optional<RawJson> routes = AdvertisedRoutes::withExitNode(m_prefs->advertiseRoutes, offer);
    const auto advertise = [&](PrefsDocument& prefs) {
        // routes may be empty here, but the test of !routes below comes first and then keeps
        // changePrefs from running this lambda.
        prefs.advertiseRoutes = *routes;
        // A device that offers itself uses no exit node of its own.
        if (offer && !prefs.exitNodeID.value_or(std::string()).empty())
            prefs.exitNodeID = std::string();
        // Written just when it holds something, so a field that was absent stays absent in what is
        // sent.
        if (offer && !prefs.exitNodeIP.value_or(std::string()).empty())
            prefs.exitNodeIP = std::string();
    };
    // Routes that are not a list are the engine's to mend: nothing is sent.
    if (!routes || !changePrefs(advertise, offer ? T::exitNodeOffered() : T::exitNodeNotOffered()))
        notify(T::offerExitNodeFailed());
    refresh();
}

void TrayController::switchRunning() {
    if (!m_prefs)
        return;
    // What the engine does now decides: a running one is paused, a stopped one resumed.
    const bool run = !(m_status && m_status->running());
    // With no status held, run is true and the engine is asked to resume.
    if (!changePrefs([run](PrefsDocument& prefs) { prefs.wantRunning = run; },
                     run ? T::resumed() : T::paused()))
        notify(run ? T::resumeFailed() : T::pauseFailed());
    refresh();
}

QCoro::Task<> TrayController::switchLaunchAtLogin() {
    // Remembered before the await: a launch-at-login query from a refresh may change the member
    // meanwhile, and the messages must match what was asked for.
    const bool wasOn = m_launchAtLoginOn;
    try {
        const bool done =
            wasOn ? co_await m_deps.launchAtLogin.disable() : co_await m_deps.launchAtLogin.enable();
        if (done) {
            m_launchAtLoginOn = !wasOn;
            notify(wasOn ? T::launchAtLoginDisabled() : T::launchAtLoginEnabled());
        } else {
            notify(wasOn ? T::launchAtLoginDisableFailed() : T::launchAtLoginEnableFailed());
        }
    } catch (const LaunchAtLoginRefused& e) {
        qCDebug(lcTray, "launch at login: %s", e.what());
        notify(T::launchAtLoginNotFromHere());
    } catch (const std::exception& e) {
        qCDebug(lcTray, "launch at login: %s", e.what());
    }
    // Whatever came of it, the desktop is asked again, so the entry follows the real state and not
    // the assumed one.
    refresh();
}

QCoro::Task<> TrayController::switchAutoUpdate() {
    const bool wasOn = m_autoUpdateOn;
    try {
        // Each call of settings() may give a new object, so this one is held in the coroutine's
        // frame until the write has finished.
        const std::shared_ptr<Settings> settings = m_deps.settings();
        co_await settings->setAutoUpdate(wasOn ? QStringLiteral("off") : QStringLiteral("on"));
        // Changed after the write succeeded; an exception skips this line and the mirror keeps its
        // value.
        m_autoUpdateOn = !wasOn;
        m_menu.showAutoUpdate(m_autoUpdateOn);
        notify(wasOn ? T::autoUpdateDisabled() : T::autoUpdateEnabled());
    } catch (const std::exception& e) {
        qCDebug(lcTray, "automatic updates: %s", e.what());
        notify(wasOn ? T::autoUpdateDisableFailed() : T::autoUpdateEnableFailed());
    }
    refresh();
}

// An empty address is passed over in silence, whereas copyDnsName tells the user that there is no
// name.
void TrayController::copyAddress(const QString& address) {
    if (!address.isEmpty())
        copy(address, T::addressCopied(), T::addressNotCopied());
}

void TrayController::copyDnsName(const QString& name) {
    if (name.isEmpty())
        notify(T::noDnsName());
    else
        copy(name, T::dnsNameCopied(), T::dnsNameNotCopied());
}

void TrayController::copy(const QString& text, const QString& copied, const QString& notCopied) {
    if (m_deps.clipboard.setText(text)) {
        notify(copied);
        return;
    }
    // Never said to be copied when it was not: the text is shown instead.
    Notification n;
    n.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    n.title = notCopied;
    n.body = text;
    m_deps.notifications.show(std::move(n));
}

void TrayController::openProductSite() {
    const QUrl site(m_deps.productSiteUrl);
    if (UrlOpener::isWebUrl(site))
        m_deps.urlOpener.open(site);
}

void TrayController::startKeyLogin() {
    // Handed over by reference, but the flow copies it before its pause, so closeWindow can clear
    // the field without altering a login under way.
    m_login.startKeyLogin(m_authKey);
}

void TrayController::leaveNetwork() {
    m_login.leaveNetwork();
}

void TrayController::confirm() {
    if (m_viewKey == ViewKey.confirmQuit)
        exitApp();
    else if (m_viewKey == ViewKey.confirmLeaveNetwork)
        leaveNetwork();
}

void TrayController::exitApp() {
    // Detached first, so that neither the tray's removal nor the exit can call back into the
    // controller. openView also comes here when quitting was asked for and no window can be had.
    detach();
    m_deps.tray.remove();
    m_deps.exit.exit(0);
}
