// The tray menu as documents make it: tables of engine documents in, menus, icon and tooltip out.

#include "tray/TrayMenuModel.h"
#include "tray/DeviceText.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;
using Entry = TrayMenuModel::Entry;

// Lets a TrayIcon be held in a QVariant, which is how Qt Test stores the icon column of
// refresh_data() and hands it back to QFETCH.
Q_DECLARE_METATYPE(TrayIcon)

namespace {

// One device of the status document's Peer map. The default CurAddr makes an online device count
// as directly connected, so tests for relayed or idle devices pass an empty one.
json peer(const char* host, const char* ip, bool online, const char* curAddr = "192.0.2.7:41641") {
    json p{{"HostName", host}, {"OS", "linux"}, {"Online", online}, {"CurAddr", curAddr}};
    // A null ip leaves the field out altogether, which is a different input from an empty list.
    // The braces make a JSON array of one address.
    if (ip)
        p["TailscaleIPs"] = {ip};
    return p;
}

// Status document of an engine that runs. Passing nullptr as ips becomes a JSON null and drops
// TailscaleIPs from the document, while json::array() keeps the field with nothing in it;
// refresh_data() has a row for both.
QByteArray running(json peers = json::object(), json ips = {"100.64.0.1"}) {
    json s{{"BackendState", "Running"}, {"Peer", peers}};
    if (!ips.is_null())
        s["TailscaleIPs"] = ips;
    return QByteArray::fromStdString(s.dump());
}

// Prefs of a logged-in user: Config with a LoginName is what makes them so. The tables further
// down parse this text and add to it or replace its Config, so changing a value here changes the
// starting point of many rows.
const QByteArray loggedIn =
    R"({"RouteAll": false, "CorpDNS": true, "Config": {"LoginName": "a@example.com"}})";

// The device entries of the devices submenu, after its first entry (查找设备...) and separator.
TrayMenu deviceEntriesOf(const TrayMenuModel& model) {
    // Needs the full menu: entry() gives null for an entry that the built menu lacks, and the
    // result is dereferenced unchecked.
    const TrayMenu& all = *model.entry(Entry::Devices)->submenu;
    // When the two fixed entries are not in front, an empty list is returned instead of a wrong
    // slice. A test that expects no devices must therefore check the submenu's size as well, as
    // peerWithoutAddressGetsNoEntry() does.
    if (all.size() < 2 || all[0]->label != QStringLiteral("查找设备...") ||
        all[1]->type != TrayMenuItem::Type::Separator)
        return {};
    // Copies the pointers, not the items, so the result can be compared with a later call to see
    // whether an item was kept or replaced.
    return TrayMenu(all.begin() + 2, all.end());
}

// Separators have an empty label and show up as "" in the result, so the expected lists also fix
// where the separators stand.
QStringList labels(const TrayMenu& menu) {
    QStringList out;
    for (const auto& i : menu)
        out << i->label;
    return out;
}

// The keys of the entries that are greyed out, among those a refresh changes.
QString disabledKeys(const TrayMenuModel& model) {
    QStringList off;
    // The order of this table is the order of the words in the joined string, and the expected
    // strings in the tests follow it. Needs the full menu, since a null entry would be
    // dereferenced. Entries outside the table, such as Restart and Pause, have to be checked on
    // their own.
    for (const auto& [entry, key] : {std::pair{Entry::Account, "account"},
                                     {Entry::Address, "ipaddress"},
                                     {Entry::Login, "registry"},
                                     {Entry::LeaveNetwork, "quit"},
                                     {Entry::Settings, "setup"},
                                     {Entry::Devices, "machines"},
                                     {Entry::ExitNode, "exit_node"}})
        if (model.entry(entry)->disabled)
            off << key;
    return off.join(' ');
}

// A device that offers itself as an exit node. The id is what the prefs name in ExitNodeID and
// what a click hands on; an empty one makes the device visible but not selectable.
json exitPeer(const char* host, const char* ip, bool online, const char* id) {
    json p = peer(host, ip, online);
    p["ID"] = id;
    p["ExitNodeOption"] = true;
    return p;
}

// Exit nodes of every kind: online and offline, one without an ID, and a device that cannot serve.
json exitPeers() {
    // The names are deliberately out of order and ordered_json keeps the insertion order, so the
    // sorting in the menu shows: m-exit, no-id and z-exit come first as online devices by name,
    // then the offline a-exit. The plain device has no ExitNodeOption and must not be listed.
    return json{{"k1", exitPeer("z-exit", "100.64.0.2", true, "n1")},
                {"k2", peer("plain", "100.64.0.6", true)},
                {"k3", exitPeer("a-exit", "100.64.0.3", false, "n3")},
                {"k4", exitPeer("m-exit", "100.64.0.4", true, "n4")},
                {"k5", exitPeer("no-id", "100.64.0.5", true, "")}};
}

// An entry as the tests read it: "* " before a checked one, " -" after a greyed-out one, "|" for
// a separator.
QStringList shown(const TrayMenu& menu) {
    QStringList out;
    for (const auto& i : menu)
        out << (i->type == TrayMenuItem::Type::Separator
                    ? QStringLiteral("|")
                    : (i->checked.value_or(false) ? "* " : "") + i->label + (i->disabled ? " -" : ""));
    return out;
}

// What a refresh does with what the core answered: prefs (empty: none with code 0) and the
// status (empty: none with code 0).
void show(TrayMenuModel& model, const QByteArray& prefs, const QByteArray& status) {
    // Restart is enabled before anything is looked at, so it is usable even when neither document
    // was answered. Without prefs showPrefs() is not called at all, which leaves the entries that
    // depend on them as they were; a missing status is passed on as a null pointer instead.
    model.enableRestart();
    if (!prefs.isEmpty())
        model.showPrefs(readPrefsDocument(prefs.toStdString()));
    // Declared outside the if because showStatus() gets a pointer into it, which must stay valid
    // for the whole call.
    std::optional<StatusDocument> doc;
    if (!status.isEmpty())
        doc = readStatusDocument(status.toStdString());
    model.showStatus(doc ? &*doc : nullptr);
}

} // namespace

