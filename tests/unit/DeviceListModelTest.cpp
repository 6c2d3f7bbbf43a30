// The devices view's list: its order, the search, and refreshes under a selection.

#include "tray/DeviceListModel.h"
#include "core/StatusDocument.h"
#include "tray/DeviceSearch.h"
#include "tray/DeviceText.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QTest>
#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

namespace {

json peer(const char* host, const char* ip, bool online, const char* os = "linux") {
    json p{{"HostName", host}, {"OS", os}, {"Online", online}, {"CurAddr", "192.0.2.7:41641"}};
    if (ip)
        p["TailscaleIPs"] = {ip};
    return p;
}

json exitOption(json peer) {
    peer["ExitNodeOption"] = true;
    return peer;
}

StatusDocument document(const json& peers) {
    return readStatusDocument(json{{"BackendState", "Running"}, {"Peer", peers}}.dump());
}

QStringList names(const DeviceListModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row), DeviceListModel::NameRole).toString();
    return out;
}

// The devices the search tables look through.
json network() {
    return json{{"k1", peer("web-10", "100.64.3.10", true)},
                {"k2", peer("Web-2", "100.64.3.2", true, "windows")},
                {"k3", peer("db", "100.64.4.1", false)},
                {"k4", peer("北京-办公室", "100.64.5.1", true, "macOS")},
                {"k5", peer("Émile", "fd7a:115c:a1e0::5", true, "iOS")},
                {"k6", peer("no-address", nullptr, true)},
                // Two characters outside ASCII fold to ASCII letters: K (Kelvin) to k, ſ to s.
                {"k7", peer("\u212Aitchen-pc", "100.64.6.1", false, "\u017Fuse")}};
}

} // namespace

class DeviceListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The collation these tables are written for; the order follows the user's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Online devices first, then by name whatever the case, numbers by value; a device without
    // an address has no row.
    void order() {
        const StatusDocument doc = document(network());
        DeviceListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPeers(&*doc.peer);
        QCOMPARE(model.rowCount(), 0); // nothing is read while the view is closed
        model.open();
        QCOMPARE(names(model),
                 QStringList({"Émile", "Web-2", "web-10", "北京-办公室", "db", "\u212Aitchen-pc"}));
        QCOMPARE(model.currentRow(), 0);
        model.close();
        QCOMPARE(model.rowCount(), 0);
    }

    // Under the C locale (C.UTF-8 too: no collation) names still sort whatever their case, and
    // their numbers by value.
    void orderUnderTheCLocale() {
        QLocale::setDefault(QLocale::c());
        const StatusDocument doc = document(json{{"a", peer("beta", "100.64.0.2", true)},
                                                 {"b", peer("Alpha", "100.64.0.3", true)},
                                                 {"c", peer("web-10", "100.64.0.4", true)},
                                                 {"d", peer("Delta", "100.64.0.5", true)},
                                                 {"e", peer("Web-9", "100.64.0.6", true)},
                                                 {"f", peer("web-009b", "100.64.0.7", true)},
                                                 {"g", peer("web-", "100.64.0.8", true)},
                                                 {"h", peer("web-100", "100.64.0.9", true)},
                                                 {"i", peer("web-a", "100.64.0.10", true)},
                                                 {"j", peer("gamma", "100.64.0.11", true)}});
        DeviceListModel model;
        model.setPeers(&*doc.peer);
        model.open();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(names(model), QStringList({"Alpha", "beta", "Delta", "gamma", "web-", "Web-9", "web-009b",
                                            "web-10", "web-100", "web-a"}));
    }

    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("part of a name") << "eb" << QStringList{"Web-2", "web-10"};
        QTest::newRow("mixed case") << "WEB-1" << QStringList{"web-10"};
        QTest::newRow("address prefix") << "100.64.3." << QStringList{"Web-2", "web-10"};
        QTest::newRow("address inside") << "64.3" << QStringList{};
        QTest::newRow("IPv6 prefix, upper case") << "FD7A:" << QStringList{"Émile"};
        QTest::newRow("OS") << "windows" << QStringList{"Web-2"};
        QTest::newRow("OS, another case") << "MACOS" << QStringList{"北京-办公室"};
        QTest::newRow("non-ASCII name") << "北京" << QStringList{"北京-办公室"};
        QTest::newRow("accented, upper case") << "ÉMI" << QStringList{"Émile"};
        QTest::newRow("every word must match") << "web windows" << QStringList{"Web-2"};
        QTest::newRow("an ideographic space separates words")
            << QStringLiteral("web　windows") << QStringList{"Web-2"};
        QTest::newRow("control characters are not typed") << QStringLiteral("d\x7f"
                                                                            "b\b")
                                                          << QStringList{"db"};
        QTest::newRow("offline ones too") << "db" << QStringList{"db"};
        QTest::newRow("blanks alone")
            << "   " << QStringList{"Émile", "Web-2", "web-10", "北京-办公室", "db", "\u212Aitchen-pc"};
        QTest::newRow("a Kelvin sign folds to k") << "kit" << QStringList{"\u212Aitchen-pc"};
        QTest::newRow("a long s folds to s") << "SUSE" << QStringList{"\u212Aitchen-pc"};
        QTest::newRow("folded in the middle of a word") << "n-pc ſu" << QStringList{"\u212Aitchen-pc"};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        const StatusDocument doc = document(network());
        DeviceListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPeers(&*doc.peer);
        model.open();
        // Typed a key at a time, as a user does: each step narrows what the last one showed.
        for (int i = 1; i <= text.size(); ++i)
            model.setSearchText(text.left(i));
        QCOMPARE(names(model), shown);
        QCOMPARE(model.currentRow(), shown.isEmpty() ? -1 : 0);
        // Taking a key back widens it again.
        model.setSearchText(text.left(1));
        model.setSearchText(text);
        QCOMPARE(names(model), shown);

        // The two matchers agree on each word of ASCII alone, for these devices and for ones
        // named from their DNS name or addressed by their peer API URL.
        const StatusDocument others = document(json{
            {"n",
             {{"DNSName", "Web-7.example.ts.net."}, {"OS", "windows"}, {"TailscaleIPs", {"100.64.3.7"}}}},
            {"u", {{"HostName", ""}, {"PeerAPIURL", {"http://100.64.3.9:41112"}}}}});
        for (const QString& word :
             text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (!std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 128; }))
                continue;
            for (const PeerMap* peers : {&*doc.peer, &*others.peer})
                for (const auto& [key, device] : *peers)
                    QVERIFY2(DeviceSearch::matchesAscii(word.toLower().toStdString(), device) ==
                                 DeviceSearch::matches(word, device, DeviceText::address(device)),
                             qPrintable(word + " on " + QString::fromStdString(key)));
        }
    }

    // Backspace on a row takes away what a reader sees as one character.
    void lastCharacter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ASCII") << "web"
                               << "we";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("an emoji, two UTF-16 units") << QStringLiteral("a\U0001F600") << "a";
        QTest::newRow("an emoji with a skin tone") << QStringLiteral("a\U0001F44D\U0001F3FD") << "a";
        QTest::newRow("a family joined by ZWJ")
            << QStringLiteral("a\U0001F468\u200D\U0001F469\u200D\U0001F467") << "a";
        QTest::newRow("a flag") << QStringLiteral("cn\U0001F1E8\U0001F1F3") << "cn";
        QTest::newRow("a letter and its accent") << QStringLiteral("Emile\u0301") << "Emil";
        QTest::newRow("Chinese") << "北京"
                                 << "北";
    }
    void lastCharacter() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(text.left(DeviceListModel().lastCharacterStart(text)), kept);
    }

    // A refresh that adds, removes and reorders devices keeps the search and the selected device.
    void refreshUnderASelection() {
        StatusDocument doc = document(json{{"a", peer("app-a", "100.64.0.2", true)},
                                           {"b", peer("app-b", "100.64.0.3", true)},
                                           {"c", peer("app-c", "100.64.0.4", true)},
                                           {"x", peer("other", "100.64.0.9", true)}});
        QString copied;
        DeviceListModel model([&](const QString& address) { copied = address; });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setPeers(&*doc.peer);
        model.open();
        model.setSearchText("app");
        model.setCurrentRow(1);
        QCOMPARE(model.keyAt(model.currentRow()), QStringLiteral("b"));

        // a goes offline (to the end), c leaves, d comes: b is now first and still selected.
        doc = document(json{{"d", peer("app-d", "100.64.0.5", true)},
                            {"b", peer("app-b", "100.64.0.3", true)},
                            {"a", peer("app-a", "100.64.0.2", false)},
                            {"x", peer("other", "100.64.0.9", true)}});
        model.setPeers(&*doc.peer);
        QCOMPARE(model.searchText(), QStringLiteral("app"));
        QCOMPARE(names(model), QStringList({"app-b", "app-d", "app-a"}));
        QCOMPARE(model.keyAt(model.currentRow()), QStringLiteral("b"));
        model.activate(model.currentRow());
        QCOMPARE(copied, QStringLiteral("100.64.0.3"));

        // The selected device leaves: the selection stays where it was, on the next device.
        doc = document(
            json{{"d", peer("app-d", "100.64.0.5", true)}, {"a", peer("app-a", "100.64.0.2", false)}});
        model.setPeers(&*doc.peer);
        QCOMPARE(names(model), QStringList({"app-d", "app-a"}));
        QCOMPARE(model.currentRow(), 0);
        QCOMPARE(model.keyAt(0), QStringLiteral("d"));

        // The device stops running: no rows, nothing selected, nothing to copy.
        model.setPeers(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.currentRow(), -1);
        copied.clear();
        model.activate(0);
        QVERIFY(copied.isEmpty());
    }

    // What a row says, and what a screen reader hears for it; engine texts as they are.
    void rowTexts() {
        const StatusDocument doc =
            document(json{{"k", exitOption(peer("<b>srv</b>", "100.64.0.2", true))},
                          {"o", peer("old", "100.64.0.3", false)},
                          {"n", json{{"TailscaleIPs", {"100.64.0.4"}}, {"Online", true}}}});
        DeviceListModel model;
        model.setPeers(&*doc.peer);
        model.open();
        auto at = [&](int row, DeviceListModel::Role role) { return model.data(model.index(row), role); };
        QCOMPARE(at(0, DeviceListModel::SpokenRole).toString(),
                 QStringLiteral("<b>srv</b>, 100.64.0.2, linux, 在线, 直连, 可作出口节点"));
        QVERIFY(at(0, DeviceListModel::ExitOptionRole).toBool());
        QVERIFY(!at(1, DeviceListModel::ExitOptionRole).toBool());
        // Without a host name: named by its address (a DNS name's first label comes first).
        QCOMPARE(at(1, DeviceListModel::SpokenRole).toString(),
                 QStringLiteral("100.64.0.4, 100.64.0.4, null, 在线, 空闲"));
        QCOMPARE(at(2, DeviceListModel::SpokenRole).toString(),
                 QStringLiteral("old, 100.64.0.3, linux, 离线"));
        QCOMPARE(at(2, DeviceListModel::KindRole).toString(), QStringLiteral("离线"));
        QCOMPARE(at(2, DeviceListModel::OnlineRole).toBool(), false);
        QCOMPARE(at(0, DeviceListModel::AddressRole).toString(), QStringLiteral("100.64.0.2"));

        // A name cannot turn the row's text around: no direction control, right-to-left isolated.
        const StatusDocument turning =
            document(json{{"a", peer("kitchen\u202e]9.0.46.001[", "100.64.0.5", true)},
                          {"b", peer("\u05e9\u05dc\u05d5\u05dd", "100.64.0.6", true)}});
        model.setPeers(&*turning.peer);
        QCOMPARE(at(0, DeviceListModel::NameRole).toString(), QStringLiteral("kitchen]9.0.46.001["));
        QCOMPARE(at(0, DeviceListModel::SpokenRole).toString(),
                 QStringLiteral("kitchen]9.0.46.001[, 100.64.0.5, linux, 在线, 直连"));
        QCOMPARE(at(1, DeviceListModel::NameRole).toString(),
                 QString::fromUtf8("\u2068\u05e9\u05dc\u05d5\u05dd\u2069"));
    }
};

QTEST_GUILESS_MAIN(DeviceListModelTest)
#include "DeviceListModelTest.moc"
