// The bridge against the simulated core library, loaded with a real dlopen.

#include "core/CoreBridge.h"
#include "SimControl.h"
#include "core/BundlePaths.h"
#include "core/CText.h"
#include "core/Core.h"
#include "core/CoreError.h"
#include "core/DocumentError.h"
#include "core/PrefsDocument.h"
#include "core/StatusDocument.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <vector>

namespace {

const QString simLibrary = QStringLiteral(QUORIX_BUILD_DIR "/lib/lib_quorix.so");

void sim(const QStringList& args) {
    if (runQuorixSim(args) != 0)
        qFatal("quorix-sim %s failed", qPrintable(args.join(' ')));
}

constexpr char mask = 0x5a;

// How often the bytes that `masked` holds XOR `mask` (so that the bytes themselves are nowhere in
// this test's memory) stand in the writable memory of this process where allocations live: the
// heap and anonymous mappings (the sanitizer's huge shadow and reserve mappings left out).
int occurrencesInMemory(const QByteArray& masked) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    const int mem = ::open("/proc/self/mem", O_RDONLY);
    int count = 0;
    std::vector<char> chunk(1 << 20);
    const auto matches = [](char inMemory, char m) { return char(inMemory ^ mask) == m; };
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5 || !fields[1].startsWith("rw") || (fields.size() > 5 && fields[5] != "[heap]"))
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        const quint64 start = range.value(0).toULongLong(nullptr, 16);
        const quint64 end = range.value(1).toULongLong(nullptr, 16);
        if (end - start > (quint64(256) << 20))
            continue;
        for (quint64 at = start; at < end;) {
            const ssize_t n =
                ::pread(mem, chunk.data(), std::min<quint64>(chunk.size(), end - at), off_t(at));
            if (n <= 0)
                break;
            for (auto it = chunk.begin(), last = chunk.begin() + n;
                 (it = std::search(it, last, masked.begin(), masked.end(), matches)) != last; ++it)
                ++count;
            // The next chunk starts a needle's length back, so that no match is cut in two.
            at += quint64(n) > quint64(masked.size()) ? quint64(n) - quint64(masked.size()) + 1 : quint64(n);
        }
    }
    ::close(mem);
    return count;
}

