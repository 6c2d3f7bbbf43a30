// The login flows against a recording host, a fake core and virtual time: what they ask of the
// core, and what they have the host show.

#include "../fakes/FakeCore.h"
#include "../fakes/FakeDesktop.h"
#include "../fakes/FakeTimers.h"

#include "core/PrefsDocument.h"
#include "core/StatusDocument.h"
#include "tray/LoginFlows.h"

#include <QTest>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString controlUrl = QStringLiteral("https://control.example.net:443");

// Holds what a test gives it as the engine's documents and records what the flows have it do,
// a line each ("notify 登录成功", "showConnected", …).
class RecordingHost : public LoginHost {
public:
    std::string statusText = R"({"BackendState": "NeedsLogin"})"; // empty: no usable status
    std::string prefsText = "{}";
    // Runs inside fetchStatus before the text is parsed, so a statusText changed here already
    // counts for that same fetch.
    std::function<void()> beforeStatus; // may change statusText
    QStringList calls;
    bool busy = false;
    quint64 closes = 0;

    // Keeps the order of the calls and cuts the seven characters of "notify ", so "notify 登录成功"
    // comes back as "登录成功".
    QStringList notifications() const {
        QStringList out;
        for (const QString& call : calls)
            if (call.startsWith("notify "))
                out << call.mid(7);
        return out;
    }
    // The prefix "show" covers showConnected, showDisconnected and showLeftNetwork; refresh and
    // closeWindow have to be named. Notifications and key errors are left out, so a test can check
    // the views apart from the messages.
    QStringList shown() const {
        QStringList out;
        for (const QString& call : calls)
            if (call.startsWith("show") || call == "refresh" || call == "closeWindow")
                out << call;
        return out;
    }

    // The pointer leads to the one m_status member, which the next successful fetch overwrites: a
    // caller that keeps it across a poll sees the newer document. With an empty statusText the
    // member stays as it was and only the answer is null.
    const StatusDocument* fetchStatus() override {
        if (beforeStatus)
            beforeStatus();
        if (statusText.empty())
            return nullptr;
        m_status = readStatusDocument(statusText);
        return &m_status;
    }
    // Parses prefsText anew each time, so what a flow edits through this pointer is gone at the
    // next fetch. A test sees such edits in the texts sent to the core, not here.
    PrefsDocument* fetchPrefs() override {
        m_prefs = readPrefsDocument(prefsText);
        return &m_prefs;
    }
    void notify(const QString& message) override { calls << "notify " + message; }
    bool loggingIn() const override { return busy; }
    void setLoggingIn(bool on) override { busy = on; }
    void setAuthKeyError(const QString& error) override { calls << "authKeyError " + error; }
    quint64 windowCloses() const override { return closes; }
    void closeWindow() override {
        ++closes;
        calls << "closeWindow";
    }
    void showConnected() override { calls << "showConnected"; }
    void showDisconnected() override { calls << "showDisconnected"; }
    void showLeftNetwork() override { calls << "showLeftNetwork"; }
    void refresh() override { calls << "refresh"; }

private:
    StatusDocument m_status;
    PrefsDocument m_prefs;
};

} // namespace

class LoginFlowsTest : public QObject {
    Q_OBJECT

    struct Rig {
        RecordingHost host;
        FakeCore core;
        FakeTimers timers;
        FakeUrlOpener opener;
        // Takes the four members above as its constructor arguments, so it must stay declared
        // last: members are built in declaration order and destroyed in reverse.
        LoginFlows flows{host, core, timers, opener};
    };
    std::unique_ptr<Rig> rig;

private Q_SLOTS:
    // Qt Test runs this before each test function and before each data row, so recorded calls,
    // sleeps and replies never carry over from one row to the next.
    void init() {
        rig = std::make_unique<Rig>();
        rig->flows.setControlServer(controlUrl);
    }