// Qt Test runs the private slots, and calls a slot named like a test plus _data first to fill the
// table for that test, which then runs once per row. The class has no members: a test that needs a
// model builds its own, so neither tests nor rows can influence one another.
class TrayMenuModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The menu before the first refresh: placeholder texts, the starting icon, and the entries
    // that need an answer from the engine greyed out.
    void fullMenuAsBuilt() {
        TrayMenuModel model;
        model.buildFull({.dns = true, .routes = false, .launchAtLogin = true});
        QCOMPARE(
            labels(model.menu()),
            QStringList({"断开连接", "设备离线", "无有效地址", "", "登录网络", "退出网络", "重启服务(管理员)",
                         "", "我的设备", "出口节点", "", "设置", "", "用户中心", "关于", "", "退出"}));
        // The switches have neutral labels here. The state is added to the text, as in 高级DNS(已启用),
        // only when it is shown later; see switchesShowTheirState().
        QCOMPARE(labels(*model.entry(Entry::Settings)->submenu),
                 QStringList({"高级DNS", "启用路由", "", "设置开机启动", "自动更新版本"}));
        QCOMPARE(labels(*model.entry(Entry::Login)->submenu), QStringList({"网页登录", "", "密钥登录"}));
        // The check marks come straight from the options given to buildFull(), before any prefs
        // are read. Comparing with an optional also proves that the entry has a check state at
        // all.
        QCOMPARE(model.entry(Entry::Dns)->checked, std::optional<bool>(true));
        QCOMPARE(model.entry(Entry::Routes)->checked, std::optional<bool>(false));
        QCOMPARE(model.entry(Entry::LaunchAtLogin)->checked, std::optional<bool>(true));
        QCOMPARE(disabledKeys(model), QStringLiteral("account ipaddress registry quit machines exit_node"));
        // An entry that the current menu does not have is looked up as null, not as a hidden or
        // greyed-out item.
        QCOMPARE(model.entry(Entry::Install), nullptr);
        QCOMPARE(model.icon(), TrayIcon::Starting);
    }

    void installOnlyMenu() {
        TrayMenuModel model;
        model.buildFull({});
        // Built on top of a full menu on purpose: the lookups of the earlier menu must be gone
        // too, or entry() would still hand out items that are no longer shown.
        model.buildInstallOnly();
        QCOMPARE(labels(model.menu()), QStringList({"安装服务(管理员)", "", "退出"}));
        QVERIFY(model.entry(Entry::Install) && model.entry(Entry::Quit));
        for (Entry gone : {Entry::Account, Entry::Address, Entry::Devices, Entry::Settings, Entry::Restart})
            QCOMPARE(model.entry(gone), nullptr);
        QVERIFY(!model.isFull());
    }

    void everyItemHasItsOwnId() {
        TrayMenuModel model;
        QSet<int> ids;
        int items = 0;
        // A std::function, because the lambda has to call itself for the submenus.
        const std::function<void(const TrayMenu&)> collect = [&](const TrayMenu& menu) {
            for (const auto& i : menu) {
                ids.insert(i->id);
                ++items;
                if (i->submenu)
                    collect(*i->submenu);
            }
        };
        model.buildFull({});
        collect(model.menu());
        model.buildFull({}); // built again: new ids
        collect(model.menu());
        // Both builds went into the same set. An id used twice, within one menu or again after a
        // rebuild, is stored once but counted twice, so the set would be smaller than the count.
        QCOMPARE(ids.size(), items);
    }

    // Which document decides what: the status gives the address, icon and tooltip, the prefs give
    // login and leave, and the account line needs both. The rows leave out one or the other to
    // keep these apart.
    void refresh_data() {
        QTest::addColumn<QByteArray>("prefs");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QStringList>("top"); // account, ipaddress labels
        QTest::addColumn<QString>("disabled");
        QTest::addColumn<TrayIcon>("icon");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("address"); // what the address entry copies
        // Login is greyed out because the user is logged in already, and the devices entry because
        // the Peer map is empty. The exit node entry stays usable without devices, as it also
        // holds the two switches.
        QTest::newRow("running") << loggedIn << running() << QStringList{"设备在线", "100.64.0.1"}
                                 << "registry machines" << TrayIcon::Connected << "Quorix: Running"
                                 << "100.64.0.1";
        // Connected but with nothing to copy: the address entry shows its placeholder and is
        // greyed out, while icon and tooltip still follow the state. The next row expects the same
        // from an empty list as from an absent one.
        QTest::newRow("running without addresses")
            << loggedIn << running(json::object(), nullptr) << QStringList{"设备在线", "无有效地址"}
            << "ipaddress registry machines" << TrayIcon::Connected << "Quorix: Running"
            << "";
        QTest::newRow("running, empty address list")
            << loggedIn << running(json::object(), json::array()) << QStringList{"设备在线", "无有效地址"}
            << "ipaddress registry machines" << TrayIcon::Connected << "Quorix: Running"
            << "";
        // Nothing to copy while not in a network: the entry is greyed out with its hint.
        QTest::newRow("needs login") << loggedIn << QByteArray(R"({"BackendState": "NeedsLogin"})")
                                     << QStringList{"设备离线(需要登录)", "IP 地址(需要登录)"}
                                     << "ipaddress registry setup machines exit_node"
                                     << TrayIcon::Disconnected << "Quorix: 需要加入网络"
                                     << "";
        // The state is compared exactly: "running" is not "Running" and is handled like any state
        // outside a network.
        QTest::newRow("state differs in case") << loggedIn << QByteArray(R"({"BackendState": "running"})")
                                               << QStringList{"设备离线(需要登录)", "IP 地址(需要登录)"}
                                               << "ipaddress registry setup machines exit_node"
                                               << TrayIcon::Disconnected << "Quorix: 需要加入网络"
                                               << "";
        // A status that did not come gives the same menu as NeedsLogin, so the model never keeps
        // showing an earlier connection.
        QTest::newRow("no status answered")
            << loggedIn << QByteArray() << QStringList{"设备离线(需要登录)", "IP 地址(需要登录)"}
            << "ipaddress registry setup machines exit_node" << TrayIcon::Disconnected
            << "Quorix: 需要加入网络"
            << "";
        // Without a Config there is no login, so the account line asks for one and the login entry
        // becomes usable. The engine still runs, so the address, icon and tooltip show it as
        // connected.
        QTest::newRow("prefs without Config")
            << QByteArray(R"({"CorpDNS": true})") << running()
            << QStringList{"设备离线(需要登录)", "100.64.0.1"} << "account quit setup machines exit_node"
            << TrayIcon::Connected << "Quorix: Running"
            << "100.64.0.1";
        // Only the status was shown here, so the account label and the greyed-out account, login,
        // leave and exit node entries are still those of buildFull(). Compared with the fresh
        // menu, just the address entry has become usable.
        QTest::newRow("no prefs answered")
            << QByteArray() << running() << QStringList{"设备离线", "100.64.0.1"}
            << "account registry quit machines exit_node" << TrayIcon::Connected << "Quorix: Running"
            << "100.64.0.1";
    }
    void refresh() {
        QFETCH(QByteArray, prefs);
        QFETCH(QByteArray, status);
        QFETCH(QStringList, top);
        QFETCH(QString, disabled);
        QFETCH(TrayIcon, icon);
        QFETCH(QString, toolTip);
        QFETCH(QString, address);
        TrayMenuModel model;
        model.buildFull({});
        show(model, prefs, status);
        QCOMPARE(QStringList({model.entry(Entry::Account)->label, model.entry(Entry::Address)->label}), top);
        QCOMPARE(disabledKeys(model), disabled);
        QCOMPARE(model.icon(), icon);
        QCOMPARE(model.toolTip(), toolTip);
        QCOMPARE(model.address(), address);
        // Checked for every row, because restarting the service must be possible whatever the
        // engine did or did not answer.
        QVERIFY(!model.entry(Entry::Restart)->disabled);
    }

    void switchesShowTheirState_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("on") << true
                            << QStringList{"高级DNS(已启用)", "子网路由(已启用)", "", "开机启动(已启用)",
                                           "自动更新(已启用)"};
        QTest::newRow("off") << false
                             << QStringList{"高级DNS(已禁用)", "子网路由(已禁用)", "", "开机启动(已禁用)",
                                            "自动更新(已禁用)"};
    }
    void switchesShowTheirState() {
        QFETCH(bool, on);
        QFETCH(QStringList, labels);
        TrayMenuModel model;
        // Starts from the opposite state, so a switch that is not updated keeps the wrong check
        // mark and fails the test.
        model.buildFull({.dns = !on, .routes = !on, .launchAtLogin = !on});
        // The prefs document carries DNS and routes only. Launch at login and automatic updates
        // are not in it and are set by calls of their own.
        model.showPrefs(readPrefsDocument(json{{"CorpDNS", on}, {"RouteAll", on}}.dump()));
        model.showLaunchAtLogin(on);
        model.showAutoUpdate(on);
        // The leading :: is needed: the fetched column is also called labels and hides the
        // function of that name in this scope.
        QCOMPARE(::labels(*model.entry(Entry::Settings)->submenu), labels);
        for (Entry e : {Entry::Dns, Entry::Routes, Entry::LaunchAtLogin, Entry::AutoUpdate})
            QCOMPARE(model.entry(e)->checked, std::optional<bool>(on));
    }

    // A device's label is built as name [address] (system) [connection]. The rows vary one part
    // after the other, and the test itself wraps each device into a status document.
    void deviceEntries_data() {
        QTest::addColumn<QByteArray>("peer");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("online");
        QTest::newRow("online, direct") << QByteArray::fromStdString(peer("nas", "100.64.0.2", true).dump())
                                        << "nas [100.64.0.2] (linux) [直连]" << true;
        QTest::newRow("offline") << QByteArray::fromStdString(peer("nas", "100.64.0.2", false).dump())
                                 << "nas [100.64.0.2] (linux) [离线]" << false;
        json apiOnly = peer("pi", nullptr, true, "");
        apiOnly["TailscaleIPs"] = json::array();
        apiOnly["PeerAPIURL"] = {"http://100.64.0.9:45012"};
        apiOnly["RxBytes"] = 10;
        QTest::newRow("address from PeerAPIURL, relayed")
            << QByteArray::fromStdString(apiOnly.dump()) << "pi [100.64.0.9] (linux) [中继]" << true;
        // The brackets that a URL puts around an IPv6 host must go, or the label would show them
        // twice. The & stays as it is, a missing OS reads (null), and no RxBytes with an empty
        // CurAddr means idle.
        json v6 = peer("büro & my_host", nullptr, true, "");
        v6["PeerAPIURL"] = {"http://[fd7a:115c:a1e0::9]:45012"};
        v6.erase("OS");
        QTest::newRow("IPv6 PeerAPIURL, no OS, idle")
            << QByteArray::fromStdString(v6.dump()) << "büro & my_host [fd7a:115c:a1e0::9] (null) [空闲]"
            << true;
        // Names and systems cannot turn the text after them around: the direction controls go,
        // right-to-left text is isolated (FSI … PDI).
        QTest::newRow("an override that would show a fake address first")
            << QByteArray::fromStdString(peer("kitchen\u202e]9.0.46.001[", "100.64.0.2", true).dump())
            << "kitchen]9.0.46.001[ [100.64.0.2] (linux) [直连]" << true;
        json controls = peer("a\u202ab\u202bc\u202cd\u202de\u2066f\u2067g\u2068h\u2069i\u200ej\u200fk\u061cl",
                             "100.64.0.2", true);
        controls["OS"] = "li\u202enux";
        QTest::newRow("every direction control") << QByteArray::fromStdString(controls.dump())
                                                 << "abcdefghijkl [100.64.0.2] (linux) [直连]" << true;
        // Name and system are isolated one by one, so the address between them stays outside the
        // isolates and keeps its place. The Latin texts of the other rows get no isolates.
        json hebrew = peer("\u05e9\u05dc\u05d5\u05dd 2", "100.64.0.2", true);
        hebrew["OS"] = "\u0644\u064a\u0646\u0643\u0633";
        QTest::newRow("right-to-left name and system")
            << QByteArray::fromStdString(hebrew.dump())
            << QString::fromUtf8("\u2068\u05e9\u05dc\u05d5\u05dd 2\u2069 [100.64.0.2] "
                                 "(\u2068\u0644\u064a\u0646\u0643\u0633\u2069) [直连]")
            << true;
    }
    void deviceEntries() {
        QFETCH(QByteArray, peer);
        QFETCH(QString, label);
        QFETCH(bool, online);
        QString copied;
        TrayMenuModel model({.copyAddress = [&](const QString& a) { copied = a; }});
        model.buildFull({});
        // The key of the Peer map becomes the key of the entry, by which later refreshes find it
        // again.
        show(model, loggedIn, running(json{{"nodekey:a", json::parse(peer.toStdString())}}));
        const TrayMenu devices = deviceEntriesOf(model);
        QCOMPARE(devices.size(), size_t(1));
        QCOMPARE(devices[0]->label, label);
        QCOMPARE(devices[0]->toolTip, label);
        QCOMPARE(devices[0]->key, QStringLiteral("nodekey:a"));
        QCOMPARE(*devices[0]->checked, online);
        QCOMPARE(devices[0]->disabled, !online);
        // The offline row runs through here too: a single device that is offline still keeps the
        // submenu usable, although its own entry is greyed out.
        QVERIFY(!model.entry(Entry::Devices)->disabled);
        // Calls the action directly, past the greyed-out state, so the offline row also has to
        // copy its address.
        devices[0]->clickAction(*devices[0]);
        QCOMPARE(copied, label.section(" [", 1, 1).section(']', 0, 0));
    }

    void peerWithoutAddressGetsNoEntry() {
        TrayMenuModel model;
        model.buildFull({});
        show(model, loggedIn, running(json{{"k", peer("x", nullptr, true)}}));
        // Counts the whole submenu, because deviceEntriesOf() also returns an empty list when the
        // two fixed entries are missing.
        QCOMPARE(model.entry(Entry::Devices)->submenu->size(), size_t(2));
        QVERIFY(deviceEntriesOf(model).empty());
        QVERIFY(model.entry(Entry::Devices)->disabled);
    }

    // Entries are replaced by key at their place; a device that leaves keeps its entry until the
    // menu is built again.
    void devicesAcrossRefreshes() {
        TrayMenuModel model;
        model.buildFull({});
        show(model, loggedIn,
             running(json{{"a", peer("a", "100.64.0.2", true)}, {"b", peer("b", "100.64.0.3", true)}}));
        // Holds on to the item itself, to see after the next refresh whether it was updated in
        // place.
        const TrayMenuItemPtr b = deviceEntriesOf(model)[1];
        show(model, loggedIn,
             running(json{{"b", peer("b2", "100.64.0.3", false)}, {"c", peer("c", "100.64.0.4", true)}}));
        QCOMPARE(labels(deviceEntriesOf(model)),
                 QStringList({"a [100.64.0.2] (linux) [直连]", "b2 [100.64.0.3] (linux) [离线]",
                              "c [100.64.0.4] (linux) [直连]"}));
        // Compares pointers: the entry for key b took the new name and state but is still the same
        // item, so anyone holding it sees the change.
        QCOMPARE(deviceEntriesOf(model)[1], b);
        // Building again is what clears the old devices; a refresh only updates and adds.
        model.buildFull({});
        show(model, loggedIn, running(json{{"c", peer("c", "100.64.0.4", true)}}));
        QCOMPARE(labels(deviceEntriesOf(model)), QStringList({"c [100.64.0.4] (linux) [直连]"}));
    }

    // The rows follow the order of the decision: not online, or no word about it, is 离线; then a
    // CurAddr makes it 直连; without one, received bytes make it 中继; what remains is 空闲.
    void connectionKind_data() {
        QTest::addColumn<QByteArray>("peer");
        QTest::addColumn<QString>("kind");
        QTest::newRow("online absent") << QByteArray("{}") << "离线";
        QTest::newRow("direct") << QByteArray(R"({"Online": true, "CurAddr": "1.2.3.4:5"})") << "直连";
        QTest::newRow("no CurAddr") << QByteArray(R"({"Online": true})") << "空闲";
        QTest::newRow("relayed") << QByteArray(R"({"Online": true, "CurAddr": "", "RxBytes": 10})") << "中继";
        QTest::newRow("idle") << QByteArray(R"({"Online": true, "CurAddr": "", "RxBytes": 0})") << "空闲";
    }
    void connectionKind() {
        QFETCH(QByteArray, peer);
        QFETCH(QString, kind);
        // The device is put in as Self, which is read like a peer but needs no key to get at.
        const std::string doc = "{\"Self\": " + peer.toStdString() + "}";
        QCOMPARE(DeviceText::kind(*readStatusDocument(doc).self), kind);
    }

    // A device without a host name is named by its DNS name's first label, else its address,
    // in its entry and in the devices view alike (never "null").
    void deviceName_data() {
        QTest::addColumn<QByteArray>("peer");
        QTest::addColumn<QString>("label");
        // The host name wins when both names are there. As the rows do not set Online, the labels
        // end in 离线.
        QTest::newRow("host name") << QByteArray(R"({"HostName": "web 1", "DNSName": "w.example.ts.net."})")
                                   << "web 1 [100.64.0.9] (linux) [离线]";
        QTest::newRow("no host name")
            << QByteArray(R"({"DNSName": "web-3.example.ts.net."})") << "web-3 [100.64.0.9] (linux) [离线]";
        QTest::newRow("empty host name") << QByteArray(R"({"HostName": "", "DNSName": "db.example.ts.net."})")
                                         << "db [100.64.0.9] (linux) [离线]";
        QTest::newRow("neither") << QByteArray(R"({"HostName": ""})")
                                 << "100.64.0.9 [100.64.0.9] (linux) [离线]";
        // The first label of .example. is empty, so it counts as no name and the address takes its
        // place.
        QTest::newRow("empty DNS name")
            << QByteArray(R"({"DNSName": ".example."})") << "100.64.0.9 [100.64.0.9] (linux) [离线]";
        // Names are chosen by other members: a line break must not start what looks like
        // another entry, in the menu, its tooltip or the devices view.
        QTest::newRow("breaks and controls in the host name")
            << QByteArray(R"({"HostName": "a\nb [100.64.0.1] (linux) [直连]\u2028c\u2029d\re\u0085f\tg"})")
            << "a b [100.64.0.1] (linux) [直连] c d e f g [100.64.0.9] (linux) [离线]";
        QTest::newRow("a break in the DNS name")
            << QByteArray(R"({"DNSName": "x\ny.example."})") << "x y [100.64.0.9] (linux) [离线]";
        // Breaks are replaced one for one and not merged, so \r\n leaves two spaces.
        QTest::newRow("a break in the OS") << QByteArray(R"({"HostName": "h", "OS": "linux\r\nwindows"})")
                                           << "h [100.64.0.9] (linux  windows) [离线]";
    }
    void deviceName() {
        QFETCH(QByteArray, peer);
        QFETCH(QString, label);
        json p = json::parse(peer.toStdString());
        // Gives the rows a common address, and below a default OS for those that do not test it.
        p["TailscaleIPs"] = {"100.64.0.9"};
        if (!p.contains("OS"))
            p["OS"] = "linux";
        const std::string doc = json{{"Self", p}}.dump();
        // A copy is needed: the document is a temporary that ends with this statement, and a
        // reference into it would dangle.
        const PeerStatus device = *readStatusDocument(doc).self;
        QCOMPARE(DeviceText::label(device, DeviceText::address(device)), label);
    }

    // The address entry copies the address it shows, and nothing while it shows a hint.
    void addressEntryCopiesOnlyAnAddress() {
        QStringList copied;
        TrayMenuModel model({.copyAddress = [&](const QString& a) { copied << a; }});
        model.buildFull({});
        // Fetched once and used across both refreshes, so the test also relies on the address
        // entry staying the same item.
        const TrayMenuItemPtr address = model.entry(Entry::Address);
        show(model, loggedIn, running(json::object(), {"100.64.0.3"}));
        address->clickAction(*address);
        show(model, loggedIn, QByteArray(R"({"BackendState": "NeedsLogin"})"));
        // The entry is greyed out by now, but the click is made anyway: the action itself must
        // refuse, since the list may hold only the address of the first click.
        address->clickAction(*address);
        QCOMPARE(copied, QStringList{"100.64.0.3"});
        QVERIFY(address->disabled);
    }

    void leftNetwork() {
        TrayMenuModel model;
        model.buildFull({});
        show(model, loggedIn, running());
        model.showLeftNetwork();
        // After leaving, the login entry is usable again, unlike after a refresh with a logged-in
        // user, while leave, address, devices and exit nodes are greyed out without waiting for a
        // new answer.
        QCOMPARE(disabledKeys(model), QStringLiteral("ipaddress quit machines exit_node"));
        QCOMPARE(model.icon(), TrayIcon::Disconnected);
        QCOMPARE(model.toolTip(), QStringLiteral("Quorix: 未连接"));
        QCOMPARE(model.address(), QString());
    }

    // Each entry runs its own command: the view entries open the view of their key.
    void entriesRunTheirCommand() {
        QStringList ran;
        // Only these commands are recorded. clickAll() also runs the actions of entries whose
        // command is not set here, and these must leave no trace in the list.
        TrayMenuModel model({.openView = [&](const QString& key) { ran << "view " + key; },
                             .webLogin = [&] { ran << "web login"; },
                             .restartService = [&] { ran << "restart"; },
                             .installService = [&] { ran << "install"; },
                             .openUserCentre = [&] { ran << "user centre"; }});
        model.buildFull({});
        const std::function<void(const TrayMenu&)> clickAll = [&](const TrayMenu& menu) {
            for (const auto& i : menu) {
                // An entry's own action runs before its submenu's, so the commands come out in the
                // order in which the menu reads from top to bottom.
                if (i->clickAction)
                    i->clickAction(*i);
                if (i->submenu)
                    clickAll(*i->submenu);
            }
        };
        clickAll(model.menu());
        model.buildInstallOnly();
        clickAll(model.menu());
        // The keys are easily confused: 退出网络 opens the view quit, while 退出 opens the view exit.
        // The last two commands come from the install-only menu.
        QCOMPARE(ran, QStringList({"web login", "view authkey", "view quit", "restart", "view devices",
                                   "user centre", "view about", "view exit", "install", "view exit"}));
    }

    void exitNodeEntries_data() {
        QTest::addColumn<QByteArray>("prefs");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("disabled"); // the exit node entry
        QTest::addColumn<QString>("toolTip");
        // Adds to the logged-in prefs. update() replaces a top-level field of the same name as a
        // whole and keeps the others.
        const auto prefs = [](json add) {
            json p = json::parse(loggedIn.toStdString());
            p.update(add);
            return QByteArray::fromStdString(p.dump());
        };
        // k1 is z-exit. Only the status says that it is in use here; the prefs of that row have no
        // ExitNodeID.
        const auto marked = [] {
            json peers = exitPeers();
            peers["k1"]["ExitNode"] = true;
            return running(peers);
        };
        // The expected submenu for exitPeers(), with a check mark on the given entry. a-exit is
        // greyed out because it is offline, no-id because there is no ID to choose it by.
        const auto list = [](const char* checked) {
            QStringList out{"不使用",
                            "m-exit [100.64.0.4]",
                            "no-id [100.64.0.5] -",
                            "z-exit [100.64.0.2]",
                            "a-exit [100.64.0.3] -",
                            "|",
                            "允许访问本地网络",
                            "提供出口节点"};
            // 不使用 has to match in full, a device by its name up to the " [" before the address. An
            // empty string matches neither way, so list("") stands for a menu with nothing
            // checked.
            for (QString& e : out)
                if (e == checked || e.startsWith(QString(checked) + " ["))
                    e.prepend("* ");
            return out;
        };
        const QString plainTip = QStringLiteral("Quorix: Running");
        QTest::newRow("none in use") << loggedIn << running(exitPeers()) << list("不使用") << false
                                     << plainTip;
        QTest::newRow("in use by the prefs' ID") << prefs({{"ExitNodeID", "n4"}}) << running(exitPeers())
                                                 << list("m-exit") << false << plainTip + "\n出口节点:m-exit";
        QTest::newRow("in use as the status marks it")
            << loggedIn << marked() << list("z-exit") << false << plainTip + "\n出口节点:z-exit";
        // In use and offline go together: the entry is checked and greyed out at once, and the
        // tooltip still names the device.
        QTest::newRow("the prefs name an offline device")
            << prefs({{"ExitNodeID", "n3"}}) << running(exitPeers()) << list("a-exit") << false
            << plainTip + "\n出口节点:a-exit";
        // The prefs still name an exit node, so 不使用 must not be checked, even though no listed
        // device can be. The tooltip has no name to show and leaves the line out.
        QTest::newRow("the prefs name a device that is gone")
            << prefs({{"ExitNodeID", "n9"}}) << running(exitPeers()) << list("") << false << plainTip;
        QTest::newRow("local network allowed")
            << prefs({{"ExitNodeAllowLANAccess", true}}) << running(exitPeers())
            << list("不使用").replaceInStrings(QRegularExpression("^允许"), "* 允许") << false << plainTip;
        QTest::newRow("no device can serve")
            << loggedIn << running() << QStringList{"* 不使用", "|", "允许访问本地网络", "提供出口节点"}
            << false << plainTip;
        // This device offers itself: it can use none of the others.
        QTest::newRow("offered") << prefs({{"AdvertiseRoutes", {"10.1.0.0/16", "::/0", "0.0.0.0/0"}}})
                                 << running(exitPeers()) << QStringList{"* 不使用",
                                                                        "m-exit [100.64.0.4] -",
                                                                        "no-id [100.64.0.5] -",
                                                                        "z-exit [100.64.0.2] -",
                                                                        "a-exit [100.64.0.3] -",
                                                                        "|",
                                                                        "允许访问本地网络",
                                                                        "* 提供出口节点"}
                                 << false << plainTip;
        // Offering needs both default routes, IPv4 and IPv6. The row above has both, with an
        // ordinary route among them that makes no difference.
        QTest::newRow("one default route: not offered")
            << prefs({{"AdvertiseRoutes", {"0.0.0.0/0"}}}) << running(exitPeers()) << list("不使用") << false
            << plainTip;
        // The status alone fills the list, but without prefs the exit node entry itself stays
        // greyed out as built.
        QTest::newRow("prefs not answered")
            << QByteArray() << running(exitPeers()) << list("不使用") << true << plainTip;
        // This status has no Peer map, so only the fixed entries are left, and the whole exit node
        // entry is greyed out.
        QTest::newRow("paused") << loggedIn << QByteArray(R"({"BackendState": "Stopped"})")
                                << QStringList{"* 不使用", "|", "允许访问本地网络", "提供出口节点"} << true
                                << "Quorix: 已断开";
        QTest::newRow("logged out") << loggedIn << QByteArray(R"({"BackendState": "NeedsLogin"})")
                                    << QStringList{"* 不使用", "|", "允许访问本地网络", "提供出口节点"}
                                    << true << "Quorix: 需要加入网络";
    }
    // The tables have no icon column. The expected icon is derived from the expected tooltip: no
    // "Quorix: Running" in front means disconnected, an exit node line after it means connected
    // through one, and otherwise it is plainly connected.
    void exitNodeEntries() {
        QFETCH(QByteArray, prefs);
        QFETCH(QByteArray, status);
        QFETCH(QStringList, entries);
        QFETCH(bool, disabled);
        QFETCH(QString, toolTip);
        TrayMenuModel model;
        model.buildFull({});
        show(model, prefs, status);
        QCOMPARE(shown(*model.entry(Entry::ExitNode)->submenu), entries);
        QCOMPARE(model.entry(Entry::ExitNode)->disabled, disabled);
        QCOMPARE(model.toolTip(), toolTip);
        // The icon says that traffic goes through an exit node.
        QCOMPARE(model.icon(), !toolTip.startsWith("Quorix: Running") ? TrayIcon::Disconnected
                               : toolTip.contains("\n出口节点:")      ? TrayIcon::ConnectedViaExitNode
                                                                      : TrayIcon::Connected);
    }

    // Pause and resume, and who and where: the first entries and the tooltip for what the engine
    // answered. Engine texts on one line, cut when long; an absent field shows no line.
    void pauseAndWhoAndWhere_data() {
        QTest::addColumn<QByteArray>("prefs");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QStringList>("top"); // the entries down to the address
        QTest::addColumn<QString>("toolTip");
        // Replaces Config as a whole, unlike the lambda of the same name in
        // exitNodeEntries_data(), so a row has exactly the login fields it lists.
        const auto prefs = [](const json& config) {
            json p = json::parse(loggedIn.toStdString());
            p["Config"] = config;
            return QByteArray::fromStdString(p.dump());
        };
        const json profile{
            {"LoginName", "ana@example.com"},
            {"UserProfile", {{"LoginName", "ana@example.com"}, {"DisplayName", "Ana Müller"}}}};
        const auto status = [](const char* state, const json& tailnet) {
            json s{{"BackendState", state}, {"TailscaleIPs", {"100.64.0.1"}}, {"Peer", json::object()}};
            // A null tailnet leaves the field out. That is another case than a CurrentTailnet
            // without a Name, which a row below covers.
            if (!tailnet.is_null())
                s["CurrentTailnet"] = tailnet;
            return QByteArray::fromStdString(s.dump());
        };
        const json tailnet{{"Name", "example.com"}};
        // The user and network lines stand between account and address and are greyed out because
        // they only inform. The network appears in the tooltip too, the user does not.
        QTest::newRow("running") << prefs(profile) << status("Running", tailnet)
                                 << QStringList{"断开连接", "设备在线", "Ana Müller -", "example.com -",
                                                "100.64.0.1"}
                                 << "Quorix: Running\n网络:example.com";
        // The first entry turns from 断开连接 into 连接. The icon becomes the disconnected one although
        // the address stays.
        QTest::newRow("paused: still in the network, its address kept")
            << prefs(profile) << status("Stopped", tailnet)
            << QStringList{"连接", "设备已断开", "Ana Müller -", "example.com -", "100.64.0.1"}
            << "Quorix: 已断开\n网络:example.com";
        // The two login names differ so that the row shows which one wins: first the profile's
        // DisplayName, then the profile's LoginName, and Config's own LoginName last.
        QTest::newRow("no display name: the profile's login name")
            << prefs({{"LoginName", "a@example.com"}, {"UserProfile", {{"LoginName", "ana@example.com"}}}})
            << status("Running", tailnet)
            << QStringList{"断开连接", "设备在线", "ana@example.com -", "example.com -", "100.64.0.1"}
            << "Quorix: Running\n网络:example.com";
        QTest::newRow("no profile: the login's name; no network name: no line")
            << prefs({{"LoginName", "a@example.com"}}) << status("Running", json{{"MagicDNSSuffix", "x"}})
            << QStringList{"断开连接", "设备在线", "a@example.com -", "100.64.0.1"} << "Quorix: Running";
        // The cut text is 48 characters long with its ellipsis: "Ana Müller " has 11, so 36 x and
        // the … follow; "net " has 4, so 43 y and the …. The line break and U+2028 have become
        // spaces before that.
        QTest::newRow("long names on one line, cut")
            << prefs({{"LoginName", "a@example.com"},
                      {"UserProfile", {{"DisplayName", "Ana\nMüller " + std::string(60, 'x')}}}})
            << status("Running", json{{"Name", "net\u2028" + std::string(60, 'y')}})
            << QStringList{"断开连接", "设备在线", "Ana Müller " + QString(36, 'x') + "… -",
                           "net " + QString(43, 'y') + "… -", "100.64.0.1"}
            << "Quorix: Running\n网络:net " + QString(43, 'y') + "…";
        QTest::newRow("logged out: nothing to pause, nobody, nowhere")
            << QByteArray(R"({"Config": null})") << QByteArray(R"({"BackendState": "NeedsLogin"})")
            << QStringList{"断开连接 -", "设备离线(需要登录) -", "IP 地址(需要登录) -"}
            << "Quorix: 需要加入网络";
    }
    void pauseAndWhoAndWhere() {
        QFETCH(QByteArray, prefs);
        QFETCH(QByteArray, status);
        QFETCH(QStringList, top);
        QFETCH(QString, toolTip);
        TrayMenuModel model;
        model.buildFull({});
        show(model, prefs, status);
        // The length of the row's list decides how much of the menu is compared. A line too many
        // or too few moves the address out of its place and fails the row.
        QCOMPARE(shown(TrayMenu(model.menu().begin(), model.menu().begin() + top.size())), top);
        QCOMPARE(model.toolTip(), toolTip);
        const bool paused = toolTip.startsWith("Quorix: 已断开");
        QCOMPARE(model.icon(),
                 toolTip.startsWith("Quorix: Running") ? TrayIcon::Connected : TrayIcon::Disconnected);
        if (paused) { // its devices and the exit nodes greyed, 退出网络 kept
            QVERIFY(model.entry(Entry::Devices)->disabled);
            QVERIFY(model.entry(Entry::ExitNode)->disabled);
            QVERIFY(!model.entry(Entry::LeaveNetwork)->disabled);
        }
        // Left, and the lines go.
        model.showLeftNetwork();
        // Index 2 is where the user's line stood, after pause and account.
        QVERIFY(!model.menu()[2]->label.contains("Müller"));
        QVERIFY(model.entry(Entry::Pause)->disabled);
    }

    // A click names the device by its ID; the entries stay the same items across refreshes, so
    // that a host holding the open menu can still click them.
    void exitNodeClicks() {
        QStringList chosen;
        TrayMenuModel model(
            {.chooseExitNode = [&](const QString& id, const QString& name) { chosen << id + " " + name; },
             .switchExitNodeLanAccess = [&] { chosen << "lan"; }});
        model.buildFull({});
        show(model, loggedIn, running(exitPeers()));
        // A copy of the pointers in their first order, which keeps the items at hand while the
        // model reorders its submenu.
        const TrayMenu first = *model.entry(Entry::ExitNode)->submenu;
        json peers = exitPeers();
        peers["k3"]["Online"] = true; // a-exit comes online: first now
        show(model, loggedIn, running(peers));
        const TrayMenu& entries = *model.entry(Entry::ExitNode)->submenu;
        QCOMPARE(entries[1]->label, QStringLiteral("a-exit [100.64.0.3]"));
        // In the first list a-exit stood at index 4, after 不使用 and the three online devices. It is
        // now at index 1, but as the same item.
        QCOMPARE(entries[1], first[4]);
        for (const auto& e : entries)
            if (e->clickAction)
                e->clickAction(*e);
        // 不使用 passes an empty ID and an empty name, which leaves just the space between them. The
        // device without an ID is missing here: it must not be chosen even when clicked.
        QCOMPARE(chosen, QStringList({" ", "n3 a-exit", "n4 m-exit", "n1 z-exit", "lan"}));
    }

    // The engine's warnings: a line each under the address while it runs, on one line and cut
    // short; the tooltip counts them.
    void warnings() {
        TrayMenuModel model;
        model.buildFull({});
        // The labels before any refresh, to compare with once the warnings have gone.
        const QStringList built = labels(model.menu());
        // 25 warnings in all: one with a line break, one of 300 characters, and w3 to w25, whose
        // number is their place in the list.
        json health = json::array({"DNS 配置失败\n伪造的一行", std::string(300, 'x')});
        for (int i = 3; i <= 25; ++i)
            health.push_back("w" + std::to_string(i));
        json doc = json::parse(running().toStdString());
        doc["Health"] = health;
        show(model, loggedIn, QByteArray::fromStdString(doc.dump()));
        QCOMPARE(labels(model.menu()).mid(1, 5),
                 QStringList({"设备在线", "a@example.com", "100.64.0.1", "网络警告", ""}));
        const TrayMenu& lines = *model.entry(Entry::Warnings)->submenu;
        // At most 20 lines are shown, so the last one is w20, while the tooltip below still counts
        // all 25. A line is cut to 200 characters, of which the last is the ellipsis.
        QCOMPARE(lines.size(), std::size_t(20));
        QCOMPARE(lines[0]->label, QStringLiteral("DNS 配置失败 伪造的一行"));
        QCOMPARE(lines[1]->label, QString(199, 'x') + u'…');
        QCOMPARE(lines[19]->label, QStringLiteral("w20"));
        QVERIFY(lines[0]->disabled);
        QCOMPARE(model.toolTip(), QStringLiteral("Quorix: Running\n网络警告:25"));

        doc["Health"] = json::array();
        show(model, loggedIn, QByteArray::fromStdString(doc.dump()));
        // The offsets differ by one because the user's line has joined the menu since it was
        // built: the address is now at index 3 and was at 2. What follows it must be the same
        // again, so the warnings entry is removed and not just emptied.
        QCOMPARE(labels(model.menu()).mid(4), built.mid(3)); // after the address, as built
        QCOMPARE(model.toolTip(), QStringLiteral("Quorix: Running"));
        // Not running: the menu says so already.
        show(model, loggedIn, R"({"BackendState": "NeedsLogin", "Health": ["not logged in"]})");
        QVERIFY(!labels(model.menu()).contains("网络警告"));
    }

    void iconAssets() {
        QCOMPARE(trayIconAsset(TrayIcon::Starting), QStringLiteral("images/tray_icon_blue.png"));
        QCOMPARE(trayIconAsset(TrayIcon::Disconnected), QStringLiteral("images/tray_icon_red.png"));
        QCOMPARE(trayIconAsset(TrayIcon::Connected), QStringLiteral("images/tray_icon_white.png"));
        // The name has the same stem as the asset but ends in .ico instead of .png.
        QCOMPARE(trayIconName(TrayIcon::Disconnected), QStringLiteral("images/tray_icon_red.ico"));
    }
};

// Runs with a QCoreApplication, so no display is needed, and the model must get by without GUI
// classes that require one. The .moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TrayMenuModelTest)
#include "TrayMenuModelTest.moc"
