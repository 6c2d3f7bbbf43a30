// The simulated engine honours the core library's contract: the tests of the client rely on it,
// so its exports are exercised here through a real dlopen, and its CLI through real processes.

#include "SimControl.h"
#include "core/CoreAbi.h"

#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

// Calls the exports of the simulated engine through dlsym and compares their JSON with what the
// client expects. The quorix-sim program changes the engine's state from outside, through a state
// directory that both find in the environment. The library is loaded once for all cases, and the
// state is reset before each case and each data row. Reading the status can itself advance a
// pending login, so the number of status calls matters in some cases.
class SimEngineTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_state;
    void* m_lib = nullptr;

    // Looks the export up by name on each call. The cast is unchecked, so Fn must match the
    // export's real signature. A missing name aborts the run, as calling a null pointer would
    // crash without saying which one it was.
    template <typename Fn> Fn fn(const char* name) {
        auto f = reinterpret_cast<Fn>(dlsym(m_lib, name));
        if (!f)
            qFatal("missing export %s", name);
        return f;
    }
    // Throws when the value is not a JSON string.
    static QString text(const json& value) { return QString::fromStdString(value.get<std::string>()); }
    // Copies the text into a std::string, so a later call that reuses the library's buffer cannot
    // change it. The text must not be null, which is why the failure cases call the export
    // directly.
    std::string rawStatus() { return fn<GetStatusFn>("GetStatus")().text; }
    std::string prefsText() { return fn<GetPrefsFn>("GetPrefs")().text; }
    json status() { return json::parse(rawStatus()); }
    json prefs() { return json::parse(prefsText()); }
    // A failed comparison marks the case as failed but returns only from this helper; the case
    // goes on.
    void sim(const QStringList& args) { QCOMPARE(runQuorixSim(args), 0); }
    int32_t loginWithKey(const std::string& key) {
        // The exports take their arguments as one bracketed, comma-separated text in a writable
        // buffer, hence a std::string and data().
        std::string args = "[up, login, --timeout=0s, --auth-key=" + key + ", --accept-dns=false]";
        return fn<LoginByAuthKeyFn>("LoginByAuthKey")(args.data());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_state.isValid());
        qputenv("QUORIX_SIM_DIR", m_state.path().toLocal8Bit());
        // RTLD_NOW resolves every symbol here, so a broken library fails at load and not in a
        // later case. RTLD_LOCAL keeps its exports from resolving symbols in libraries loaded
        // later, such as the variant below.
        m_lib = dlopen(QUORIX_BUILD_DIR "/lib/lib_quorix.so", RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(m_lib, dlerror());
    }
    void init() { sim({"reset"}); }

    void exportsAnswerInTheEngineShape() {
        QCOMPARE(std::string(fn<GetVersionFn>("GetVersion")()), std::string("1.82.0-sim"));
        const json s = status();
        QCOMPARE(text(s["BackendState"]), QStringLiteral("NeedsLogin"));
        // Before a login: a few keys, a sparse self, present but empty lists.
        QVERIFY(s["TailscaleIPs"].is_array() && s["TailscaleIPs"].empty());
        QVERIFY(s["Self"]["TailscaleIPs"].empty());
        QVERIFY(!s.contains("CertDomains"));
        const json p = prefs();
        QVERIFY(p["Config"].is_null());
        QVERIFY(p.contains("AppConnector")); // a key the client does not know

        sim({"login"});
        sim({"peers", "200"});
        const json r = status();
        for (const char* key : {"Version", "TUN", "AuthURL", "TailscaleIPs", "Self", "Health",
                                "MagicDNSSuffix", "CurrentTailnet", "CertDomains", "Peer", "User"})
            QVERIFY2(r.contains(key), key);
        // Users are keyed by their numeric ID, as the devices name them.
        const std::string selfUser = std::to_string(r["Self"]["UserID"].get<uint64_t>());
        // JSON object keys are strings, so the numeric ID is looked up in its decimal form.
        QVERIFY(r["User"].contains(selfUser));
        QVERIFY(!r["User"].contains("1"));
        QVERIFY(r["Health"].is_array() && r["Health"].empty());
        // Parsing discards whitespace, so the layout can only be checked on the raw text.
        QCOMPARE(QString::fromStdString(rawStatus().substr(0, 4)), QStringLiteral("{\n  ")); // pretty-printed
        int located = 0, withoutCurAddr = 0, v6First = 0, odd = 0;
        for (const auto& [key, peer] : r["Peer"].items()) {
            // Each condition adds 0 or 1. Only the presence of each kind of peer is checked, not
            // how many there are.
            located += peer.contains("Location") && peer["Location"].is_object();
            withoutCurAddr += !peer.contains("CurAddr");
            // An IPv6 host is bracketed in a URL, so this prefix means that the IPv6 address is
            // listed first.
            v6First += peer.contains("PeerAPIURL") && text(peer["PeerAPIURL"][0]).startsWith("http://[");
            const QString host = text(peer["HostName"]);
            odd += host.contains(' ') || host.contains('&') || host.contains(QStringLiteral("测试机"));
        }
        QVERIFY(located > 0 && withoutCurAddr > 0 && v6First > 0 && odd > 0);
        const std::string rawPrefs = prefsText();
        QVERIFY(rawPrefs.find("\n\t\"ControlURL\"") != std::string::npos); // tab-indented
        QVERIFY(prefs()["AdvertiseRoutes"].is_array());
    }

    void authKeyRule_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("valid") << "qrx-auth-abcd1234" << true;
        // Has the right prefix but only three characters after it, where the valid key has eight.
        QTest::newRow("too short") << "qrx-auth-abc" << false;
        QTest::newRow("wrong prefix") << "key-abcdefgh123" << false;
        QTest::newRow("bad character") << "qrx-auth-abcd 1234" << false;
        QTest::newRow("empty") << "" << false;
    }
    void authKeyRule() {
        QFETCH(QString, key);
        QFETCH(bool, accepted);
        QCOMPARE(loginWithKey(key.toStdString()) == 0, accepted);
        const json s = status();
        // A rejected key must also leave the state as it was, not just return an error.
        QCOMPARE(text(s["BackendState"]), QString(accepted ? "Running" : "NeedsLogin"));
        if (accepted) {
            QCOMPARE(text(s["TailscaleIPs"][0]), QStringLiteral("100.64.0.1"));
            QCOMPARE(prefs()["CorpDNS"].get<bool>(), false); // --accept-dns=false applied
            QCOMPARE(fn<LogoutFn>("Logout")(), 0);
            QCOMPARE(text(status()["BackendState"]), QStringLiteral("NeedsLogin"));
        }
    }

    void webLoginCompletesWhenApproved() {
        std::string args = "[login, --timeout=3s]";
        const CoreResult r = fn<LoginByWebFn>("LoginByWeb")(args.data());
        QCOMPARE(r.code, 0);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        QVERIFY(std::string(r.text).rfind("http://127.0.0.1:", 0) == 0);
        json s = status();
        QCOMPARE(text(s["BackendState"]), QStringLiteral("NeedsLogin"));
        // r.text is read after a status call. That works because each export keeps its own text,
        // so GetStatus does not overwrite the one from LoginByWeb.
        QCOMPARE(text(s["AuthURL"]), QString::fromUtf8(r.text));
        sim({"approve"});
        QCOMPARE(text(status()["BackendState"]), QStringLiteral("Running"));
    }

    void webLoginCompletesAfterPolls() {
        // Approval comes with the third status read: the first two still say NeedsLogin and the
        // third says Running. An extra status() call anywhere in this case would shift the
        // sequence.
        sim({"approve-after", "3"});
        std::string args = "[login]";
        QCOMPARE(fn<LoginByWebFn>("LoginByWeb")(args.data()).code, 0);
        QCOMPARE(text(status()["BackendState"]), QStringLiteral("NeedsLogin"));
        QCOMPARE(text(status()["BackendState"]), QStringLiteral("NeedsLogin"));
        QCOMPARE(text(status()["BackendState"]), QStringLiteral("Running"));
    }

    void prefsRoundTrip() {
        // Starts from the full current preferences, so keys that the client does not know are sent
        // back along with the two changes.
        json p = prefs();
        p["CorpDNS"] = false;
        p["RouteAll"] = true;
        std::string text = p.dump(), empty;
        QCOMPARE(fn<StartPrefsFn>("StartPrefs")(text.data(), empty.data()).code, 0);
        const json back = prefs();
        QCOMPARE(back["CorpDNS"].get<bool>(), false);
        QCOMPARE(back["RouteAll"].get<bool>(), true);
    }

    void peersInAnyNumber() {
        sim({"login"});
        sim({"peers", "5000"});
        const json s = status();
        QCOMPARE(s["Peer"].size(), size_t(5000));
        int online = 0, direct = 0, noAddress = 0, v4Only = 0;
        for (const auto& [key, peer] : s["Peer"].items()) {
            online += peer["Online"].get<bool>();
            direct += peer.contains("CurAddr");
            // Tests for the key first, because a const json must not be indexed with a key it
            // lacks.
            noAddress += !peer.contains("TailscaleIPs") || peer["TailscaleIPs"].empty();
            v4Only += peer.contains("TailscaleIPs") && peer["TailscaleIPs"].size() == 1;
        }
        // Both bounds are strict, so the list must mix online and offline devices.
        QVERIFY(online > 0 && online < 5000);
        QVERIFY(direct > 0 && direct < online);
        QVERIFY(noAddress > 0);
        QVERIFY(v4Only > 0);
    }

    void failuresOnRequest() {
        sim({"fail", "GetStatus", "code"});
        CoreResult r = fn<GetStatusFn>("GetStatus")();
        QVERIFY(r.code != 0);
        // In this mode the error code comes with a text that is still a JSON object.
        QVERIFY(json::parse(r.text).is_object());
        sim({"fail", "GetStatus", "null"});
        QVERIFY(fn<GetStatusFn>("GetStatus")().text == nullptr);
        sim({"fail", "GetStatus", "malformed"});
        // accept only reports whether the text parses, where parse would throw.
        QVERIFY(!json::accept(fn<GetStatusFn>("GetStatus")().text));
        sim({"fail", "GetStatus", "badutf8"});
        // The byte 0xff never occurs in valid UTF-8.
        QVERIFY(std::string(fn<GetStatusFn>("GetStatus")().text).find('\xff') != std::string::npos);
        // Ends the failure mode, after which the same export succeeds again.
        sim({"fail", "clear"});
        QCOMPARE(fn<GetStatusFn>("GetStatus")().code, 0);
    }

    void returnedTextsDoNotAccumulate() {
        // The library keeps one text per export: the pointer is reused, nothing piles up.
        const char* first = fn<GetPrefsFn>("GetPrefs")().text;
        // The casts make QCOMPARE compare addresses; given two char pointers it would compare the
        // texts.
        for (int i = 0; i < 2000; ++i)
            QCOMPARE((const void*)fn<GetPrefsFn>("GetPrefs")().text, (const void*)first);
    }

    void variantWithoutOneExport() {
        void* lib = dlopen(QUORIX_BUILD_DIR "/lib/lib_quorix_without_Logout.so", RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(lib, dlerror());
        // The lookup uses this library's own handle, so the Logout of the full library, which is
        // still loaded, is not found instead.
        QVERIFY(dlsym(lib, "Logout") == nullptr);
        for (const char* name :
             {"GetVersion", "GetStatus", "GetPrefs", "StartPrefs", "LoginByAuthKey", "LoginByWeb"})
            QVERIFY2(dlsym(lib, name) != nullptr, name);
        // Releases only the variant; m_lib stays loaded.
        dlclose(lib);
    }
};

// A core application without a GUI is enough, so no display is needed.
QTEST_GUILESS_MAIN(SimEngineTest)
#include "SimEngineTest.moc"
