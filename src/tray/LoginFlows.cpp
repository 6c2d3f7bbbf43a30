/*
 * Joins the device to its network by key or through the browser, and takes it out again. A key
 * login pauses, then makes a single core call; a web login asks the core for an address, opens it
 * and polls the status until the device runs or the polls are used up. The flows meet in
 * m_memberships: joins and leaves raise it, and a web wait that sees it change stops.
 * setControlServer has to run before a login, as both kinds build on m_loginArgs.
 */
#include "LoginFlows.h"

#include "TrayTexts.h"
#include "core/CText.h"
#include "core/Core.h"
#include "core/CoreError.h"
#include "core/Logging.h"
#include "core/PrefsDocument.h"
#include "core/StatusDocument.h"
#include "desktop/ProcessExit.h"
#include "desktop/Timers.h"
#include "desktop/UrlOpener.h"

#include <QUrl>

using namespace std::chrono_literals;
namespace T = TrayTexts;

LoginFlows::LoginFlows(LoginHost& host, Core& core, Timers& timers, UrlOpener& urlOpener)
    : m_host(host), m_core(core), m_timers(timers), m_urlOpener(urlOpener) {}

void LoginFlows::setControlServer(const QString& url) {
    // The server goes to the end of the list, because keyLogin drops the first two entries by
    // position.
    m_loginArgs << QStringLiteral("--login-server=") + url;
}

void LoginFlows::startKeyLogin(const QString& key) {
    // One at a time: a screen reader can press the button while it is disabled.
    if (m_host.loggingIn())
        return;
    m_host.setLoggingIn(true);
    m_host.notify(T::connecting());
    keyLoginAfterPause(key, m_host.windowCloses());
}

// Both parameters are taken by value: startKeyLogin returns at the first co_await, and a reference
// to the caller's key could change or dangle during the pause.
QCoro::Task<> LoginFlows::keyLoginAfterPause(QString key, quint64 windowClosesBefore) {
    co_await m_timers.sleep(1s);
    // Comparing counts also catches a window closed and opened again within the second, which a
    // look at its visibility would miss.
    if (m_host.windowCloses() != windowClosesBefore) {
        // The window was closed during the pause: the user cancelled this login.
        qCDebug(lcTray, "key login cancelled: the window was closed");
        m_host.setLoggingIn(false);
        co_return;
    }
    keyLogin(key);
}

void LoginFlows::keyLogin(const QString& key) {
    // -1 stands until the core answers, so an empty key and a thrown CoreError reach the failure
    // branch too.
    int32_t code = -1;
    if (key.isEmpty()) {
        qCDebug(lcTray, "key login refused: the key is empty");
    } else {
        QStringList args{QStringLiteral("up"), QStringLiteral("--timeout=0s")};
        // mid(2) leaves out "login" and "--timeout=3s". With a control server set, three entries
        // remain, so args then holds five and keyArg is 5.
        args << m_loginArgs.mid(2);
        const qsizetype keyArg = args.size();
        args << QStringLiteral("--auth-key=") + key << QStringLiteral("--reset=true")
             << QStringLiteral("--force-reauth=true");
        try {
            code = m_core.loginByAuthKey(args);
        } catch (const CoreError& e) {
            qCDebug(lcTray, "LoginByAuthKey: %s", e.what());
        }
        // On a shared list the non-const args[keyArg] would copy the list first, and the wipe
        // would reach just that copy.
        if (args.isDetached()) // nothing else holds the list once the call returned
            wipe(args[keyArg]);
    }
    if (code != 0) {
        m_host.setAuthKeyError(T::keyLoginFailedLine());
        m_host.notify(T::checkYourKey());
    } else {
        ++m_memberships;
        m_host.notify(T::joined());
        m_host.closeWindow();
    }
    m_host.setLoggingIn(false);
}

QCoro::Task<> LoginFlows::webLogin() {
    try {
        m_host.notify(T::connecting());
        co_await requestWebLogin();
        if (m_webLoginUrl.isEmpty())
            m_host.notify(T::cannotReachControl());
        else
            m_urlOpener.open(QUrl(m_webLoginUrl));
        co_await waitForLogin();
    } catch (const ExitRequested&) {
    }
}

QCoro::Task<> LoginFlows::requestWebLogin() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        CoreReply reply{{}, -1};
        try {
            reply = m_core.loginByWeb(m_loginArgs);
        } catch (const CoreError& e) {
            qCDebug(lcTray, "LoginByWeb: %s", e.what());
        }
        // Only a web address is handed to the system's URL handler.
        const QString url = QString::fromStdString(reply.text);
        if (reply.code == 0 && !url.isEmpty() && UrlOpener::isWebUrl(QUrl(url))) {
            m_webLoginUrl = url;
            co_return;
        }
        qCDebug(lcTray, "Login web failed, retrying... (%d)", attempt);
        if (attempt < 4)
            co_await m_timers.sleep(2s);
    }
}

QCoro::Task<> LoginFlows::waitForLogin() {
    const quint64 membershipsBefore = m_memberships;
    // 200 polls, 3 s apart, give the user about ten minutes (600 s); a null status uses up a poll
    // too.
    for (int poll = 0; poll < 200; ++poll) {
        co_await m_timers.sleep(3s);
        // The device joined by another flow, or the user left: nothing is left to wait for.
        if (m_memberships != membershipsBefore)
            co_return;
        const StatusDocument* status = m_host.fetchStatus();
        if (!status)
            continue;
        const StatusDocument& s = *status;
        const std::string state = s.backendState.value_or("");
        if (state == "Running" && s.tailscaleIPs) {
            // Counted here as well, so that a second web wait running alongside ends instead of
            // announcing the same join.
            ++m_memberships;
            m_host.showConnected();
            m_host.notify(T::loggedIn());
            m_host.refresh();
            co_return;
        }
        // An absent authURL passes, an empty one does not. registerDevice reads the status again,
        // so s may hold another state afterwards.
        if (state == "NeedsLogin" && s.tailscaleIPs && (!s.authURL || !s.authURL->empty()))
            registerDevice();
    }
    m_host.showDisconnected();
}

void LoginFlows::registerDevice() {
    const StatusDocument* status = m_host.fetchStatus();
    if (!status)
        return;
    const StatusDocument& s = *status;
    if (s.backendState.value_or("") != "NeedsLogin" || (s.authURL && s.authURL->empty()) || !s.tailscaleIPs)
        return;
    PrefsDocument* held = m_host.fetchPrefs();
    if (!held)
        return;
    PrefsDocument& prefs = *held;
    prefs.corpDNS = false;
    prefs.routeAll = false;
    int32_t code = -1;
    try {
        code = m_core.startPrefs(writePrefsDocument(prefs)).code;
    } catch (const CoreError& e) {
        qCDebug(lcTray, "StartPrefs: %s", e.what());
    }
    m_host.notify(code == 0 ? T::registered() : T::registrationFailed());
}

void LoginFlows::leaveNetwork() {
    int32_t code = -1;
    try {
        code = m_core.logout();
    } catch (const CoreError& e) {
        qCDebug(lcTray, "Logout: %s", e.what());
    }
    if (code != 0) {
        // Refused, or the call could not be made: the device is still in its network.
        m_host.notify(T::leaveFailed());
        m_host.closeWindow();
        return;
    }
    // Raised after the check of the code, so a refused leave does not end a web wait.
    ++m_memberships;
    m_host.notify(T::leftNetwork());
    m_host.closeWindow();
    m_host.showLeftNetwork();
}
