// Conversion of the engine's status and preferences documents into records and back.

#include "core/DocumentError.h"
#include "core/PrefsDocument.h"
#include "core/StatusDocument.h"

#include <QFile>
#include <QTest>

namespace {

// Stops the whole test program when the file cannot be opened, so a caller is not handed an empty
// text that would look like a parse error. The source directory is joined to the path as a string
// literal at compile time, so the macro has to expand to one.
std::string fixture(const char* name) {
    QFile f(QStringLiteral(QUORIX_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll().toStdString();
}

// Gives the message of the DocumentError that the callable throws, or an empty string when it
// returns normally. A test that looks for part of a message therefore also fails when the read
// succeeds. An exception of another type is not caught here.
QString errorOf(auto&& read) {
    try {
        read();
    } catch (const DocumentError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Keeps the order in which the object yields its keys. Tests compare the list as it is, so they
// check the order of writing as well as the set of keys.
QStringList keysOf(const JsonValue& object) {
    QStringList keys;
    for (const auto& [key, value] : object.items())
        keys << QString::fromStdString(key);
    return keys;
}

} // namespace

// Each test reads its own documents and the class holds no fields, so the tests can run in any
// order or singly. A slot ending in _data fills the table for the slot of the same name, which Qt
// Test then runs once per row.
class DocumentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The message column needs to be just a part of the error: some rows start with the document's
    // name, others at the path of the field. Fields in a path are joined by dots, while a device
    // is written as its quoted key in brackets.
    void statusConversionFails_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{\"Version\": ") << "status document: not valid JSON";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "status document: expected a JSON object";
        QTest::newRow("integer with a fraction") << QByteArray(R"({"Self": {"UserID": 1.5}})")
                                                 << "status document: Self.UserID: expected an integer";
        // This is 2^64 - 1: it fits an unsigned 64-bit integer but is above the signed maximum,
        // 9223372036854775807. Without a range check it could wrap round to -1.
        QTest::newRow("integer out of range") << QByteArray(R"({"Self": {"RxBytes": 18446744073709551615}})")
                                              << "Self.RxBytes: expected an integer within 64-bit range";
        // Types are not converted: the text "true" is no boolean here, and further down neither is
        // the number 1.
        QTest::newRow("string for a boolean")
            << QByteArray(R"({"TUN": "true"})") << "TUN: expected a boolean";
        QTest::newRow("number for a text") << QByteArray(R"({"Version": 5})") << "Version: expected a string";
        // A null element is an error, although a null in place of the whole list reads as an
        // absent field.
        QTest::newRow("null element in a list")
            << QByteArray(R"({"Health": ["ok", null]})") << "Health: expected a list of strings";
        QTest::newRow("object for a list")
            << QByteArray(R"({"TailscaleIPs": {}})") << "TailscaleIPs: expected a list";
        QTest::newRow("list for a record") << QByteArray(R"({"Self": []})") << "Self: expected an object";
        // A device may be empty, as k1 is, but not null. The path has to name k2, the entry that
        // failed, and not the first one.
        QTest::newRow("null device") << QByteArray(R"({"Peer": {"k1": {}, "k2": null}})")
                                     << "Peer[\"k2\"]: expected a device object";
        QTest::newRow("wrong type inside a device")
            << QByteArray(R"({"Peer": {"k1": {"Online": 1}}})") << "Peer[\"k1\"].Online: expected a boolean";
        // The text has the right shape, but February 2024 has 29 days, so the reader must check
        // the calendar as well as the digits.
        QTest::newRow("bad timestamp") << QByteArray(R"({"Self": {"Created": "2024-02-30T00:00:00Z"}})")
                                       << "Self.Created: expected an ISO 8601 date-time";
        QTest::newRow("user 1 not an object")
            << QByteArray(R"({"User": {"1": "admin"}})") << "User.1: expected an object";
        QTest::newRow("roles not a list")
            << QByteArray(R"({"User": {"1": {"Roles": "admin"}}})") << "User.1.Roles: expected a list";
        QTest::newRow("tailnet flag") << QByteArray(R"({"CurrentTailnet": {"MagicDNSEnabled": "yes"}})")
                                      << "CurrentTailnet.MagicDNSEnabled: expected a boolean";
    }
    // The message is searched for as a part, and the full error is printed when it is not found.
    // An empty error, meaning that the read succeeded, fails each row because no row has an empty
    // message.
    void statusConversionFails() {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        const QString error = errorOf([&] { readStatusDocument(json.toStdString()); });
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // A number beyond the reader's range costs the document only where a named field needs it.
    void bigNumbers_data() {
        // An empty error column means that the document must be read. Such a row has to carry
        // "Version":"v", because the test then checks that the fields after the big number still
        // arrived.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("big integer, unnamed key")
            << QByteArray(R"({"Unknown":123456789012345678901234567890,"Version":"v"})") << "";
        // The largest double is about 1.8e308, so 1e400 has no finite value. Under a key that no
        // field uses, it must not cost the rest of the document.
        QTest::newRow("float beyond range, unnamed key")
            << QByteArray(R"({"Unknown":1e400,"Version":"v"})") << "";
        QTest::newRow("inside a value kept as read")
            << QByteArray(R"({"CertDomains":[-123456789012345678901234567890],"Version":"v"})") << "";
        // The complaint here is about the range, unlike 1.5 in the table above, which is refused
        // for not being an integer.
        QTest::newRow("named integer") << QByteArray(R"({"Version":"v","Self":{"RxBytes":1e400}})")
                                       << "Self.RxBytes: expected an integer within 64-bit range";
        // A big number in a kept value comes out as a string of its digits. This row makes sure
        // that such digits do not pass for a real string where a named field wants text.
        QTest::newRow("named text") << QByteArray(R"({"Version":123456789012345678901234567890})")
                                    << "Version: expected a string";
        QTest::newRow("list of texts")
            << QByteArray(R"({"Version":"v","Health":[1e999]})") << "Health: expected a list of strings";
        QTest::newRow("timestamp") << QByteArray(R"({"Version":"v","Self":{"Created":-1e999}})")
                                   << "Self.Created: expected an ISO 8601 date-time string";
        // JSON allows no leading zero, so 01 is a syntax error. The big number before it must not
        // lead the reader to accept the malformed one after it.
        QTest::newRow("malformed number stays malformed")
            << QByteArray(R"({"Unknown":1e400,"Version":01})") << "not valid JSON";
    }
    void bigNumbers() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        // The empty error selects the rows that must read; there an exception would leave the test
        // instead of being turned into a message.
        if (error.isEmpty()) {
            const StatusDocument s = readStatusDocument(json.toStdString());
            QCOMPARE(s.version.value(), std::string("v"));
            // Just one row has this field. Its number is beyond 64 bits and comes back as a string
            // with the sign and all 30 digits, where a double would have kept about 17.
            if (s.certDomains)
                QCOMPARE(s.certDomains->dump(), std::string(R"(["-123456789012345678901234567890"])"));
        } else {
            const QString message = errorOf([&] { readStatusDocument(json.toStdString()); });
            QVERIFY2(message.contains(error), qPrintable(message));
        }
    }

    // The key sits inside a list so that its type is wrong while its text is still in the input.
    // The error may give the path and the expected type but must not quote the value, since
    // messages can end up in logs or on screen.
    void prefsConversionFailsWithoutShowingTheValue() {
        const QString error = errorOf(
            [] { readPrefsDocument(R"({"Config": {"PrivateNodeKey": ["privkey:0123456789abcdef"]}})"); });
        QVERIFY2(error.contains("preferences: Config.PrivateNodeKey: expected a string"), qPrintable(error));
        QVERIFY(!error.contains("privkey"));
        // 2.0 is a whole number but is written with a fraction, and the reader refuses it for this
        // field.
        QVERIFY(errorOf([] { readPrefsDocument(R"({"NetfilterMode": 2.0})"); }).contains("NetfilterMode"));
        QVERIFY(errorOf([] {
                    readPrefsDocument(R"({"Config": {"UserProfile": 3}})");
                }).contains("Config.UserProfile: expected an object"));
    }

    void emptyObjectsHaveEveryFieldAbsent() {
        const StatusDocument status = readStatusDocument("{}");
        // A default-constructed document has each field absent, so equality with it covers all the
        // fields at once.
        QVERIFY(status == StatusDocument{});
        const JsonValue statusJson = toJson(status);
        // Absent fields are still written, as null, and in this fixed order. A field added to the
        // document has to be added to this list too.
        QCOMPARE(keysOf(statusJson),
                 QStringList({"Version", "TUN", "BackendState", "AuthURL", "TailscaleIPs", "Self", "Health",
                              "MagicDNSSuffix", "CurrentTailnet", "CertDomains", "Peer", "User"}));
        for (const auto& value : statusJson)
            QVERIFY(value.is_null());

        const PrefsDocument prefs = readPrefsDocument("{}");
        QVERIFY(!prefs.loggedIn());
        // The exact text is compared, so key order and the lack of spaces count. With no keys from
        // the engine to carry over, nothing follows Config.
        QCOMPARE(
            QString::fromStdString(writePrefsDocument(prefs)),
            QStringLiteral(R"({"ControlURL":null,"RouteAll":null,"AllowSingleHosts":null,"ExitNodeID":null,)"
                           R"("ExitNodeIP":null,"ExitNodeAllowLANAccess":null,"CorpDNS":null,"RunSSH":null,)"
                           R"("WantRunning":null,"LoggedOut":null,"ShieldsUp":null,"AdvertiseTags":null,)"
                           R"("Hostname":null,"NotepadURLs":null,"ForceDaemon":null,"AdvertiseRoutes":null,)"
                           R"("NoSNAT":null,"NetfilterMode":null,"Config":null})"));
    }

    void readsAnEngineStatus() {
        const StatusDocument s = readStatusDocument(fixture("status_running.json"));
        QCOMPARE(s.backendState.value(), std::string("Running"));
        QCOMPARE(s.tailscaleIPs->front(), std::string_view("100.101.102.103"));
        QVERIFY(!s.health); // null list
        QCOMPARE(s.certDomains->dump(), std::string(R"(["work-laptop.corp.quorix.net"])"));
        QCOMPARE(s.self->hostName.value(), std::string("work-laptop"));
        // This is the fraction of the second alone, not a count since some epoch.
        QCOMPARE(s.self->created->nanoseconds(), 921571876);

        // Devices keep the engine's order, not the keys' order.
        QCOMPARE(s.peer->size(), size_t(2));
        QCOMPARE(s.peer->entries[0].second.hostName.value(), std::string("build-server"));
        QCOMPARE(s.peer->entries[1].second.hostName.value(), std::string("phone"));
        const PeerStatus& server = s.peer->entries[0].second;
        QCOMPARE(server.peerAPIURL->front(), std::string_view("http://[fd7a:115c:a1e0::1:2]:41112"));
        // The value is above 4294967295, so it would be cut short in a 32-bit field.
        QCOMPARE(server.rxBytes.value(), int64_t(9876543210));
        // The offset is in minutes and negative west of UTC: -07:00 gives -420. The text written
        // back keeps this offset and all nine digits of the fraction rather than being turned into
        // UTC.
        QCOMPARE(server.created->offsetMinutes(), -7 * 60);
        QCOMPARE(server.created->toString(), std::string("2023-05-10T12:34:56.123456789-07:00"));
        QVERIFY(!server.capabilities);
        const PeerStatus& phone = s.peer->entries[1].second;
        QVERIFY(!phone.tailscaleIPs && !phone.peerAPIURL && !phone.lastWrite && !phone.keepAlive);

        // Only the user under "1" is read; its roles are kept as they are.
        QCOMPARE(s.user->profile->loginName.value(), std::string("admin@example.com"));
        // The object and the null among the roles survive, because roles are kept as JSON values.
        // In Health, a list of strings, the same null would be an error.
        QCOMPARE(JsonValue(s.user->profile->roles->items).dump(),
                 std::string(R"(["admin",{"scope":"all"},null])"));
    }

    // Two levels are told apart: the User object was there, so user has a value, but it held no
    // entry "1", so the profile inside is absent.
    void userOtherThanOneIsIgnored() {
        const StatusDocument s = readStatusDocument(R"({"User": {"2": {"ID": 2}}})");
        QVERIFY(s.user.has_value());
        QVERIFY(!s.user->profile.has_value());
    }

    void firstOfDuplicateKeysCounts() {
        const StatusDocument s = readStatusDocument(
            R"({"BackendState": "Running", "BackendState": "Stopped", "Peer": {"a": {"OS": "linux"}, "a": {"OS": "iOS"}}})");
        QCOMPARE(s.backendState.value(), std::string("Running"));
        QCOMPARE(s.peer->size(), size_t(1));
        QCOMPARE(s.peer->entries[0].second.os.value(), std::string("linux"));

        // Many devices, some written again later (with another system, or a value that would
        // not even read): each keeps its first entry, in the order first read.
        std::string text = R"({"Peer": {)";
        // Appends one entry such as "k7": {}, with a comma and a space after it. The text is valid
        // JSON only if another entry follows, so each use below ends with one written by hand.
        auto member = [](std::string& out, int i, std::string_view value) {
            out.append("\"k").append(std::to_string(i)).append("\": ").append(value).append(", ");
        };
        for (int i = 0; i < 300; ++i)
            member(text, i, R"({"OS": "first"})");
        // An OS of 5 would fail the read if it were converted, so a repeated key has to be skipped
        // before its value is looked at. Key 7 comes twice here, which also tests a third
        // occurrence.
        for (int i : {0, 7, 150, 299, 7})
            member(text, i, R"({"OS": 5})");
        // The empty string is a valid key and follows the same rule: the first entry counts and
        // the second is dropped. That makes 300 + 1 = 301 devices.
        text += R"("": {"OS": "empty"}, "": {"OS": "again"}}})";
        const StatusDocument many = readStatusDocument(text);
        QCOMPARE(many.peer->size(), size_t(301));
        for (int i = 0; i < 300; ++i) {
            QCOMPARE(many.peer->entries[i].first, std::string("k").append(std::to_string(i)));
            QCOMPARE(many.peer->entries[i].second.os.value(), std::string("first"));
        }
        QCOMPARE(many.peer->entries[300].second.os.value(), std::string("empty"));

        // More devices than the table of seen keys starts with: it grows, and still finds the
        // duplicates of early and late keys.
        std::string large = R"({"Peer": {)";
        for (int i = 0; i < 70000; ++i)
            member(large, i, "{}");
        // The two repeated keys add nothing, so the total is 70000 + 1 = 70001, with "last" at the
        // end.
        large += R"("k3": {"OS": 5}, "k69999": {"OS": 5}, "last": {}}})";
        const StatusDocument grown = readStatusDocument(large);
        QCOMPARE(grown.peer->size(), size_t(70001));
        QCOMPARE(grown.peer->entries.back().first, std::string("last"));
        // The first k3 was an empty object, so its OS must stay absent; a value here would mean
        // that the later entry had been merged in.
        QVERIFY(!grown.peer->entries[3].second.os.has_value());
    }

    void equalityAndHash_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        // A null field equals a missing one, at the top level and inside a record. Self itself is
        // present on both sides, since an empty record is not the same as none.
        QTest::newRow("null is absent") << QByteArray(R"({"TUN": null, "Self": {"Tags": null}})")
                                        << QByteArray(R"({"Self": {}})") << true;
        QTest::newRow("unknown keys do not count")
            << QByteArray(R"({"Version": "1", "Extra": 5})") << QByteArray(R"({"Version": "1"})") << true;
        QTest::newRow("device order does not count")
            << QByteArray(R"({"Peer": {"a": {"OS": "linux"}, "b": {"OS": "iOS"}}})")
            << QByteArray(R"({"Peer": {"b": {"OS": "iOS"}, "a": {"OS": "linux"}}})") << true;
        // .1 and .100 are both 100000000 nanoseconds; the number of digits written is not part of
        // the value.
        QTest::newRow("same instant, same offset, other precision")
            << QByteArray(R"({"Self": {"LastSeen": "2025-07-10T14:06:52.1Z"}})")
            << QByteArray(R"({"Self": {"LastSeen": "2025-07-10T14:06:52.100Z"}})") << true;
        QTest::newRow("absent is not false") << QByteArray(R"({"TUN": false})") << QByteArray("{}") << false;
        QTest::newRow("list order counts") << QByteArray(R"({"TailscaleIPs": ["a", "b"]})")
                                           << QByteArray(R"({"TailscaleIPs": ["b", "a"]})") << false;
        QTest::newRow("a device differs") << QByteArray(R"({"Peer": {"a": {"Online": true}}})")
                                          << QByteArray(R"({"Peer": {"a": {"Online": false}}})") << false;
        QTest::newRow("a device key differs")
            << QByteArray(R"({"Peer": {"a": {}}})") << QByteArray(R"({"Peer": {"b": {}}})") << false;
        // 12:34:56 at -07:00 is 19:34:56 UTC, so both name the same instant. They still differ,
        // because the offset belongs to the value.
        QTest::newRow("another offset")
            << QByteArray(R"({"Self": {"Created": "2023-05-10T19:34:56Z"}})")
            << QByteArray(R"({"Self": {"Created": "2023-05-10T12:34:56-07:00"}})") << false;
        QTest::newRow("1 and 1.0 in a kept value") << QByteArray(R"({"CertDomains": {"a": 1}})")
                                                   << QByteArray(R"({"CertDomains": {"a": 1.0}})") << true;
        // Numbers in kept values compare by value, whether written as integers or as floats. The
        // hash must follow: 2 and 2e0 have to hash alike, and so do -0 and 0.0, although their
        // stored forms can differ.
        QTest::newRow("2 and 2e0 in roles")
            << QByteArray(R"({"User": {"1": {"Roles": [2, -0]}}})")
            << QByteArray(R"({"User": {"1": {"Roles": [2e0, 0.0]}}})") << true;
        QTest::newRow("kept value differs")
            << QByteArray(R"({"CertDomains": ["a"]})") << QByteArray(R"({"CertDomains": "a"})") << false;
    }
    void equalityAndHash() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        const StatusDocument da = readStatusDocument(a.toStdString()),
                             db = readStatusDocument(b.toStdString());
        QCOMPARE(da == db, equal);
        // Equal documents must have equal hashes. The reverse is not checked, because two
        // different documents may share a hash.
        if (equal)
            QCOMPARE(hashValue(da), hashValue(db));
    }