    // A key that could add arguments of its own is never sent; the key is never in a message.
    void keyLogin_data() {
        QTest::addColumn<QString>("key");
        // The code the fake core would answer. The refused rows carry 0, which for a key that was
        // sent means joined, so their failure messages can only come from a refusal ahead of the
        // core.
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("joined");
        QTest::newRow("accepted") << "qrx-auth-12345678" << 0 << true << true;
        QTest::newRow("wrong key") << "qrx-auth-wrong" << 2 << true << false;
        QTest::newRow("blanks are sent as typed") << "  qrx-auth-12345678 " << 0 << true << true;
        QTest::newRow("argument of its own")
            << "k, --login-server=https://evil.example" << 0 << false << false;
        QTest::newRow("bracket") << "k]" << 0 << false << false;
        QTest::newRow("control character") << "k\n--reset" << 0 << false << false;
        QTest::newRow("empty") << "" << 0 << false << false;
    }
    void keyLogin() {
        QFETCH(QString, key);
        QFETCH(int, code);
        QFETCH(bool, sent);
        QFETCH(bool, joined);
        rig->core.keyLoginCode = code;
        rig->flows.startKeyLogin(key);
        // The checks follow the call with no event loop in between, so the flow must have run to
        // its end when startKeyLogin returns. The single one-second pause is expected in each row,
        // for a refused key too.
        QCOMPARE(rig->timers.sleeps, QList<std::chrono::milliseconds>{1000ms});
        QVERIFY(!rig->host.busy);
        QCOMPARE(rig->core.keyLogins.size(), sent ? 1 : 0);
        // Guards the index: a refused key leaves keyLogins empty. The key is compared untrimmed,
        // blanks included.
        if (sent)
            QCOMPARE(rig->core.keyLogins[0],
                     QStringList({"up", "--timeout=0s", "--accept-routes=false", "--accept-dns=false",
                                  "--login-server=" + controlUrl, "--auth-key=" + key, "--reset=true",
                                  "--force-reauth=true"}));
        // The order counts: the connecting message comes first, and on failure the error for the
        // key field is set before the notification. The window is closed only after a join.
        const QStringList expected =
            joined ? QStringList{"notify 正在连接注册中心,请稍等...", "notify 您已经成功加入新的网络!",
                                 "closeWindow"}
                   : QStringList{"notify 正在连接注册中心,请稍等...",
                                 "authKeyError 登录失败, 请检查您的密钥是否正确或者联系子网管理员!",
                                 "notify 请检查您的密钥是否正确或者联系子网管理员!"};
        QCOMPARE(rig->host.calls, expected);
        // An empty text is contained in every string, so the empty key has to be skipped or the
        // check would fail on any call. Trimming also catches a message that shows the key without
        // its blanks.
        if (!key.trimmed().isEmpty())
            for (const QString& call : rig->host.calls)
                QVERIFY(!call.contains(key.trimmed()));
    }

    // Only a web address is opened; four failures are retried two seconds apart.
    void webLoginAfterFourFailures() {
        // One reply per attempt. The first two fail by their code; the next two answer 0, but with
        // a script address and with no address, which count as failures as well. Only the fifth is
        // opened.
        rig->core.webReplies = {
            {"", 1}, {"", 1}, {"javascript:alert(1)", 0}, {"", 0}, {"https://login.example.net/a/1", 0}};
        // Already running with an address, so the first status poll completes the login.
        rig->host.statusText = R"({"BackendState": "Running", "TailscaleIPs": ["100.64.0.1"]})";
        QCoro::waitFor(rig->flows.webLogin());
        QCOMPARE(rig->core.webLogins.size(), 5);
        QCOMPARE(rig->core.webLogins[0], QStringList({"login", "--timeout=3s", "--accept-routes=false",
                                                      "--accept-dns=false", "--login-server=" + controlUrl}));
        QCOMPARE(rig->opener.opened, QList<QUrl>{QUrl("https://login.example.net/a/1")});
        // Four pauses of two seconds, one after each failed attempt, then one wait of three
        // seconds before the poll that finds the device running.
        QCOMPARE(rig->timers.sleeps,
                 QList<std::chrono::milliseconds>({2000ms, 2000ms, 2000ms, 2000ms, 3000ms}));
        // The connecting message appears once for the whole login, not once per attempt.
        QCOMPARE(rig->host.notifications(), QStringList({"正在连接注册中心,请稍等...", "登录成功"}));
        QCOMPARE(rig->host.shown(), QStringList({"showConnected", "refresh"}));
    }