template <typename E> QString errorOf(auto&& call) {
    try {
        call();
    } catch (const E& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class CoreBridgeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_state;

private Q_SLOTS:
    void initTestCase() { qputenv("QUORIX_SIM_DIR", m_state.path().toLocal8Bit()); }
    void init() { sim({"reset"}); }

    // After a key login no buffer of ours holds the key any more, in UTF-8 or UTF-16: the argument
    // text, its UTF-8 copy and the C text are zeroed before they are freed. (The engine is told
    // to fail, so that no copy of its own is there either.)
    void theKeyIsWipedAfterALogin() {
        sim({"fail", "LoginByAuthKey", "code"});
        LoadedCore core(simLibrary);
        QString key;
        key.reserve(64); // made in place: no earlier buffer of it is freed unwiped
        key += QStringLiteral("qrx-auth-");
        QByteArray masked8, masked16;
        for (int i = 0; i < 32; ++i) {
            const char c = char('a' + QRandomGenerator::global()->bounded(26));
            key += QLatin1Char(c);
            masked8 += char(c ^ mask);
            masked16 += char(c ^ mask);
            masked16 += char(0 ^ mask);
        }
        QStringList args{QStringLiteral("up"), QStringLiteral("login")};
        args << QStringLiteral("--auth-key=") + key;
        wipe(key);
        QCOMPARE(core.loginByAuthKey(args), 5);
        wipe(args[2]);
        QCOMPARE(occurrencesInMemory(masked8), 0);
        QCOMPARE(occurrencesInMemory(masked16), 0);
    }

    void everyExport() {
        LoadedCore core(simLibrary);
        QCOMPARE(core.version(), std::string("1.82.0-sim"));
        QCOMPARE(readStatusDocument(core.status().text).backendState.value(), std::string("NeedsLogin"));

        QCOMPARE(core.loginByAuthKey({"up", "login", "--auth-key=qrx-auth-not-valid!"}), 2);
        // Refused before the library: the engine is not asked and stays logged out.
        QVERIFY(!errorOf<CoreError>([&] {
                     core.loginByAuthKey({"up", "login", "--auth-key=qrx-auth-12345678, --timeout=0s"});
                 }).isEmpty());
        QCOMPARE(readStatusDocument(core.status().text).backendState.value(), std::string("NeedsLogin"));
        QCOMPARE(core.loginByAuthKey({"up", "login", "--timeout=0s", "--auth-key=qrx-auth-12345678"}), 0);
        const StatusDocument running = readStatusDocument(core.status().text);
        QCOMPARE(running.backendState.value(), std::string("Running"));
        QCOMPARE(running.peer->size(), size_t(12));

        CoreReply prefsReply = core.prefs();
        QCOMPARE(prefsReply.code, 0);
        PrefsDocument prefs = readPrefsDocument(prefsReply.text);
        QVERIFY(prefs.loggedIn());
        prefs.corpDNS = false;
        QCOMPARE(core.startPrefs(writePrefsDocument(prefs)).code, 0);
        QCOMPARE(readPrefsDocument(core.prefs().text).corpDNS.value(), false);

        QCOMPARE(core.logout(), 0);
        const CoreReply web = core.loginByWeb({"login", "--timeout=3s"});
        QCOMPARE(web.code, 0);
        QVERIFY(QString::fromStdString(web.text).startsWith("http://127.0.0.1:"));
    }

    // The engine gets its whole preferences back: the keys the client does not name keep their
    // values, byte for byte; only the switched key changes.
    void prefsComeBackWhole() {
        sim({"login"});
        LoadedCore core(simLibrary);
        const std::string engineText = core.prefs().text;
        PrefsDocument prefs = readPrefsDocument(engineText);
        prefs.corpDNS = false;
        QCOMPARE(core.startPrefs(writePrefsDocument(prefs)).code, 0);

        QFile file(m_state.filePath("received-prefs.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::string received = file.readAll().toStdString();
        using ojson = nlohmann::ordered_json;
        const ojson engine = ojson::parse(engineText), back = ojson::parse(received);
        QCOMPARE(back.size(), engine.size());
        QCOMPARE(back["CorpDNS"].get<bool>(), false);
        for (const auto& [key, value] : engine.items())
            if (key != "CorpDNS")
                QVERIFY2(back[key] == value, key.c_str());
        QCOMPARE(back["Config"].size(), engine["Config"].size());
        // The engine's own layout inside an unnamed value arrives as it was written.
        for (const char* kept : {"\"DriveShares\":[\n\t\t{\n\t\t\t\"Name\": \"Dokumente für alle\",",
                                 "\"AttestationKey\":{\n\t\t\t\"Private\": \"attestkey:"})
            QVERIFY2(received.find(kept) != std::string::npos, kept);
    }

    // This test runs from build/tests, laid out like a bundle's bin/: the default bridge finds
    // the library beside it, by paths joined as plain text.
    void bundlePaths() {
        QCOMPARE(BundlePaths::appDir(), QStringLiteral(QUORIX_BUILD_DIR "/tests"));
        QCOMPARE(BundlePaths::coreLibraryPath(),
                 QStringLiteral(QUORIX_BUILD_DIR "/tests/../lib/lib_quorix.so"));
        QCOMPARE(BundlePaths::resourcesDir(), QStringLiteral(QUORIX_BUILD_DIR "/tests/../share/quorix"));
        QCOMPARE(BundlePaths::toolName(), QStringLiteral("qrx"));
        LoadedCore core;
        QCOMPARE(core.version(), std::string("1.82.0-sim"));
    }

    void libraryThatCannotBeLoaded() {
        const QString error =
            errorOf<CoreError>([] { CoreBridge core(QStringLiteral("/nonexistent/lib_quorix.so")); });
        QVERIFY2(error.contains("cannot load the core library") && error.contains("No such file"),
                 qPrintable(error));
    }

    void missingExportFailsOnlyThatCall() {
        LoadedCore core(QStringLiteral(QUORIX_BUILD_DIR "/lib/lib_quorix_without_Logout.so"));
        QCOMPARE(core.version(), std::string("1.82.0-sim"));
        for (int attempt = 0; attempt < 2; ++attempt) { // not remembered as failed: looked up again
            const QString error = errorOf<CoreError>([&] { core.logout(); });
            QVERIFY2(error.contains("no export Logout"), qPrintable(error));
        }
        QCOMPARE(core.status().code, 0);
    }

    // Each failure of a returned text raises at the call site; argument buffers are freed on
    // every path (the leak checker of the sanitizer build sees any that are not).
    void badReturnedTexts_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("null") << "null"
                              << "null text";
        QTest::newRow("invalid UTF-8") << "badutf8"
                                       << "not valid UTF-8";
    }
    void badReturnedTexts() {
        QFETCH(QString, mode);
        QFETCH(QString, message);
        LoadedCore core(simLibrary);
        for (const char* name : {"GetVersion", "GetStatus", "GetPrefs", "StartPrefs", "LoginByWeb"})
            sim({"fail", name, mode});
        const std::function<void()> calls[] = {
            [&] { core.version(); },
            [&] { core.status(); },
            [&] { core.prefs(); },
            [&] { core.startPrefs("{}"); },
            [&] {
                core.loginByWeb({"login", "--auth-key=qrx-auth-12345678"});
            },
        };
        for (const auto& call : calls) {
            const QString error = errorOf<CoreError>(call);
            QVERIFY2(error.contains(message), qPrintable(error));
        }
    }

    void failureCodeStillCarriesItsText() {
        LoadedCore core(simLibrary);
        sim({"fail", "GetStatus", "code"});
        const CoreReply reply = core.status();
        QVERIFY(reply.code != 0);
        QVERIFY(QString::fromStdString(reply.text).contains("simulated failure"));
        sim({"fail", "GetPrefs", "malformed"});
        const CoreReply prefs = core.prefs(); // the text is read; converting it fails
        QVERIFY(!errorOf<DocumentError>([&] { readPrefsDocument(prefs.text); }).isEmpty());
    }

    void cTexts() {
        char* chinese = makeCText(QStringLiteral("授权密钥"));
        QCOMPARE(std::strlen(chinese), size_t(12)); // UTF-8 bytes, not characters
        QCOMPARE(readCText(chinese), std::string("授权密钥"));
        freeCText(chinese);
        CTextBuffer empty(makeCText(std::string_view()));
        QCOMPARE(empty.get()[0], '\0');
        QCOMPARE(argListText({}), QStringLiteral("[]"));
        QCOMPARE(argListText({"up", "--auth-key=k"}), QStringLiteral("[up, --auth-key=k]"));
        // An item that would end itself and start items of its own is refused, without its text.
        for (const char* item : {"k, --login-server=https://evil.example", "k]", "[k", "k\n--reset"}) {
            const QString error = errorOf<CoreError>([&] {
                argListText({"up", "--auth-key=" + QString::fromUtf8(item)});
            });
            QVERIFY2(error.contains("comma, a bracket") && !error.contains("auth-key"), qPrintable(error));
        }
        QVERIFY(!errorOf<CoreError>([] { readCText("\xc3\x28"); }).isEmpty());
        QVERIFY(!errorOf<CoreError>([] { readCText("\xed\xa0\x80"); }).isEmpty()); // a surrogate
    }
};

QTEST_GUILESS_MAIN(CoreBridgeTest)
#include "CoreBridgeTest.moc"