    void sameTextGivesEqualDocuments() {
        const std::string text = fixture("status_running.json");
        const StatusDocument a = readStatusDocument(text), b = readStatusDocument(text);
        QVERIFY(a == b);
        // Goes through std::hash, the way a standard unordered container would, while the table
        // test above calls hashValue directly.
        QCOMPARE(std::hash<StatusDocument>{}(a), std::hash<StatusDocument>{}(b));
        // Written and read again, the document is the same.
        QVERIFY(readStatusDocument(toJson(a).dump()) == a);
    }

    void peerWrittenInTableOrder() {
        const StatusDocument s = readStatusDocument(fixture("status_running.json"));
        // The second device is the phone, which lacks several fields. All 28 keys are written all
        // the same, with null for the absent ones.
        const JsonValue peer = toJson(s.peer->entries[1].second);
        const QStringList keys = keysOf(peer);
        QCOMPARE(keys.size(), 28);
        QCOMPARE(keys.first(), QStringLiteral("ID"));
        QCOMPARE(keys.last(), QStringLiteral("Capabilities"));
        QVERIFY(peer["TailscaleIPs"].is_null());
        // One nanosecond past the second: the zeros in front of the 1 must be kept, or the
        // fraction would read as a tenth of a second.
        QCOMPARE(peer["LastSeen"].get<std::string>(), std::string("2024-12-01T08:00:00.000000001Z"));
    }

