// The client's language: which one the system's languages choose, and the controller's texts in
// Simplified Chinese (the source texts, no catalogue), English and Traditional Chinese (the built
// catalogues).

#include "core/StatusDocument.h"
#include "desktop/Language.h"
#include "tray/TrayMenuModel.h"
#include "tray/TrayTexts.h"

#include <QTest>
#include <QTranslator>

namespace T = TrayTexts;
// Makes the enum known to Qt's meta-type system, so that it can be a column type of the data table
// below. The macro has to stand outside any namespace, ahead of the first use.
Q_DECLARE_METATYPE(TextLanguage)

namespace {

// The folder given to installTranslations. The build directory is a string literal joined in at
// compile time, so the catalogues must be built there before the test runs.
const QString catalogues = QStringLiteral(QUORIX_BUILD_DIR "/src/app");

// The labels of a full menu, its submenus flattened, for a running device with one other device.
QStringList menuTexts() {
    TrayMenuModel model;
    model.buildFull({});
    const StatusDocument status = readStatusDocument(
        R"({"BackendState": "Running", "TailscaleIPs": ["100.64.0.1"], "Peer": {"k": {"HostName": "北京-web",
            "OS": "linux", "TailscaleIPs": ["100.64.0.2"], "Online": true, "CurAddr": "192.0.2.1:41641"}}})");
    model.showStatus(&status);
    // One switch on and the other off, so that both endings, "(已启用)" and "(已禁用)", are among the
    // collected labels.
    model.showDns(true);
    model.showRoutes(false);
    QStringList out;
    // A std::function rather than auto, because the lambda calls itself through the captured
    // reference.
    const std::function<void(const TrayMenu&)> walk = [&](const TrayMenu& menu) {
        for (const auto& item : menu) {
            // A separator has no text to translate; an entry for it would shift the rows after it
            // against the expected table.
            if (item->type != TrayMenuItem::Type::Separator)
                out << item->label;
            // Depth first: a submenu's labels come directly after the label of the item that opens
            // it. The expected table is written in this order.
            if (item->submenu)
                walk(*item->submenu);
        }
    };
    walk(model.menu());
    // The tooltip goes last, after the 23 labels, as the row "Quorix: Running".
    out << model.toolTip();
    return out;
}

