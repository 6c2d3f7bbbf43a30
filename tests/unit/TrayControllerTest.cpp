// The tray controller against recording fakes of the core and the desktop, in virtual time.

#include "../fakes/AwaitTask.h"
#include "../fakes/ControllerRig.h"

#include "desktop/CommandError.h"

#include <QSignalSpy>
#include <QTest>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

const QString controlUrl = ControllerRig::controlUrl;

std::string loggedInPrefs(bool dns = true, bool routes = false) {
    return json{{"RouteAll", routes}, {"CorpDNS", dns}, {"Config", {{"LoginName", "a@example.com"}}}}.dump();
}

json peer(const char* host, const char* ip, bool online, const char* curAddr = "192.0.2.7:41641") {
    json p{{"HostName", host}, {"OS", "linux"}, {"Online", online}, {"CurAddr", curAddr}};
    if (ip)
        p["TailscaleIPs"] = {ip};
    return p;
}

std::string running(json peers = json::object(), json ips = {"100.64.0.1"}) {
    json s{{"BackendState", "Running"}, {"Peer", peers}};
    if (!ips.is_null())
        s["TailscaleIPs"] = ips;
    return s.dump();
}

QStringList labels(const TrayMenu& menu) {
    QStringList out;
    for (const auto& i : menu)
        out << i->label;
    return out;
}

// The views' keys as QML reads them from the controller.
QStringList offeredToQml() {
    const ViewKeys keys = TrayController::viewKeys();
    const QMetaObject& meta = ViewKeys::staticMetaObject;
    QStringList all;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        all << meta.property(i).readOnGadget(&keys).toString();
    return all;
}

TrayMenuItemPtr find(const TrayMenu& menu, const QString& key) {
    for (const auto& i : menu) {
        if (i->key == key)
            return i;
        if (i->submenu)
            if (auto f = find(*i->submenu, key))
                return f;
    }
    return nullptr;
}

} // namespace

class TrayControllerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ControllerRig> rig;
    std::unique_ptr<TrayController> controller;

    // A controller made, initialised and ready, as the frame makes it.
    void start(bool serviceReady = true) {
        rig->commands.setServiceReady(serviceReady);
        controller = std::make_unique<TrayController>(rig->deps());
        controller->onInit();
        controller->ready();
    }
    TrayMenuItemPtr item(const QString& key) { return find(controller->contextMenu(), key); }
    // Started with these prefs, running, with one other device that can serve as the exit node
    // (m-exit, ID n4, key k4).
    void startWithExitNode(const std::string& prefs) {
        json peer4 = peer("m-exit", "100.64.0.4", true);
        peer4["ID"] = "n4";
        peer4["ExitNodeOption"] = true;
        rig->core.prefsReply = {prefs, 0};
        rig->core.statusReply = {running(json{{"k4", peer4}}), 0};
        start();
    }
    // The one document sent is the held one with only `changes` made, and the keys the client
    // does not name (FutureKey, Config.Later, as the tests' prefs hold them) go back as read.
    void checkSentOnly(const std::string& held, const json& changes) {
        QCOMPARE(rig->core.startPrefsTexts.size(), 1);
        const std::string text = rig->core.startPrefsTexts[0];
        json expected = json::parse(writePrefsDocument(readPrefsDocument(held)));
        expected.update(changes);
        QCOMPARE(json::parse(text).dump(), expected.dump());
        QVERIFY(text.find("[1.50, \"x\", null]") != std::string::npos);
        QVERIFY(text.find("{\"Z\": 1.50}") != std::string::npos);
    }
    void click(const QString& key) { rig->tray.click(item(key)); }