    void prefsRoundTrip() {
        const std::string text = fixture("prefs_engine.json");
        // The same text parsed without the record in between, as the reference for what the engine
        // wrote.
        const JsonValue engine = JsonValue::parse(text);
        PrefsDocument prefs = readPrefsDocument(text);
        QVERIFY(prefs.loggedIn());
        QCOMPARE(prefs.corpDNS.value(), true);
        // One switch is changed from true to false, so the comparison below can tell an intended
        // change from a lost or altered value.
        prefs.corpDNS = false;

        const JsonValue written = JsonValue::parse(writePrefsDocument(prefs));
        // The named keys in table order, then the engine's other keys in its order.
        QCOMPARE(keysOf(written), QStringList({"ControlURL",       "RouteAll",
                                               "AllowSingleHosts", "ExitNodeID",
                                               "ExitNodeIP",       "ExitNodeAllowLANAccess",
                                               "CorpDNS",          "RunSSH",
                                               "WantRunning",      "LoggedOut",
                                               "ShieldsUp",        "AdvertiseTags",
                                               "Hostname",         "NotepadURLs",
                                               "ForceDaemon",      "AdvertiseRoutes",
                                               "NoSNAT",           "NetfilterMode",
                                               "Config",           "InternalExitNodePrior",
                                               "RunWebClient",     "Egg",
                                               "AutoUpdate",       "AppConnector"}));
        QCOMPARE(
            keysOf(written["Config"]),
            QStringList({"PrivateMachineKey", "PrivateNodeKey", "OldPrivateNodeKey", "Provider", "LoginName",
                         "UserProfile", "NetworkLockKey", "NodeID", "DisallowedTKAStateIDs"}));
        QCOMPARE(keysOf(written["Config"]["UserProfile"]).size(), 5);
        QVERIFY(written["CorpDNS"] == false);
        // Every other key keeps the engine's value, keys of the device included.
        for (const auto& [key, value] : written.items()) {
            // CorpDNS was changed on purpose, and Config is compared key by key in the next loop.
            if (key != "CorpDNS" && key != "Config")
                QVERIFY2(value == engine[key], key.c_str());
        }
        for (const auto& [key, value] : written["Config"].items())
            QVERIFY2(value == engine["Config"][key], key.c_str());
        // The dumps compare the lists as text, which is stricter than ==, since == takes 1 and 1.0
        // as equal.
        QCOMPARE(written["AdvertiseRoutes"].dump(), engine["AdvertiseRoutes"].dump());
    }