// Texts the controller shows beside its menu: notifications, the tooltips, the login flows.
QStringList otherTexts() {
    // The order is that of the last nine rows of the expected table. Placeholders are filled after
    // the text is looked up, so "quorixd" and "example.com" are the same in each language.
    return {T::addressCopied(),
            T::installed().arg(QStringLiteral("quorixd")),
            T::toolTipNeedsLogin(),
            T::launchAtLoginEnableFailed(),
            T::keyLoginFailedLine(),
            T::loginButtonBusy(),
            T::windowUnavailable(),
            T::toolTipPaused(),
            T::toolTipNetwork().arg(QStringLiteral("example.com"))};
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this first and then runs languageFollowsTheSystem once for each row. A row
    // holds the locale name for messages, the languages in order of preference, and the language
    // they must lead to.
    void languageFollowsTheSystem_data() {
        QTest::addColumn<QString>("messagesLocale");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<TextLanguage>("language");
        QTest::newRow("C and POSIX") << "C" << QStringList{"C"} << TextLanguage::Chinese;
        // With neither a locale nor a language to go by, the source texts are used.
        QTest::newRow("none") << "" << QStringList{} << TextLanguage::Chinese;
        QTest::newRow("zh_CN") << "zh_CN.UTF-8" << QStringList{"zh-CN", "zh-Hans-CN", "zh"}
                               << TextLanguage::Chinese;
        QTest::newRow("zh_SG") << "zh_SG.UTF-8" << QStringList{"zh-SG", "zh-Hans-SG", "zh"}
                               << TextLanguage::Chinese;
        QTest::newRow("plain zh") << "zh.UTF-8" << QStringList{"zh"} << TextLanguage::Chinese;
        QTest::newRow("zh_TW") << "zh_TW.UTF-8" << QStringList{"zh-TW", "zh-Hant-TW"}
                               << TextLanguage::TraditionalChinese;
        QTest::newRow("zh_HK") << "zh_HK.UTF-8" << QStringList{"zh-HK", "zh-Hant-HK"}
                               << TextLanguage::TraditionalChinese;
        // The region is enough: zh-MO has no script subtag and still means Traditional.
        QTest::newRow("zh_MO") << "zh_MO" << QStringList{"zh-MO", "zh"} << TextLanguage::TraditionalChinese;
        // The list decides over an ordinary locale name: en_US does not make this English.
        QTest::newRow("zh-Hant, no region")
            << "en_US.UTF-8" << QStringList{"zh-Hant", "en"} << TextLanguage::TraditionalChinese;
        // A script that is given outranks the region: Hong Kong alone means Traditional, but
        // zh-Hans-HK is Simplified.
        QTest::newRow("Hans in Hong Kong")
            << "zh_HK.UTF-8" << QStringList{"zh-Hans-HK"} << TextLanguage::Chinese;
        // The first usable entry wins, so neither the zh_TW locale nor the later zh-TW changes the
        // result.
        QTest::newRow("LANG=zh_TW LANGUAGE=zh_CN")
            << "zh_TW.UTF-8" << QStringList{"zh-CN", "zh-Hans-CN", "zh-TW"} << TextLanguage::Chinese;
        QTest::newRow("zh_TW under LC_ALL=C") << "C" << QStringList{"zh-TW"} << TextLanguage::Chinese;
        QTest::newRow("en_US") << "en_US.UTF-8" << QStringList{"en-US", "en-Latn-US", "en"}
                               << TextLanguage::English;
        // A language without a catalogue of its own falls back to English, not to the Chinese
        // source texts.
        QTest::newRow("de_DE") << "de_DE.UTF-8" << QStringList{"de-DE", "de-Latn-DE", "de"}
                               << TextLanguage::English;
        QTest::newRow("fr_FR") << "fr_FR" << QStringList{"fr-FR", "fr-Latn-FR", "fr"}
                               << TextLanguage::English;
        // German is passed over while a later entry can still be served; the fallback to English
        // applies when none can.
        QTest::newRow("German, then Chinese")
            << "de_DE.UTF-8" << QStringList{"de", "de-DE", "zh-CN", "zh"} << TextLanguage::Chinese;
        QTest::newRow("English before Chinese")
            << "zh_CN.UTF-8" << QStringList{"en-US", "en", "zh-CN", "zh"} << TextLanguage::English;
        QTest::newRow("Chinese before English")
            << "en_US.UTF-8" << QStringList{"zh-CN", "zh", "en-US"} << TextLanguage::Chinese;
        // glibc ignores LANGUAGE under C and POSIX: LANG=C LANGUAGE=en is Chinese.
        QTest::newRow("LANG=C LANGUAGE=en")
            << "C" << QStringList{"en", "en-Latn-US", "en-US"} << TextLanguage::Chinese;
        // The encoding suffix does not make it another locale: C.UTF-8 overrules the language list
        // just as C does.
        QTest::newRow("C.UTF-8, LANGUAGE=en")
            << "C.UTF-8" << QStringList{"en", "en-US"} << TextLanguage::Chinese;
        QTest::newRow("POSIX, LANGUAGE=en") << "POSIX" << QStringList{"en"} << TextLanguage::Chinese;
        // Chinese locales whose language code is not zh (as Qt lists them).
        QTest::newRow("cmn_TW") << "cmn_TW.UTF-8" << QStringList{"cmn-TW", "C"}
                                << TextLanguage::TraditionalChinese;
        QTest::newRow("hak_TW") << "hak_TW" << QStringList{"hak-TW", "C"} << TextLanguage::TraditionalChinese;
        // A "C" inside the language list is not the C locale: nan-TW before it decides, and the
        // English after it is not reached.
        QTest::newRow("nan_TW, then English")
            << "en_US.UTF-8" << QStringList{"nan-TW", "C", "en", "en-US"} << TextLanguage::TraditionalChinese;
        QTest::newRow("lzh_TW") << "lzh_TW.UTF-8" << QStringList{"lzh-TW", "C"}
                                << TextLanguage::TraditionalChinese;
        QTest::newRow("yue_HK") << "yue_HK.UTF-8" << QStringList{"yue-HK", "yue-Hant-HK", "yue"}
                                << TextLanguage::TraditionalChinese;
        QTest::newRow("cmn_CN") << "cmn_CN.UTF-8" << QStringList{"cmn-CN"} << TextLanguage::Chinese;
        // The language code is compared whole: "nano" begins with "nan" but is passed over, and
        // "en" decides.
        QTest::newRow("a name that only starts like one")
            << "en_US.UTF-8" << QStringList{"nano", "en"} << TextLanguage::English;
    }
    void languageFollowsTheSystem() {
        QFETCH(QString, messagesLocale);
        QFETCH(QStringList, uiLanguages);
        QFETCH(TextLanguage, language);
        QCOMPARE(textLanguageFor(messagesLocale, uiLanguages), language);
    }

    // Started from Finder or at login, a macOS app has no locale variable: the preferred
    // languages decide there, where Linux runs such a process in the C locale.
    void noLocaleVariable() {
        const auto macOS = NoLocaleVariable::MeansPreferredLanguages;
        QCOMPARE(textLanguageFor(QString(), {"en-US"}, macOS), TextLanguage::English);
        QCOMPARE(textLanguageFor(QString(), {"zh-Hant-TW", "en-US"}, macOS),
                 TextLanguage::TraditionalChinese);
        QCOMPARE(textLanguageFor(QString(), {"de-DE"}, macOS), TextLanguage::English);
        // Without the third argument an empty locale counts as the C locale, so the preferred
        // English is ignored.
        QCOMPARE(textLanguageFor(QString(), {"en-US"}), TextLanguage::Chinese);
        QCOMPARE(textLanguageFor("C", {"en-US"}, macOS), TextLanguage::Chinese); // set, and C
    }

    // Each text in each language; the engine's texts (the device's name and OS, the state it
    // names) are never translated.
    void controllerTextsInEachLanguage() {
        // Chinese needs no catalogue, hence the null result. It is collected while no translator
        // is installed and serves as the baseline for the check further down.
        QVERIFY(!installTranslations(TextLanguage::Chinese, catalogues));
        const QStringList chinese = menuTexts() + otherTexts();
        const auto textsIn = [](TextLanguage language) {
            QTranslator* translator = installTranslations(language, catalogues);
            // A missing catalogue gives a list of one entry that names it, so the size comparison
            // below fails instead of the texts being read in the wrong language.
            if (!translator)
                return QStringList{QStringLiteral("no catalogue %1").arg(catalogueName(language))};
            const QStringList texts = menuTexts() + otherTexts();
            // The translator has to go before the next language is collected, or its texts would
            // still be found there. The caller also deletes it.
            QCoreApplication::removeTranslator(translator);
            delete translator;
            return texts;
        };
        const QStringList english = textsIn(TextLanguage::English);
        const QStringList traditional = textsIn(TextLanguage::TraditionalChinese);
        // With both translators removed the texts are Chinese again, so no text is kept from the
        // language in which it was first looked up.
        QCOMPARE(menuTexts() + otherTexts(), chinese);

        struct Texts {
            const char* chinese;
            const char* english;
            const char* traditional;
        };
        // Rows are matched by position: first menuTexts, then otherTexts. A new menu item or text
        // needs its row at the same place.
        const QList<Texts> expected{
            {"断开连接", "Disconnect", "中斷連線"},
            {"设备离线", "Device offline", "裝置離線"},
            {"100.64.0.1", "100.64.0.1", "100.64.0.1"},
            {"登录网络", "Join network", "加入網路"},
            {"网页登录", "Log in with a browser", "網頁登入"},
            {"密钥登录", "Log in with a key", "金鑰登入"},
            {"退出网络", "Leave network", "離開網路"},
            {"重启服务(管理员)", "Restart service (admin)", "重新啟動服務（管理員）"},
            {"我的设备", "My devices", "我的裝置"},
            {"查找设备...", "Find a device...", "尋找裝置..."},
            {"北京-web [100.64.0.2] (linux) [直连]", "北京-web [100.64.0.2] (linux) [direct]",
             "北京-web [100.64.0.2] (linux) [直連]"},
            {"出口节点", "Exit node", "出口節點"},
            {"不使用", "None", "不使用"},
            {"允许访问本地网络", "Allow local network access", "允許存取區域網路"},
            {"提供出口节点", "Offer as exit node", "提供出口節點"},
            {"设置", "Settings", "設定"},
            {"高级DNS(已启用)", "Advanced DNS (on)", "進階 DNS（已啟用）"},
            {"子网路由(已禁用)", "Subnet routes (off)", "子網路路由（已停用）"},
            {"设置开机启动", "Launch at login", "開機時啟動"},
            {"自动更新版本", "Automatic updates", "自動更新版本"},
            {"用户中心", "User center", "使用者中心"},
            {"关于", "About", "關於"},
            {"退出", "Quit", "結束"},
            {"Quorix: Running", "Quorix: Running", "Quorix：Running"},
            {"IP 地址已经复制到剪贴板", "IP address copied to the clipboard", "IP 位址已複製到剪貼簿"},
            {"quorixd 服务安装成功", "quorixd service installed", "quorixd 服務安裝成功"},
            {"Quorix: 需要加入网络", "Quorix: not in a network yet", "Quorix：需要加入網路"},
            {"启用开机启动失败", "Could not enable launch at login", "無法啟用開機時啟動"},
            {"登录失败, 请检查您的密钥是否正确或者联系子网管理员!",
             "Login failed. Check your key or contact your network administrator!",
             "登入失敗，請確認您的金鑰是否正確，或聯絡子網路管理員！"},
            {"正在登录...", "Logging in...", "正在登入..."},
            {"无法打开窗口,请重新安装 Quorix", "Cannot open the window, please reinstall Quorix",
             "無法開啟視窗，請重新安裝 Quorix"},
            {"Quorix: 已断开", "Quorix: Disconnected", "Quorix：已中斷連線"},
            {"网络:example.com", "Network: example.com", "網路：example.com"},
        };
        // QCOMPARE leaves the test on a mismatch, so the loop below cannot index past the end of a
        // shorter list.
        QCOMPARE(chinese.size(), expected.size());
        QCOMPARE(english.size(), expected.size());
        QCOMPARE(traditional.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(chinese[i], QString::fromUtf8(expected[i].chinese));
            QCOMPARE(english[i], QString::fromUtf8(expected[i].english));
            QCOMPARE(traditional[i], QString::fromUtf8(expected[i].traditional));
        }
    }
};

// No window is needed, but a QCoreApplication is, since translators are installed on it; this main
// creates one without a GUI.
QTEST_GUILESS_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