private Q_SLOTS:
    void cleanup() { controller.reset(); }
    void init() { rig = std::make_unique<ControllerRig>(); }

    void refresh_data() {
        QTest::addColumn<QByteArray>("prefs");
        QTest::addColumn<int>("prefsCode");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("statusCode");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QStringList>("top");  // account, ipaddress labels
        QTest::addColumn<QString>("disabled"); // which of account, setup, registry, machines are disabled
        const QByteArray in = QByteArray::fromStdString(loggedInPrefs());
        const QByteArray run = QByteArray::fromStdString(running());
        QTest::newRow("running") << in << 0 << run << 0 << "images/tray_icon_white.png"
                                 << "Quorix: Running" << QStringList{"设备在线", "100.64.0.1"}
                                 << "registry machines";
        QTest::newRow("status code not 0")
            << in << 0 << run << 3 << "images/tray_icon_red.png"
            << "Quorix: 需要加入网络" << QStringList{"设备离线(需要登录)", "IP 地址(需要登录)"}
            << "setup registry machines";
        QTest::newRow("status not an object")
            << in << 0 << QByteArray("[1]") << 0 << "images/tray_icon_red.png"
            << "Quorix: 需要加入网络" << QStringList{"设备离线(需要登录)", "IP 地址(需要登录)"}
            << "setup registry machines";
        QTest::newRow("prefs code not 0")
            << in << 5 << run << 0 << "images/tray_icon_white.png"
            << "Quorix: Running" << QStringList{"设备离线", "100.64.0.1"} << "account registry machines";
    }
    void refresh() {
        QFETCH(QByteArray, prefs);
        QFETCH(int, prefsCode);
        QFETCH(QByteArray, status);
        QFETCH(int, statusCode);
        QFETCH(QString, icon);
        QFETCH(QString, toolTip);
        QFETCH(QStringList, top);
        QFETCH(QString, disabled);
        rig->core.prefsReply = {prefs.toStdString(), prefsCode};
        rig->core.statusReply = {status.toStdString(), statusCode};
        start();
        QCOMPARE(rig->tray.icon, icon);
        QCOMPARE(rig->tray.toolTip, toolTip);
        QCOMPARE(QStringList({item("account")->label, item("ipaddress")->label}), top); // state, address
        QStringList off;
        for (const char* key : {"account", "setup", "registry", "machines"})
            if (item(key)->disabled)
                off << key;
        QCOMPARE(off.join(' '), disabled);
        QVERIFY(rig->tray.menu == controller->contextMenu()); // the full menu, handed over
        QVERIFY(rig->notifications.shown.isEmpty());          // a refresh never notifies
    }

    void prefsSwitchesShowTheEngineState() {
        rig->core.prefsReply = {loggedInPrefs(false, true), 0};
        rig->core.statusReply = {running(), 0};
        rig->settings->value = "on";
        rig->launchAtLogin.enabled = true;
        start();
        QCOMPARE(item("dns")->label, QStringLiteral("高级DNS(已禁用)"));
        QVERIFY(!*item("dns")->checked);
        QCOMPARE(item("route")->label, QStringLiteral("子网路由(已启用)"));
        QCOMPARE(item("startup")->label, QStringLiteral("开机启动(已启用)"));
        QCOMPARE(item("auto_update")->label, QStringLiteral("自动更新(已启用)"));
        QVERIFY(controller->routesOn() && !controller->dnsOn() && controller->autoUpdateOn());
        QVERIFY(!item("quit")->disabled);
    }

    void unreadableStatusKeepsTheHeldDocument() {
        rig->core.prefsReply = {loggedInPrefs(), 0};
        rig->core.statusReply = {running(), 0};
        start();
        rig->core.statusUnreadable = true;
        controller->refresh();
        QCOMPARE(rig->tray.icon, QStringLiteral("images/tray_icon_red.png"));
        QCOMPARE(controller->status()->backendState.value(), std::string("Running"));
    }

    void serviceNotReady() {
        start(false);
        QCOMPARE(labels(rig->tray.menu), QStringList({"安装服务(管理员)", QString(), "退出"}));
        QCOMPARE(rig->tray.icon, QStringLiteral("images/tray_icon_red.png"));
        QCOMPARE(controller->trayIconPath(), QStringLiteral("images/tray_icon_red.ico"));
        QCOMPARE(rig->core.calls(), 0);
        rig->tray.popUps = 0;
        rig->tray.iconPressed();
        QCOMPARE(rig->core.calls(), 0);
        QCOMPARE(rig->tray.popUps, 1);
    }

    void viewCommands() {
        start();
        rig->window.minimised = true;
        rig->journal.lines.clear();
        click("about");
        QCOMPARE(controller->viewKey(), QStringLiteral("about"));
        QCOMPARE(controller->coreVersion(), QStringLiteral("1.82.0"));
        QCOMPARE(rig->journal.lines, QStringList({"window.readyToShow", "window.restore", "window.show",
                                                  "window.focus", "appearance.setEffect mica"}));
        QCOMPARE(rig->window.lastOptions.size, QSize(600, 500));
        QCOMPARE(rig->window.lastOptions.title, QStringLiteral("Quorix"));
        controller->closeWindow();
        QVERIFY(!rig->window.visible);
        QCOMPARE(controller->viewKey(), QStringLiteral("about"));
        click("openlogin");
        QCOMPARE(rig->opener.opened, QList<QUrl>{QUrl("https://my.example.net:443/")});
        rig->tray.click(item("account")); // no command
        QVERIFY(rig->notifications.shown.isEmpty());
    }

    void restartAndInstall_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("restarted") << 0 << "服务重启成功";
        QTest::newRow("failed") << 1 << "服务重启失败,请重试";
    }
    void restartAndInstall() {
        QFETCH(int, status);
        QFETCH(QString, message);
        rig->core.statusReply = {running(json{{"a", peer("a", "100.64.0.2", true)}}), 0};
        start();
        rig->elevation.handler = [&](const FakeElevation::Run&) { return CommandResult{status, {}, {}}; };
        const TrayMenuItemPtr oldAccount = item("account");
        click("restart");
        QCOMPARE(rig->notifications.titles(), QStringList{message});
        QCOMPARE(item("account") != oldAccount, status == 0); // rebuilt on success
    }

    void installFromTheInstallMenu() {
        rig->runner.handler = [](const ProcessSpec& s) {
            return s.program == "pgrep" ? CommandResult{0, "1 quorixd\n", {}} : CommandResult{};
        };
        rig->core.statusReply = {running(), 0};
        start(false);
        click("install");
        QCOMPARE(rig->notifications.titles(), QStringList{"quorixd 服务安装成功"});
        QCOMPARE(rig->tray.menu.size(), size_t(17)); // the full menu
        QCOMPARE(rig->tray.icon, QStringLiteral("images/tray_icon_white.png"));
    }

    void dnsSwitch_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("dnsOnAfter");
        QTest::newRow("taken") << 0 << QStringList{"已禁用DNS"} << false;
        QTest::newRow("refused: nothing switched") << 4 << QStringList() << true;
    }
    void dnsSwitch() {
        QFETCH(int, code);
        QFETCH(QStringList, messages);
        QFETCH(bool, dnsOnAfter);
        rig->core.prefsReply = {loggedInPrefs(true), 0};
        rig->core.statusReply = {running(), 0};
        start();
        rig->core.startPrefsCode = code;
        if (code == 0)
            rig->core.prefsReply = {loggedInPrefs(false), 0}; // the engine took it
        click("dns");
        QCOMPARE(rig->core.startPrefsTexts.size(), 1);
        QCOMPARE(json::parse(rig->core.startPrefsTexts[0])["CorpDNS"].get<bool>(), false);
        QCOMPARE(rig->notifications.titles(), messages);
        QCOMPARE(controller->dnsOn(), dnsOnAfter);
        QCOMPARE(item("dns")->label,
                 dnsOnAfter ? QStringLiteral("高级DNS(已启用)") : QStringLiteral("高级DNS(已禁用)"));
        QCOMPARE(controller->prefs()->corpDNS.value(), dnsOnAfter);
    }

    void routeSwitch_data() { dnsSwitch_data(); }
    void routeSwitch() {
        QFETCH(int, code);
        rig->core.prefsReply = {loggedInPrefs(true, false), 0};
        rig->core.statusReply = {running(), 0};
        start();
        rig->core.startPrefsCode = code;
        const int handOvers = rig->tray.handOvers;
        click("route");
        QCOMPARE(json::parse(rig->core.startPrefsTexts[0])["RouteAll"].get<bool>(), true);
        QCOMPARE(rig->notifications.titles(), code == 0 ? QStringList{"已启用路由成功"} : QStringList());
        QCOMPARE(controller->routesOn(), code == 0);
        QCOMPARE(*item("route")->checked, code == 0);
        QCOMPARE(item("route")->label,
                 code == 0 ? QStringLiteral("子网路由(已启用)") : QStringLiteral("子网路由(已禁用)"));
        QCOMPARE(rig->tray.handOvers, handOvers + (code == 0 ? 1 : 0)); // a changed mark is handed over
        QCOMPARE(rig->tray.restates, code == 0 ? 0 : 1);                // a kept one is restated
        QCOMPARE(controller->prefs()->routeAll.value(), code == 0);
    }

    // The exit node and its local network switch go back through the held prefs: only their keys
    // change, every other key (the engine's unknown ones too) is sent as it was read.
    void exitNode_data() {
        QTest::addColumn<QString>("held"); // ExitNodeID, ExitNodeIP of the prefs
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("code");
        QTest::addColumn<QVariantMap>("sent"); // the keys that change; empty: nothing is sent
        QTest::addColumn<QStringList>("messages");
        const QVariantMap chosen{{"ExitNodeID", "n4"}, {"ExitNodeIP", ""}};
        QTest::newRow("a device") << ", 100.64.0.9"
                                  << "k4" << 0 << chosen << QStringList{"出口节点已设为 m-exit"};
        QTest::newRow("none") << "n4, "
                              << "exit_node_none" << 0 << QVariantMap{{"ExitNodeID", ""}, {"ExitNodeIP", ""}}
                              << QStringList{"已停止使用出口节点"};
        QTest::newRow("refused: nothing changed") << ", 100.64.0.9"
                                                  << "k4" << 4 << chosen << QStringList{"设置出口节点失败"};
        QTest::newRow("the one in use again") << "n4, "
                                              << "k4" << 0 << QVariantMap() << QStringList();
        QTest::newRow("none again") << ", "
                                    << "exit_node_none" << 0 << QVariantMap() << QStringList();
        QTest::newRow("local network")
            << ", "
            << "exit_node_lan" << 0 << QVariantMap{{"ExitNodeAllowLANAccess", true}}
            << QStringList{"已允许访问本地网络"};
        QTest::newRow("local network refused")
            << ", "
            << "exit_node_lan" << 4 << QVariantMap{{"ExitNodeAllowLANAccess", true}}
            << QStringList{"设置本地网络访问失败"};
    }
    void exitNode() {
        QFETCH(QString, held);
        QFETCH(QString, click);
        QFETCH(int, code);
        QFETCH(QVariantMap, sent);
        QFETCH(QStringList, messages);
        const QStringList node = held.split(", ");
        const std::string prefs =
            "{\"ControlURL\": \"https://c.example\", \"RouteAll\": false, \"ExitNodeID\": \"" +
            node[0].toStdString() + "\", \"ExitNodeIP\": \"" + node[1].toStdString() +
            "\", \"ExitNodeAllowLANAccess\": false, \"CorpDNS\": true, \"Config\": "
            "{\"LoginName\": \"a@example.com\", \"Later\": {\"Z\": 1.50}}, "
            "\"FutureKey\": [1.50, \"x\", null]}";
        startWithExitNode(prefs);
        rig->core.startPrefsCode = code;
        rig->tray.click(find(*item("exit_node")->submenu, click));
        QCOMPARE(rig->notifications.titles(), messages);
        if (sent.isEmpty()) {
            QVERIFY(rig->core.startPrefsTexts.isEmpty());
            return;
        }
        // What would have gone unchanged, with the expected keys changed in place.
        json changes = json::object();
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            changes[it.key().toStdString()] =
                it->typeId() == QMetaType::Bool ? json(it->toBool()) : json(it->toString().toStdString());
        checkSentOnly(prefs, changes);
        // Refused, the held prefs are as read.
        if (code != 0)
            QCOMPARE(writePrefsDocument(*controller->prefs()), writePrefsDocument(readPrefsDocument(prefs)));
    }

    // This device offered as an exit node: both default routes added to the routes it advertises
    // (the exit node it used cleared), or taken out; every other route, and every key the client
    // does not name, goes back as it was read.
    void offerThisDevice_data() {
        QTest::addColumn<QString>("routes"); // AdvertiseRoutes as held; empty: absent
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sentRoutes"); // as sent; empty: nothing is sent
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("offered, other routes kept")
            << R"(["10.20.0.0/16" ,"fd00:1::/64"])" << 0
            << R"(["10.20.0.0/16", "fd00:1::/64", "0.0.0.0/0", "::/0"])"
            << QStringList{"这台设备已提供为出口节点"};
        QTest::newRow("no longer offered, the others in their order")
            << R"(["0.0.0.0/0", "10.20.0.0/16", "::/0", "fd00:1::/64"])" << 0
            << R"(["10.20.0.0/16", "fd00:1::/64"])" << QStringList{"这台设备已不再提供为出口节点"};
        QTest::newRow("one default route only: offered")
            << R"(["::/0"])" << 0 << R"(["::/0", "0.0.0.0/0"])" << QStringList{"这台设备已提供为出口节点"};
        QTest::newRow("none advertised")
            << "" << 0 << R"(["0.0.0.0/0", "::/0"])" << QStringList{"这台设备已提供为出口节点"};
        QTest::newRow("null") << "null" << 0 << R"(["0.0.0.0/0", "::/0"])"
                              << QStringList{"这台设备已提供为出口节点"};
        QTest::newRow("not a list: nothing sent")
            << R"({"10.0.0.0/8": 1})" << 0 << "" << QStringList{"设置提供出口节点失败"};
        QTest::newRow("refused: nothing changed")
            << R"(["10.20.0.0/16"])" << 4 << R"(["10.20.0.0/16", "0.0.0.0/0", "::/0"])"
            << QStringList{"设置提供出口节点失败"};
    }
    void offerThisDevice() {
        QFETCH(QString, routes);
        QFETCH(int, code);
        QFETCH(QString, sentRoutes);
        QFETCH(QStringList, messages);
        const std::string prefs =
            "{\"ControlURL\": \"https://c.example\", \"ExitNodeID\": \"n4\", "
            "\"ExitNodeIP\": \"100.64.0.4\", \"CorpDNS\": true, " +
            (routes.isEmpty() ? std::string() : "\"AdvertiseRoutes\": " + routes.toStdString() + ", ") +
            "\"Config\": {\"LoginName\": \"a@example.com\", \"Later\": {\"Z\": 1.50}}, "
            "\"FutureKey\": [1.50, \"x\", null]}";
        startWithExitNode(prefs);
        const bool offered = routes.contains("0.0.0.0/0") && routes.contains("::/0");
        const TrayMenuItemPtr offer = find(*item("exit_node")->submenu, "exit_node_offer");
        QCOMPARE(*offer->checked, offered);
        // While it is offered, no other device can be chosen.
        QCOMPARE(find(*item("exit_node")->submenu, "k4")->disabled, offered);
        rig->core.startPrefsCode = code;
        rig->tray.click(offer);
        QCOMPARE(rig->notifications.titles(), messages);
        if (sentRoutes.isEmpty()) {
            QVERIFY(rig->core.startPrefsTexts.isEmpty());
            return;
        }
        json changes{{"AdvertiseRoutes", json::parse(sentRoutes.toStdString())}};
        if (!offered) { // offering, this device uses no exit node
            changes["ExitNodeID"] = "";
            changes["ExitNodeIP"] = "";
        }
        checkSentOnly(prefs, changes);
        // The routes as written: the ones kept are the held text's.
        const std::string& text = rig->core.startPrefsTexts[0];
        QVERIFY(text.find("\"AdvertiseRoutes\": " + sentRoutes.toStdString()) != std::string::npos ||
                text.find("\"AdvertiseRoutes\":" + sentRoutes.toStdString()) != std::string::npos);
        if (code != 0)
            QCOMPARE(writePrefsDocument(*controller->prefs()), writePrefsDocument(readPrefsDocument(prefs)));
    }

    // 断开连接 pauses a running engine and 连接 resumes a stopped one: WantRunning alone changes.
    void pauseAndResume_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("wantRunning"); // as sent
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("pause") << "Running" << 0 << "断开连接" << false << QStringList{"已断开连接"};
        QTest::newRow("resume") << "Stopped" << 0 << "连接" << true << QStringList{"已连接"};
        QTest::newRow("pause refused")
            << "Running" << 4 << "断开连接" << false << QStringList{"断开连接失败"};
        QTest::newRow("resume refused") << "Stopped" << 4 << "连接" << true << QStringList{"连接失败"};
    }
    void pauseAndResume() {
        QFETCH(QString, state);
        QFETCH(int, code);
        QFETCH(QString, label);
        QFETCH(bool, wantRunning);
        QFETCH(QStringList, messages);
        const std::string prefs =
            "{\"ControlURL\": \"https://c.example\", \"WantRunning\": " +
            std::string(state == "Running" ? "true" : "false") +
            ", \"Config\": {\"LoginName\": \"a@example.com\", \"Later\": {\"Z\": 1.50}}, "
            "\"FutureKey\": [1.50, \"x\", null]}";
        rig->core.prefsReply = {prefs, 0};
        rig->core.statusReply = {
            json{{"BackendState", state.toStdString()}, {"TailscaleIPs", {"100.64.0.1"}}}.dump(), 0};
        start();
        QCOMPARE(item("pause")->label, label);
        QVERIFY(!item("pause")->disabled);
        rig->core.startPrefsCode = code;
        click("pause");
        QCOMPARE(rig->notifications.titles(), messages);
        checkSentOnly(prefs, json{{"WantRunning", wantRunning}});
        if (code != 0)
            QCOMPARE(writePrefsDocument(*controller->prefs()), writePrefsDocument(readPrefsDocument(prefs)));
        // Logged out, or the engine neither running nor stopped: nothing to pause.
        rig->core.statusReply = {R"({"BackendState": "NeedsLogin"})", 0};
        controller->refresh();
        QVERIFY(item("pause")->disabled);
    }

    void launchAtLoginSwitch_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("enabled") << true << false << false << QStringList{"已启用开机启动"};
        QTest::newRow("answered false") << false << false << false << QStringList{"启用开机启动失败"};
        QTest::newRow("error") << true << true << false << QStringList();
        QTest::newRow("from a disk image")
            << true << false << true << QStringList{"请先将 Quorix 移到“应用程序”文件夹,再启用开机启动"};
    }
    void launchAtLoginSwitch() {
        QFETCH(bool, answer);
        QFETCH(bool, fail);
        QFETCH(bool, refuse);
        QFETCH(QStringList, messages);
        rig->core.prefsReply = {loggedInPrefs(), 0}; // 设置 is greyed unless the device runs
        rig->core.statusReply = {running(), 0};
        start();
        rig->launchAtLogin.answer = answer;
        rig->launchAtLogin.fail = fail;
        rig->launchAtLogin.refuse = refuse;
        const int prefsCalls = rig->core.prefsCalls;
        click("startup");
        QCOMPARE(rig->notifications.titles(), messages);
        QCOMPARE(controller->launchAtLoginOn(), answer && !fail && !refuse);
        QCOMPARE(rig->core.prefsCalls, prefsCalls + 1); // refreshed in every case
    }

    void autoUpdateSwitch() {
        rig->settings->value = "on";
        rig->core.prefsReply = {loggedInPrefs(), 0};
        rig->core.statusReply = {running(), 0};
        start();
        click("auto_update");
        QCOMPARE(rig->settings->value, std::optional<QString>("off"));
        QCOMPARE(rig->notifications.titles(), QStringList{"已禁用自动更新"});
        QCOMPARE(item("auto_update")->label, QStringLiteral("自动更新(已禁用)"));
        // A switch that could not be saved says so, and stays as it was.
        rig->settings->fail = true;
        click("auto_update");
        QCOMPARE(rig->notifications.titles(), QStringList({"已禁用自动更新", "启用自动更新失败"}));
        QVERIFY(!controller->autoUpdateOn());
        QCOMPARE(item("auto_update")->label, QStringLiteral("自动更新(已禁用)"));
    }

    // A second start opens the menu where the client can; under a host that shows the menu
    // itself, a notification says that Quorix runs. No tray at all: told once.
    void secondStartAndNoTray() {
        start();
        controller->onSecondStart();
        QCOMPARE(rig->tray.popUps, 1);
        QVERIFY(rig->notifications.shown.isEmpty());
        rig->tray.menuOpens = false;
        controller->onSecondStart();
        QCOMPARE(rig->notifications.titles(), QStringList{"Quorix 已在运行,请点击系统托盘中的图标"});
        rig->tray.trayMissing();
        QCOMPARE(rig->notifications.titles().last(),
                 QStringLiteral("Quorix 正在运行,但没有系统托盘显示它的图标(GNOME 需要 AppIndicator 扩展)"));
    }

    void addressCopy() {
        rig->core.prefsReply = {loggedInPrefs(), 0};
        rig->core.statusReply = {running(json::object(), {"100.64.0.3"}), 0};
        start();
        click("ipaddress");
        QCOMPARE(rig->clipboard.text, QStringLiteral("100.64.0.3"));
        QCOMPARE(rig->notifications.titles(), QStringList{"IP 地址已经复制到剪贴板"});
        // A desktop that refuses the clipboard: never said to be copied, the address shown instead.
        rig->clipboard.refuses = true;
        click("ipaddress");
        QCOMPARE(rig->notifications.titles().last(), QStringLiteral("无法复制到剪贴板,IP 地址是:"));
        QCOMPARE(rig->notifications.shown.last().body, QStringLiteral("100.64.0.3"));
    }

    // The devices view's second copy: the DNS name without its trailing dot, under the same rules.
    void dnsNameCopy() {
        json named = peer("nas", "100.64.0.2", true);
        named["DNSName"] = "nas.corp.example.net.";
        rig->core.prefsReply = {loggedInPrefs(), 0};
        rig->core.statusReply = {running(json{{"a", named}, {"b", peer("old", "100.64.0.3", false)}}), 0};
        start();
        DeviceListModel& devices = *controller->devices();
        devices.open();
        devices.copyDnsName(0);
        QCOMPARE(rig->clipboard.text, QStringLiteral("nas.corp.example.net"));
        QCOMPARE(rig->notifications.titles(), QStringList{"DNS 名称已经复制到剪贴板"});
        devices.copyDnsName(1);
        QCOMPARE(rig->notifications.titles().last(), QStringLiteral("这台设备没有 DNS 名称"));
        rig->clipboard.refuses = true;
        devices.copyDnsName(0);
        QCOMPARE(rig->notifications.titles().last(), QStringLiteral("无法复制到剪贴板,DNS 名称是:"));
        QCOMPARE(rig->notifications.shown.last().body, QStringLiteral("nas.corp.example.net"));
    }

    // What the controller shows of a key login's outcome (the flow's cases: LoginFlowsTest).
    void keyLogin_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("joined");
        QTest::newRow("accepted") << "qrx-auth-12345678" << 0 << true << true;
        QTest::newRow("wrong key") << "qrx-auth-wrong" << 2 << true << false;
        QTest::newRow("refused before the core")
            << "k, --login-server=https://evil.example" << 0 << false << false;
    }
    void keyLogin() {
        QFETCH(QString, key);
        QFETCH(int, code);
        QFETCH(bool, sent);
        QFETCH(bool, joined);
        start();
        rig->core.keyLoginCode = code;
        rig->window.visible = true;
        controller->setAuthKey(key);
        controller->startKeyLogin();
        QCOMPARE(rig->timers.sleeps, QList<std::chrono::milliseconds>{1000ms});
        QCOMPARE(controller->loginButtonLabel(), QStringLiteral("登录"));
        QCOMPARE(rig->core.keyLogins.size(), sent ? 1 : 0);
        if (sent)
            QCOMPARE(rig->core.keyLogins[0],
                     QStringList({"up", "--timeout=0s", "--accept-routes=false", "--accept-dns=false",
                                  "--login-server=" + controlUrl, "--auth-key=" + key, "--reset=true",
                                  "--force-reauth=true"}));
        QCOMPARE(rig->window.visible, !joined);
        QCOMPARE(controller->authKeyError(),
                 joined ? QString() : QStringLiteral("登录失败, 请检查您的密钥是否正确或者联系子网管理员!"));
        QCOMPARE(rig->notifications.titles().last(),
                 joined ? QStringLiteral("您已经成功加入新的网络!")
                        : QStringLiteral("请检查您的密钥是否正确或者联系子网管理员!"));
        for (const Notification& n : rig->notifications.shown)
            QVERIFY(!n.title.contains(key.trimmed()));
    }

    // The key is the one typed when the login started; a window closed during the pause cancels
    // the login with no core call.
    void duringTheKeyLoginPause_data() {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("the field is cleared and retyped") << false;
        QTest::newRow("the window is closed") << true;
    }
    void duringTheKeyLoginPause() {
        QFETCH(bool, closeWindow);
        start();
        rig->window.visible = true;
        controller->setAuthKey("qrx-auth-12345678");
        rig->timers.duringSleep = [&](std::chrono::milliseconds) {
            if (closeWindow)
                rig->window.closeRequested();
            else
                controller->setAuthKey("qrx-auth-other123");
        };
        controller->startKeyLogin();
        QCOMPARE(rig->core.keyLogins.size(), closeWindow ? 0 : 1);
        if (!closeWindow)
            QVERIFY(rig->core.keyLogins[0].contains("--auth-key=qrx-auth-12345678"));
        QCOMPARE(controller->loginButtonLabel(), QStringLiteral("登录"));
        QCOMPARE(rig->notifications.titles().size(), closeWindow ? 1 : 2);
        QVERIFY(!rig->window.visible);
    }

    // Only a preferences document the engine answered with code 0 is edited and sent back, and
    // only while no later read failed: after a failed read (a code, a document that cannot be
    // read) the switches are greyed and send nothing, since the held document may be older than
    // the engine's; the next good read makes them usable again, with that document.
    void prefsAreSentBackOnlyAsLastRead_data() {
        QTest::addColumn<bool>("usableFirst");
        QTest::addColumn<QString>("failure"); // of the second read
        QTest::newRow("usable, then a code") << true << "code";
        QTest::newRow("usable, then unreadable") << true << "unreadable";
        QTest::newRow("never usable") << false << "code";
    }
    void prefsAreSentBackOnlyAsLastRead() {
        QFETCH(bool, usableFirst);
        QFETCH(QString, failure);
        const auto usable = [](const char* control) {
            return json{{"ControlURL", control},
                        {"RouteAll", false},
                        {"CorpDNS", true},
                        {"WantRunning", true},
                        {"Config", {{"LoginName", "a@example.com"}}}}
                .dump();
        };
        const std::string unusable = json{{"RouteAll", true}, {"CorpDNS", false}}.dump();
        rig->core.prefsReply = {usableFirst ? usable("https://c.example") : unusable, usableFirst ? 0 : 7};
        rig->core.statusReply = {running(), 0};
        start();
        QCOMPARE(item("dns")->disabled, !usableFirst);
        rig->core.prefsReply = failure == "code" ? CoreReply{unusable, 7} : CoreReply{"{\"CorpDNS\": 5}", 0};
        controller->refresh();
        for (const char* key : {"dns", "route", "exit_node"})
            QVERIFY2(item(key)->disabled, key);
        click("dns");
        click("route");
        rig->tray.click(find(*item("exit_node")->submenu, "exit_node_lan")); // a host that kept it open
        QVERIFY(rig->core.startPrefsTexts.isEmpty());
        QVERIFY(!controller->prefs());

        rig->core.prefsReply = {usable("https://d.example"), 0};
        controller->refresh();
        QVERIFY(!item("dns")->disabled);
        click("dns");
        QCOMPARE(rig->core.startPrefsTexts.size(), 1);
        const json sent = json::parse(rig->core.startPrefsTexts[0]);
        QVERIFY(sent["ControlURL"] == json("https://d.example"));
        QVERIFY(sent["CorpDNS"] == json(false));
    }

    // A greyed submenu greys what is under it: a click there (from a host that kept the submenu
    // open, or any caller) does nothing, whatever the entry itself says.
    void entriesUnderAGreyedSubmenu() {
        rig->core.prefsReply = {loggedInPrefs(true), 0};
        rig->core.statusReply = {json{{"BackendState", "Stopped"}}.dump(), 0};
        start();
        const TrayMenuItemPtr lan = find(*item("exit_node")->submenu, "exit_node_lan");
        QVERIFY(item("exit_node")->disabled);
        QVERIFY(!lan->disabled);
        rig->tray.click(lan);
        // Logged out: 设置 is greyed, its DNS switch with it.
        rig->core.prefsReply = {json{{"CorpDNS", true}}.dump(), 0};
        controller->refresh();
        QVERIFY(item("setup")->disabled);
        QVERIFY(!item("dns")->disabled);
        click("dns");
        QVERIFY(rig->core.startPrefsTexts.isEmpty());
        QVERIFY(rig->notifications.titles().isEmpty());
    }

    // One key login at a time: a second press while one runs (a screen reader reaches a disabled
    // button) sends nothing and says nothing.
    void oneKeyLoginAtATime() {
        start();
        rig->window.visible = true;
        controller->setAuthKey("qrx-auth-12345678");
        QSignalSpy busy(controller.get(), &TrayController::loggingInChanged);
        rig->timers.duringSleep = [&](std::chrono::milliseconds) {
            QVERIFY(controller->loggingIn());
            QCOMPARE(controller->loginButtonLabel(), QStringLiteral("正在登录..."));
            controller->startKeyLogin();
        };
        controller->startKeyLogin();
        QCOMPARE(rig->core.keyLogins.size(), 1);
        QCOMPARE(rig->notifications.titles(),
                 QStringList({"正在连接注册中心,请稍等...", "您已经成功加入新的网络!"}));
        QVERIFY(!controller->loggingIn());
        QCOMPARE(busy.count(), 2);
    }

    // A web-login wait ends when the device joined by another flow or the user left; a wait that
    // ends never changes the view of a window the user has open.
    void webLoginWaitEnds_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("polls");
        QTest::newRow("a key login joined") << "key" << 2;
        QTest::newRow("the user left") << "leave" << 2;
        QTest::newRow("nothing: 200 polls") << "" << 200;
    }
    void webLoginWaitEnds() {
        QFETCH(QString, meanwhile);
        QFETCH(int, polls);
        rig->core.statusReply = {"{\"BackendState\": \"NeedsLogin\"}", 0};
        start();
        rig->core.webReplies = {{"https://login.example.net/a", 0}};
        rig->timers.duringSleep = [&](std::chrono::milliseconds) {
            if (rig->timers.sleeps.count(3000ms) != 2)
                return;
            // The user opens the key view and types a key meanwhile.
            controller->openView("authkey");
            controller->setAuthKey("qrx-auth-typing");
            if (meanwhile == "key") {
                controller->login().keyLogin(QStringLiteral("qrx-auth-12345678"));
                controller->openView("authkey"); // and opens the view again
            } else if (meanwhile == "leave") {
                controller->leaveNetwork();
                controller->openView("authkey");
            }
        };
        click("login");
        QCOMPARE(int(rig->timers.sleeps.count(3000ms)), polls);
        QCOMPARE(controller->viewKey(), QStringLiteral("authkey"));
        QVERIFY(rig->window.visible);
        if (meanwhile.isEmpty()) {
            QCOMPARE(controller->authKey(), QStringLiteral("qrx-auth-typing"));
            QCOMPARE(rig->tray.toolTip, QStringLiteral("Quorix: 未连接"));
        }
        QVERIFY(!rig->notifications.titles().contains("登录成功"));
    }

    // The devices view stays open when a login flow finds the device running; when the device
    // no longer runs the view says so instead of listing nobody.
    void devicesViewAcrossALogin() {
        const json device{{"HostName", "a"}, {"TailscaleIPs", {"100.64.0.2"}}, {"Online", true}};
        rig->core.statusReply = {"{\"BackendState\": \"NeedsLogin\"}", 0};
        start();
        controller->openView("devices");
        QVERIFY(!controller->devices()->connected());
        rig->core.webReplies = {{"https://login.example.net/a", 0}};
        rig->core.statusReply = {running(json{{"a", device}}), 0};
        click("login");
        QCOMPARE(controller->viewKey(), QStringLiteral("devices"));
        QVERIFY(controller->devices()->connected());
        QCOMPARE(controller->devices()->rowCount(), 1);
        QCOMPARE(rig->notifications.titles().last(), QStringLiteral("登录成功"));
        // Running with no other device: connected, and nobody to list.
        rig->core.statusReply = {R"({"BackendState": "Running", "TailscaleIPs": ["100.64.0.1"]})", 0};
        controller->refresh();
        QVERIFY(controller->devices()->connected());
        QCOMPARE(controller->devices()->rowCount(), 0);
    }

    // The devices view never reads positions in a document that was replaced: a login flow that
    // stores a new status and then waits shows it at once, not at its next refresh.
    void devicesViewFollowsEachStoredStatus() {
        const json device{{"HostName", "a"}, {"TailscaleIPs", {"100.64.0.2"}}, {"Online", true}};
        rig->core.statusReply = {running(json{{"a", device}, {"b", device}}), 0};
        start();
        controller->openView("devices");
        QCOMPARE(controller->viewKey(), QStringLiteral("devices"));
        QCOMPARE(controller->devices()->rowCount(), 2);
        rig->core.webReplies = {{"https://login.example.net/a", 0}};
        rig->core.statusReply = {json{{"BackendState", "Starting"}, {"Peer", {{"a", device}}}}.dump(), 0};
        QList<int> rowsWhileWaiting;
        rig->timers.duringSleep = [&](std::chrono::milliseconds) {
            rowsWhileWaiting << controller->devices()->rowCount();
        };
        click("login");
        QVERIFY(rowsWhileWaiting.size() > 2);
        QCOMPARE(rowsWhileWaiting[0], 2); // before the first poll
        QCOMPARE(rowsWhileWaiting[1], 0); // the device no longer runs
    }

    void leaveNetwork() {
        rig->core.prefsReply = {loggedInPrefs(), 0};
        rig->core.statusReply = {running(), 0};
        start();
        controller->leaveNetwork();
        QCOMPARE(rig->core.logouts, 1);
        QCOMPARE(rig->notifications.titles(), QStringList{"退出网络成功"});
        QVERIFY(item("quit")->disabled && item("ipaddress")->disabled && !item("registry")->disabled);
        QCOMPARE(rig->tray.icon, QStringLiteral("images/tray_icon_red.png"));
        QCOMPARE(rig->tray.toolTip, QStringLiteral("Quorix: 未连接"));
        QCOMPARE(controller->viewKey(), QStringLiteral("disconnected"));
    }

    // Without the views library no window comes: leaving the application needs none, the other
    // views say that they cannot be opened.
    void withoutTheWindow_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("exits");
        QTest::newRow("退出") << "exit" << true;
        QTest::newRow("关于") << "about" << false;
        QTest::newRow("密钥登录") << "authkey" << false;
        QTest::newRow("退出网络") << "quit" << false;
    }
    void withoutTheWindow() {
        QFETCH(QString, key);
        QFETCH(bool, exits);
        // 密钥登录 is offered while logged out, 退出网络 while logged in.
        if (key != QLatin1String("authkey"))
            rig->core.prefsReply = {loggedInPrefs(), 0};
        start();
        rig->window.unavailable = true;
        click(key);
        QCOMPARE(rig->exit.statuses, exits ? QList<int>{0} : QList<int>());
        QCOMPARE(rig->tray.removed, exits);
        QCOMPARE(rig->notifications.titles(),
                 exits ? QStringList() : QStringList{"无法打开窗口,请重新安装 Quorix"});
    }

    // A second press while an elevated run goes on (a host's double click, or many) starts no
    // second consent dialog and no second run; once it ended, a press works again.
    void oneElevatedRunAtATime_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("restart") << "restart";
        QTest::newRow("install") << "install";
    }
    void oneElevatedRunAtATime() {
        QFETCH(QString, key);
        rig->runner.handler = [](const ProcessSpec& s) {
            return s.program == "pgrep" ? CommandResult{0, "1 quorixd\n", {}} : CommandResult{};
        };
        start(key == "restart");
        int nested = 0;
        rig->elevation.handler = [&](const FakeElevation::Run&) {
            if (nested++ == 0)
                for (int i = 0; i < 3; ++i)
                    click(key);
            return CommandResult{};
        };
        click(key);
        QCOMPARE(rig->elevation.consentAsked, 1);
        QCOMPARE(rig->elevation.runs.size(), 1);
        if (key == "restart") { // an installed service leaves the install menu
            click(key);
            QCOMPARE(rig->elevation.runs.size(), 2);
        }
    }

    void installWhoseElevationCannotStart() {
        start(false);
        rig->elevation.handler = [](const FakeElevation::Run&) -> CommandResult {
            throw CommandError("pkexec cannot be started");
        };
        click("install");
        QCOMPARE(rig->notifications.titles(), QStringList{"服务安装失败,请重试"});
        QVERIFY(rig->exit.statuses.isEmpty());
        QCOMPARE(rig->tray.menu.size(), size_t(3)); // still the install-only menu
    }

    void exitApp() {
        start();
        controller->exitApp();
        QVERIFY(rig->tray.removed);
        QCOMPARE(rig->exit.statuses, QList<int>{0});
        QVERIFY(!rig->tray.iconPressed && !rig->window.closeRequested);
        QCOMPARE(rig->core.logouts, 0);
    }

    // The confirmation's confirm does what the view shown asks, and nothing in another view.
    void confirmAsTheViewAsks_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("logouts");
        QTest::addColumn<QList<int>>("exits");
        QTest::newRow("quit the client") << "exit" << 0 << QList<int>{0};
        QTest::newRow("leave the network") << "quit" << 1 << QList<int>{};
        QTest::newRow("another view") << "about" << 0 << QList<int>{};
    }
    void confirmAsTheViewAsks() {
        QFETCH(QString, view);
        QFETCH(int, logouts);
        QFETCH(QList<int>, exits);
        rig->core.prefsReply = {loggedInPrefs(), 0};
        rig->core.statusReply = {running(), 0};
        start();
        QVERIFY(offeredToQml().contains(view));
        controller->openView(view);
        QTRY_COMPARE(controller->viewKey(), view);
        controller->confirm();
        QCOMPARE(rig->core.logouts, logouts);
        QCOMPARE(rig->exit.statuses, exits);
    }

    void desktopVersion_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.0.15") << "1.0.15"
                                << "1.0.1.5";
        QTest::newRow("2.3.4") << "2.3.4"
                               << "2.3.4";
        QTest::newRow("1.0") << "1.0"
                             << "1.0";
    }
    void desktopVersion() {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        rig->appInfo.info.version = version;
        start();
        QCOMPARE(controller->desktopVersion(), shown);
    }

    void loginArgsAndPropertiesNotifyOnChange() {
        start();
        QCOMPARE(controller->login().loginArgs().last(), "--login-server=" + controlUrl);
        QSignalSpy spy(controller.get(), &TrayController::authKeyChanged);
        controller->setAuthKey("a");
        controller->setAuthKey("a");
        QCOMPARE(spy.count(), 1);
        QVERIFY(rig->window.preventClose);
        rig->window.closeRequested();
        QCOMPARE(controller->authKey(), QString());
    }
};

QTEST_GUILESS_MAIN(TrayControllerTest)
#include "TrayControllerTest.moc"
