// The client's language: which one the system's languages choose, and the controller's texts in
// Chinese (the source texts, no catalogue) and in English (the built catalogue).

#include "core/StatusDocument.h"
#include "desktop/Language.h"
#include "tray/TrayMenuModel.h"
#include "tray/TrayTexts.h"

#include <QTest>
#include <QTranslator>

namespace T = TrayTexts;
Q_DECLARE_METATYPE(TextLanguage)

namespace {

const QString catalogue = QStringLiteral(QUORIX_BUILD_DIR "/src/app/quorix_en.qm");

// The labels of a full menu, its submenus flattened, for a running device with one other device.
QStringList menuTexts() {
    TrayMenuModel model;
    model.buildFull({});
    const StatusDocument status = readStatusDocument(
        R"({"BackendState": "Running", "TailscaleIPs": ["100.64.0.1"], "Peer": {"k": {"HostName": "北京-web",
            "OS": "linux", "TailscaleIPs": ["100.64.0.2"], "Online": true, "CurAddr": "192.0.2.1:41641"}}})");
    model.showStatus(&status);
    model.showDns(true);
    model.showRoutes(false);
    QStringList out;
    const std::function<void(const TrayMenu&)> walk = [&](const TrayMenu& menu) {
        for (const auto& item : menu) {
            if (item->type != QLatin1String("separator"))
                out << item->label;
            if (item->submenu)
                walk(*item->submenu);
        }
    };
    walk(model.menu());
    out << model.toolTip();
    return out;
}