    // A wait of 200 polls ends disconnected; a later login that fails five times opens the
    // address the earlier one answered.
    void webLoginThatNeverCompletes() {
        // Only one address is queued, and the host's default status keeps asking for login without
        // any addresses, so the first wait cannot succeed.
        rig->core.webReplies = {{"https://login.example.net/first", 0}};
        QCoro::waitFor(rig->flows.webLogin());
        // 200 waits of 3 s are ten minutes of virtual time. Sleeps and calls add up over both
        // logins, so these two checks have to come before the second one starts.
        QCOMPARE(rig->timers.sleeps.count(3000ms), 200);
        QCOMPARE(rig->host.shown(), QStringList{"showDisconnected"});
        QCoro::waitFor(rig->flows.webLogin());
        QCOMPARE(rig->opener.opened, QList<QUrl>({QUrl("https://login.example.net/first"),
                                                  QUrl("https://login.example.net/first")}));
        QVERIFY(!rig->host.notifications().contains("无法连接注册中心,请重试"));
        QCOMPARE(rig->flows.webLoginUrl(), QStringLiteral("https://login.example.net/first"));
    }

    // A status that asks for login while it has addresses: each poll hands the prefs back with
    // DNS and routes off, until the device runs. Polls the host cannot answer wait on.
    void needsLoginWithAddressesRegistersEachPoll() {
        // Both switches start as true, so a false in a sent document can only be the flow's doing,
        // while WantRunning has to come through unchanged.
        rig->host.prefsText = json{{"RouteAll", true}, {"CorpDNS", true}, {"WantRunning", true}}.dump();
        rig->core.webReplies = {{"https://login.example.net/a", 0}};
        const std::string needsLogin =
            json{{"BackendState", "NeedsLogin"}, {"AuthURL", "https://x"}, {"TailscaleIPs", {"100.64.0.5"}}}
                .dump();
        int polls = 0;
        rig->host.beforeStatus = [&] {
            // The hook runs at each fetch, and a poll may fetch more than once. Only a new
            // three-second sleep moves the script on, so repeated fetches within one poll see the
            // same status.
            if (rig->timers.sleeps.count(3000ms) > polls) { // a new poll
                polls = int(rig->timers.sleeps.count(3000ms));
                rig->core.startPrefsCode = polls == 2 ? 1 : 0;
                // Polls 1 to 3 ask for login, poll 4 has no usable status, and poll 5 finds the
                // device running. The test for 4 must come first, since 4 also satisfies the
                // second condition.
                rig->host.statusText = polls == 4 ? std::string()
                                       : polls <= 4
                                           ? needsLogin
                                           : R"({"BackendState": "Running", "TailscaleIPs": ["100.64.0.1"]})";
            }
        };
        QCoro::waitFor(rig->flows.webLogin());
        // Polls 1, 2 and 3 each send the prefs; poll 4 has no status to act on and poll 5 is done.
        // The refusal at poll 2 does not stop poll 3 from sending again.
        QCOMPARE(rig->core.startPrefsTexts.size(), 3);
        for (const auto& text : rig->core.startPrefsTexts) {
            const json sent = json::parse(text);
            QVERIFY(!sent["CorpDNS"].get<bool>() && !sent["RouteAll"].get<bool>());
            QVERIFY(sent["WantRunning"].get<bool>());
        }
        // mid(1) drops the connecting message. The rest follows the polls: taken, refused, taken,
        // nothing at poll 4, then the login at poll 5.
        QCOMPARE(rig->host.notifications().mid(1),
                 QStringList({"设备注册成功", "设备注册失败,请重试", "设备注册成功", "登录成功"}));
        QCOMPARE(rig->timers.sleeps.count(3000ms), 5);
    }

    // Leaving reports a refusal or a missing export as a failure, and shows nothing as left.
    void leaveNetwork_data() {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("left") << false << 0
                              << QStringList{"notify 退出网络成功", "closeWindow", "showLeftNetwork"};
        // The code is 0 here, so the missing export alone has to turn the outcome into a failure.
        QTest::newRow("the export is missing")
            << true << 0 << QStringList{"notify 退出网络失败,请重试", "closeWindow"};
        QTest::newRow("the engine refused")
            << false << 1 << QStringList{"notify 退出网络失败,请重试", "closeWindow"};
    }
    void leaveNetwork() {
        QFETCH(bool, missing);
        QFETCH(int, code);
        QFETCH(QStringList, expected);
        rig->core.logoutMissing = missing;
        rig->core.logoutCode = code;
        rig->flows.leaveNetwork();
        // The whole list is compared, so a failure must also lack showLeftNetwork. The window is
        // closed in each case, after the notification.
        QCOMPARE(rig->host.calls, expected);
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(LoginFlowsTest)
#include "LoginFlowsTest.moc"
