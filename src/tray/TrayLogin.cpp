// The login, registration and leave-network flows of the TrayController.

#include "TrayController.h"

#include "core/Core.h"
#include "core/CoreError.h"
#include "core/Logging.h"
#include "desktop/ProcessExit.h"
#include "desktop/Timers.h"
#include "desktop/Tray.h"
#include "desktop/UrlOpener.h"

#include <QUrl>

using namespace std::chrono_literals;

namespace {

const QString keyLoginFailed = QStringLiteral("登录失败, 请检查您的密钥是否正确或者联系子网管理员!");
const QString checkYourKey = QStringLiteral("请检查您的密钥是否正确或者联系子网管理员!");
const QString connecting = QStringLiteral("正在连接注册中心,请稍等...");

} // namespace

// Items are joined without quoting or escaping: "up" and "--reset=true" become [up, --reset=true].
// An item that itself holds ", " reads as two.
QString TrayController::argListText(const QStringList& items) {
    return '[' + items.join(QStringLiteral(", ")) + ']';
}

bool TrayController::isUnsafeAuthKey(const QString& key) {
    // The argument text is not quoted: a comma or a bracket would end the key's argument and
    // start arguments of the key's own (another login server, say).
    for (const QChar c : key)
        if (c == ',' || c == '[' || c == ']' || c.category() == QChar::Other_Control)
            return true;
    // An empty key has no character to refuse, so it passes and the core decides on it.
    return false;
}

// Returns while the login is still pending: the coroutine suspends in its sleep and carries on
// later from the event loop.
void TrayController::startKeyLogin() {
    setLoginButtonLabel(QStringLiteral("正在登录..."));
    notify(connecting);
    keyLoginAfterPause();
}

QCoro::Task<> TrayController::keyLoginAfterPause() {
    // Control goes back to the event loop here, so the new label and the notice can show before
    // keyLogin makes its synchronous core call.
    co_await m_deps.timers.sleep(1s);
    keyLogin();
}

void TrayController::keyLogin() {
    // Stays -1 when the key is refused or the core throws, so both cases take the same failure
    // branch as a non-zero reply.
    int32_t code = -1;
    if (isUnsafeAuthKey(m_authKey)) {
        qCDebug(lcTray, "key login refused: the key holds a separator of the argument text");
    } else {
        QStringList args{QStringLiteral("up"), QStringLiteral("--timeout=0s")};
        // Leaves out the first two login arguments, whose place the two items above take. With two
        // or fewer arguments nothing is added.
        args << m_loginArgs.mid(2);
        args << QStringLiteral("--auth-key=") + m_authKey << QStringLiteral("--reset=true")
             << QStringLiteral("--force-reauth=true");
        try {
            code = m_deps.core.loginByAuthKey(args);
        } catch (const CoreError& e) {
            qCDebug(lcTray, "LoginByAuthKey: %s", e.what());
        }
    }
    if (code != 0) {
        setAuthKeyError(keyLoginFailed);
        notify(checkYourKey);
    } else {
        notify(QStringLiteral("您已经成功加入新的网络!"));
        closeWindow();
    }
    // Runs after success and failure alike, to undo the label set by startKeyLogin.
    setLoginButtonLabel(QStringLiteral("登录"));
}

QCoro::Task<> TrayController::webLogin() {
    try {
        notify(connecting);
        co_await requestWebLogin();
        if (m_webLoginUrl.isEmpty())
            notify(QStringLiteral("无法连接注册中心,请重试"));
        else
            m_deps.urlOpener.open(QUrl(m_webLoginUrl));
        // The wait starts even when no address was obtained, so a login completed another way is
        // still noticed.
        co_await waitForLogin();
    } catch (const ExitRequested&) {
    }
}

// The address is handed over through setWebLoginUrl, not returned; webLogin reads it from
// m_webLoginUrl.
QCoro::Task<> TrayController::requestWebLogin() {
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Made anew for each attempt with code -1, so a throwing call fails the check below
        // instead of passing on an earlier reply.
        CoreReply reply{{}, -1};
        try {
            reply = m_deps.core.loginByWeb(m_loginArgs);
        } catch (const CoreError& e) {
            qCDebug(lcTray, "LoginByWeb: %s", e.what());
        }
        // Only a web address is handed to the system's URL handler.
        const QString url = QString::fromStdString(reply.text);
        if (reply.code == 0 && !url.isEmpty() && UrlOpener::isWebUrl(QUrl(url))) {
            setWebLoginUrl(url);
            co_return;
        }
        qCDebug(lcTray, "Login web failed, retrying... (%d)", attempt);
        // No pause follows the last attempt: five attempts have four pauses, 8 seconds in all.
        if (attempt < 4)
            co_await m_deps.timers.sleep(2s);
    }
}

// Polls 200 times at 3 second intervals, so it gives up after about ten minutes. A status that
// cannot be read or stored uses up one poll and does not end the wait.
QCoro::Task<> TrayController::waitForLogin() {
    for (int poll = 0; poll < 200; ++poll) {
        co_await m_deps.timers.sleep(3s);
        const std::optional<CoreReply> reply = readStatus();
        if (!reply || !storeStatus(*reply) || reply->code != 0)
            continue;
        // registerDevice goes through storeStatus again, so s should not be read after that call.
        const StatusDocument& s = *m_status;
        const std::string state = s.backendState.value_or("");
        if (state == "Running" && s.tailscaleIPs) {
            showConnected();
            notify(QStringLiteral("登录成功"));
            refresh();
            co_return;
        }
        // A missing authURL passes and a present but empty one does not. The call is repeated on
        // each poll that still finds this state.
        if (state == "NeedsLogin" && s.tailscaleIPs && (!s.authURL || !s.authURL->empty()))
            registerDevice();
    }
    showDisconnected();
}

void TrayController::registerDevice() {
    const std::optional<CoreReply> statusReply = readStatus();
    if (!statusReply || !storeStatus(*statusReply) || statusReply->code != 0)
        return;
    const StatusDocument& s = *m_status;
    // The caller's conditions are tested again on the status just read, since the state may have
    // moved on since the poll.
    if (s.backendState.value_or("") != "NeedsLogin" || (s.authURL && s.authURL->empty()) || !s.tailscaleIPs)
        return;
    const std::optional<CoreReply> prefsReply = readPrefs();
    if (!prefsReply || prefsReply->code != 0 || !storePrefs(*prefsReply))
        return;
    // The prefs just read are sent back whole with only these two switched off, so the other
    // settings survive. m_prefs may be dereferenced only because storePrefs succeeded above.
    m_prefs->corpDNS = false;
    m_prefs->routeAll = false;
    int32_t code = -1;
    try {
        code = m_deps.core.startPrefs(writePrefsDocument(*m_prefs)).code;
    } catch (const CoreError& e) {
        qCDebug(lcTray, "StartPrefs: %s", e.what());
    }
    notify(code == 0 ? QStringLiteral("设备注册成功") : QStringLiteral("设备注册失败,请重试"));
}

void TrayController::leaveNetwork() {
    try {
        m_deps.core.logout();
    } catch (const CoreError& e) {
        qCDebug(lcTray, "Logout: %s", e.what());
    }
    notify(QStringLiteral("退出网络成功"));
    closeWindow();
    if (leaveItem && leaveItem->key == QLatin1String("quit"))
        leaveItem->disabled = true;
    if (addressItem)
        addressItem->disabled = true;
    if (loginItem)
        loginItem->disabled = false;
    // Comes after the item flags are set, so that the menu being applied carries them.
    applyContextMenu();
    showDisconnected();
}