// Texts the controller shows beside its menu: notifications, the tooltips, the login flows.
QStringList otherTexts() {
    return {T::addressCopied(),       T::installed().arg(QStringLiteral("quorixd")),
            T::toolTipNeedsLogin(),   T::launchAtLoginEnableFailed(),
            T::keyLoginFailedLine(),  T::loginButtonBusy(),
            T::windowUnavailable()};
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void languageFollowsTheSystem_data() {
        QTest::addColumn<QString>("messagesLocale");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<TextLanguage>("language");
        QTest::newRow("C and POSIX") << "C" << QStringList{"C"} << TextLanguage::Chinese;
        QTest::newRow("none") << "" << QStringList{} << TextLanguage::Chinese;
        QTest::newRow("zh_CN") << "zh_CN.UTF-8" << QStringList{"zh-CN", "zh-Hans-CN", "zh"} << TextLanguage::Chinese;
        QTest::newRow("zh_TW") << "zh_TW.UTF-8" << QStringList{"zh-TW", "zh-Hant-TW"} << TextLanguage::Chinese;
        QTest::newRow("en_US") << "en_US.UTF-8" << QStringList{"en-US", "en-Latn-US", "en"} << TextLanguage::English;
        QTest::newRow("de_DE") << "de_DE.UTF-8" << QStringList{"de-DE", "de-Latn-DE", "de"} << TextLanguage::English;
        QTest::newRow("fr_FR") << "fr_FR" << QStringList{"fr-FR", "fr-Latn-FR", "fr"} << TextLanguage::English;
        QTest::newRow("German, then Chinese")
            << "de_DE.UTF-8" << QStringList{"de", "de-DE", "zh-CN", "zh"} << TextLanguage::Chinese;
        QTest::newRow("English before Chinese")
            << "zh_CN.UTF-8" << QStringList{"en-US", "en", "zh-CN", "zh"} << TextLanguage::English;
        QTest::newRow("Chinese before English")
            << "en_US.UTF-8" << QStringList{"zh-CN", "zh", "en-US"} << TextLanguage::Chinese;
        // glibc ignores LANGUAGE under C and POSIX: LANG=C LANGUAGE=en is Chinese.
        QTest::newRow("LANG=C LANGUAGE=en") << "C" << QStringList{"en", "en-Latn-US", "en-US"} << TextLanguage::Chinese;
        QTest::newRow("C.UTF-8, LANGUAGE=en") << "C.UTF-8" << QStringList{"en", "en-US"} << TextLanguage::Chinese;
        QTest::newRow("POSIX, LANGUAGE=en") << "POSIX" << QStringList{"en"} << TextLanguage::Chinese;
        // Chinese locales whose language code is not zh (as Qt lists them).
        QTest::newRow("cmn_TW") << "cmn_TW.UTF-8" << QStringList{"cmn-TW", "C"} << TextLanguage::Chinese;
        QTest::newRow("hak_TW") << "hak_TW" << QStringList{"hak-TW", "C"} << TextLanguage::Chinese;
        QTest::newRow("nan_TW, then English")
            << "en_US.UTF-8" << QStringList{"nan-TW", "C", "en", "en-US"} << TextLanguage::Chinese;
        QTest::newRow("lzh_TW") << "lzh_TW.UTF-8" << QStringList{"lzh-TW", "C"} << TextLanguage::Chinese;
        QTest::newRow("yue_HK") << "yue_HK.UTF-8" << QStringList{"yue-HK", "yue-Hant-HK", "yue"} << TextLanguage::Chinese;
        QTest::newRow("a name that only starts like one")
            << "en_US.UTF-8" << QStringList{"nano", "en"} << TextLanguage::English;
    }
    void languageFollowsTheSystem() {
        QFETCH(QString, messagesLocale);
        QFETCH(QStringList, uiLanguages);
        QFETCH(TextLanguage, language);
        QCOMPARE(textLanguageFor(messagesLocale, uiLanguages), language);
    }

    // Each text in both languages; the engine's texts (the device's name and OS, the state it
    // names) are never translated.
    void controllerTextsInBothLanguages() {
        QVERIFY(!installTranslations(TextLanguage::Chinese, catalogue));
        const QStringList chinese = menuTexts() + otherTexts();
        QTranslator* english = installTranslations(TextLanguage::English, catalogue);
        QVERIFY2(english, "the English catalogue did not load");
        const QStringList translated = menuTexts() + otherTexts();
        QCoreApplication::removeTranslator(english);
        delete english;
        QCOMPARE(menuTexts() + otherTexts(), chinese);

        const QList<std::pair<QString, QString>> expected{
            {"设备离线", "Device offline"},
            {"100.64.0.1", "100.64.0.1"},
            {"登录网络", "Join network"},
            {"网页登录", "Log in with browser"},
            {"密钥登录", "Log in with key"},
            {"退出网络", "Leave network"},
            {"重启服务(管理员)", "Restart service (admin)"},
            {"我的设备", "My devices"},
            {"查找设备...", "Find device..."},
            {"北京-web [100.64.0.2] (linux) [直连]", "北京-web [100.64.0.2] (linux) [direct]"},
            {"设置", "Settings"},
            {"高级DNS(已启用)", "Advanced DNS (on)"},
            {"子网路由(已禁用)", "Subnet routes (off)"},
            {"设置开机启动", "Launch at login"},
            {"自动更新版本", "Automatic updates"},
            {"用户中心", "User Center"},
            {"关于", "About"},
            {"退出", "Quit"},
            {"Quorix: Running", "Quorix: Running"},
            {"IP 地址已经复制到剪贴板", "IP address copied to the clipboard"},
            {"quorixd 服务安装成功", "quorixd service installed"},
            {"Quorix: 需要加入网络", "Quorix: not in a network yet"},
            {"启用开机启动失败", "Could not enable launch at login"},
            {"登录失败, 请检查您的密钥是否正确或者联系子网管理员!",
             "Login failed. Check your key or contact your network administrator!"},
            {"正在登录...", "Logging in..."},
            {"无法打开窗口,请重新安装 Quorix", "Cannot open the window, please reinstall Quorix"},
        };
        QCOMPARE(chinese.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(chinese[i], expected[i].first);
            QCOMPARE(translated[i], expected[i].second);
        }
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "TranslationsTest.moc"