    // Keys the client does not name go back to the engine with exactly the text it wrote, at
    // every level that is written back; a changed switch changes that key alone.
    void unnamedPrefsKeysComeBackByteEqual() {
        PrefsDocument prefs = readPrefsDocument(fixture("prefs_unnamed.json"));
        prefs.corpDNS = false;
        const std::string written = writePrefsDocument(prefs);
        // The expected file is compared whole, so a line break at its end would count as a
        // difference.
        QCOMPARE(QString::fromStdString(written),
                 QString::fromStdString(fixture("prefs_unnamed.written.json")));
        // Switching back changes that one key alone.
        prefs.corpDNS = true;
        QString again = QString::fromStdString(writePrefsDocument(prefs));
        // replace() edits the string in place, turning the one changed key back before the texts
        // are compared. The pattern includes the comma, so it finds the key only while another key
        // follows it.
        QCOMPARE(again.replace("\"CorpDNS\":true,", "\"CorpDNS\":false,"), QString::fromStdString(written));
        // Written and read again, nothing changes.
        QCOMPARE(writePrefsDocument(readPrefsDocument(written)), written);
    }

    // The login name inside Config decides. Neither other preferences nor a Config that has just a
    // node ID make the client count as logged in.
    void prefsWithoutLoginNameCountAsLoggedOut() {
        QVERIFY(!readPrefsDocument(R"({"CorpDNS": true})").loggedIn());
        QVERIFY(!readPrefsDocument(R"({"Config": {"NodeID": "n1"}})").loggedIn());
        QVERIFY(readPrefsDocument(R"({"Config": {"LoginName": "a@b"}})").loggedIn());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DocumentTest)
#include "DocumentTest.moc"
