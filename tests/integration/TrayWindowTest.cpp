// The tray window's views, loaded from the QML module against a controller whose core and
// desktop are fakes; items are found by object name.

#include "../fakes/ControllerRig.h"
#include "window/ButtonAccessible.h"
#include "window/ControllerForeign.h"
#include "window/SecretFieldAccessible.h"
#include "window/ThemeFonts.h"

#include <QAccessible>

#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

Q_IMPORT_QML_PLUGIN(QuorixPlugin)

class TrayWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ControllerRig> rig;
    std::unique_ptr<TrayController> controller;
    std::unique_ptr<QQuickView> view;

    QQuickItem* item(const char* name) { return view->rootObject()->findChild<QQuickItem*>(name); }
    void show(const QString& key) {
        controller->openView(key);
        QTRY_COMPARE(controller->viewKey(), key);
    }

private Q_SLOTS:
    void init() {
        SecretFieldAccessible::install();
        ButtonAccessible::install();
        rig = std::make_unique<ControllerRig>();
        controller = std::make_unique<TrayController>(rig->deps());
        controller->onInit();
        ControllerForeign::instance = controller.get();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath("qrc:/");
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(600, 500);
        view->setSource(QUrl("qrc:/Quorix/TrayWindow.qml"));
        QVERIFY2(view->errors().isEmpty(), qPrintable(view->errors().value(0).toString()));
        view->show();
    }
    void cleanup() {
        view.reset();
        controller.reset();
        rig.reset();
        // What the scene graph gave up is deleted later: let it go before the test ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void viewByExactKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("about") << "about"
                               << "aboutView";
        QTest::newRow("exit") << "exit"
                              << "exitView";
        QTest::newRow("quit") << "quit"
                              << "exitView";
        QTest::newRow("authkey") << "authkey"
                                 << "keyLoginView";
        QTest::newRow("other case") << "About"
                                    << "";
        QTest::newRow("leading blank") << " about"
                                       << "";
        QTest::newRow("connected") << "connected"
                                   << "";
    }
    void viewByExactKey() {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        show(key);
        for (const char* name : {"aboutView", "exitView", "keyLoginView"})
            QCOMPARE(item(name) != nullptr, shown == name);
    }

    void exitTextFollowsTheKey() {
        show("exit");
        QCOMPARE(item("exitText")->property("text").toString(),
                 QStringLiteral("退出后将会断开 Quorix 网络!"));
        show("quit");
        QCOMPARE(item("exitText")->property("text").toString(),
                 QStringLiteral("退出后将会断开 Quorix 网络!\n如需加入需要重新授权!"));
    }

    void confirmUnderExitLeavesWithoutTheCore() {
        show("exit");
        QMetaObject::invokeMethod(item("confirmButton"), "activated");
        QCOMPARE(rig->exit.statuses, QList<int>{0});
        QCOMPARE(rig->core.calls(), 0);
        QVERIFY(rig->notifications.shown.isEmpty());
    }

    void cancelHidesAndKeepsTheKey() {
        show("quit");
        rig->window.visible = true;
        QMetaObject::invokeMethod(item("cancelButton"), "activated");
        QVERIFY(!rig->window.visible);
        QCOMPARE(controller->viewKey(), QStringLiteral("quit"));
        QCOMPARE(rig->core.logouts, 0);
    }

    void aboutReadsTheCoreEachTime() {
        rig->appInfo.info.version = "1.0.15";
        controller->loadDesktopVersion();
        show("about");
        QCOMPARE(item("desktopVersion")->property("text").toString(), QStringLiteral("1.0.1.5"));
        QCOMPARE(item("coreVersion")->property("text").toString(), QStringLiteral("1.82.0"));
        rig->core.versionUnreadable = true;
        QQuickItem* first = item("aboutView");
        show("connected");
        QTRY_VERIFY(!item("aboutView"));
        show("about");
        QVERIFY(item("aboutView") != first);
        QCOMPARE(item("coreVersion")->property("text").toString(), QStringLiteral("不可用"));
        QMetaObject::invokeMethod(item("siteButton"), "activated");
        QCOMPARE(rig->opener.opened, QList<QUrl>{QUrl("https://www.example.net:443/")});
        rig->window.visible = true;
        QMetaObject::invokeMethod(item("okButton"), "activated");
        QVERIFY(!rig->window.visible);
        QCOMPARE(controller->viewKey(), QStringLiteral("about"));
    }

    // The icon and the label of each button sit in the middle of the button.
    void buttonContentIsCentred_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("button");
        QTest::newRow("访问官网") << "about"
                                  << "siteButton";
        QTest::newRow("确定") << "about"
                              << "okButton";
        QTest::newRow("取消") << "exit"
                              << "cancelButton";
        QTest::newRow("确认退出") << "exit"
                                  << "confirmButton";
    }
    void buttonContentIsCentred() {
        QFETCH(QString, key);
        QFETCH(QString, button);
        show(key);
        QQuickItem* b = item(qPrintable(button));
        QTRY_VERIFY(b->width() > 0);
        auto* content = b->findChild<QQuickItem*>("buttonContent");
        const QRectF drawn = content->childrenRect(); // the icon and the label themselves
        const QPointF centre = content->mapToItem(b, drawn.center());
        QVERIFY2(qAbs(centre.x() - b->width() / 2) <= 1 && qAbs(centre.y() - b->height() / 2) <= 1,
                 qPrintable(QStringLiteral("centre %1,%2 in %3x%4")
                                .arg(centre.x())
                                .arg(centre.y())
                                .arg(b->width())
                                .arg(b->height())));
    }

    // The window's fonts: ours that the system has, the Traditional ones first for Traditional
    // texts; the views use the first.
    void fontsForTheLanguage() {
        const QStringList installed{"Noto Sans CJK SC", "Noto Sans CJK TC", "WenQuanYi Micro Hei",
                                    "DejaVu Sans"};
        const auto has = [&](const QString& family) { return installed.contains(family); };
        const QStringList simplifiedFirst{"Noto Sans CJK SC", "Noto Sans CJK TC", "WenQuanYi Micro Hei"};
        QCOMPARE(ThemeFonts::familiesFor(TextLanguage::Chinese, has), simplifiedFirst);
        QCOMPARE(ThemeFonts::familiesFor(TextLanguage::English, has), simplifiedFirst);
        QCOMPARE(ThemeFonts::familiesFor(TextLanguage::TraditionalChinese, has),
                 (QStringList{"Noto Sans CJK TC", "Noto Sans CJK SC", "WenQuanYi Micro Hei"}));
        QCOMPARE(ThemeFonts::familiesFor(TextLanguage::Chinese, [](const QString&) { return false; }),
                 QStringList());
        show("about");
        const QString shown = item("rightsHolder")->property("font").value<QFont>().family();
        QCOMPARE(shown, ThemeFonts::families().value(0));
    }

    void aboutNamesTheRightsHolder() {
        show("about");
        QCOMPARE(item("rightsHolder")->property("text").toString(), QStringLiteral("© Quorix Test Networks"));
    }

    // A screen reader hears the key field's name and hint, and gets its length, never its text.
    void keyFieldToAccessibility() {
        show("authkey");
        QQuickItem* field = item("keyField");
        field->forceActiveFocus();
        for (const QChar c : QStringLiteral("qrx-auth-12345678"))
            QTest::keyClick(view.get(), c.toLatin1());
        QCOMPARE(controller->authKey(), QStringLiteral("qrx-auth-12345678"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("授权密钥"));
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("请输入有效的子网授权密钥"));
        QCOMPARE(a->role(), QAccessible::EditableText);
        QVERIFY(a->state().passwordEdit && a->state().focused);
        QCOMPARE(a->textInterface()->text(0, -1), SecretFieldAccessible::masked(17));
        QCOMPARE(a->text(QAccessible::Value), SecretFieldAccessible::masked(17));
        int start = 0, end = 0;
        QVERIFY(!a->textInterface()->textAtOffset(3, QAccessible::LineBoundary, &start, &end).contains('q'));
        QCOMPARE(a->parent(), QAccessible::queryAccessibleInterface(view.get()));
    }

    // The devices view through its keys: the search has the focus, typing filters, the arrows
    // move, Enter copies, Escape clears and then closes; a refresh keeps all of it.
    void devicesView() {
        rig->commands.setServiceReady(true);
        rig->core.statusReply = {R"({"BackendState": "Running", "TailscaleIPs": ["100.64.0.1"], "Peer": {
            "k1": {"HostName": "web-1", "OS": "linux", "TailscaleIPs": ["100.64.0.2"], "Online": true, "CurAddr": "192.0.2.1:1"},
            "k2": {"HostName": "Web-2", "OS": "windows", "TailscaleIPs": ["100.64.0.3"], "Online": true, "CurAddr": ""},
            "k3": {"HostName": "db", "OS": "linux", "TailscaleIPs": ["100.64.0.4"], "Online": false},
            "k4": {"HostName": "two\nlines <b>bold</b> \ud83d\udc4d\ud83c\udffd", "OS": "li\nnux", "TailscaleIPs": ["100.64.0.9"], "Online": false}}})",
                                 0};
        controller->ready();
        view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        show("devices");
        QQuickItem* field = item("deviceSearch");
        QQuickItem* list = item("deviceList");
        QVERIFY(field && list);
        QTRY_VERIFY2(field->hasActiveFocus(), qPrintable(QDebug::toString(view->activeFocusItem())));
        QCOMPARE(list->property("count").toInt(), 4);
        // An engine name is shown as written, as plain text on one line.
        QQuickItem* shown = nullptr;
        const std::function<void(QQuickItem*)> find = [&](QQuickItem* at) {
            if (at->property("text").toString() ==
                QStringLiteral("two lines <b>bold</b> \U0001F44D\U0001F3FD"))
                shown = at;
            for (QQuickItem* child : at->childItems())
                find(child);
        };
        QTRY_VERIFY((find(list), shown)); // rows are made as the list is laid out
        QCOMPARE(shown->property("lineCount").toInt(), 1);
        QCOMPARE(shown->property("textFormat").toInt(), int(Qt::PlainText));

        const auto type = [&](const char* text) {
            for (const char* c = text; *c; ++c)
                QTest::keyClick(view.get(), *c);
        };
        type("WEB");
        QTRY_COMPARE(list->property("count").toInt(), 2);
        // Down from the search goes to the selected row, the first match that Enter copies; the
        // selected row has the focus, so a screen reader says it.
        const auto focused = [&] {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view->activeFocusItem());
            return a ? a->text(QAccessible::Name) : QString();
        };
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QCOMPARE(focused(), QStringLiteral("web-1, 100.64.0.2, linux, 在线, 直连"));
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 1);
        QCOMPARE(focused(), QStringLiteral("Web-2, 100.64.0.3, windows, 在线, 空闲"));
        QTest::keyClick(view.get(), Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("web-1, 100.64.0.2, linux, 在线, 直连"));
        QTest::keyClick(view.get(), Qt::Key_Up); // from the first row, back to the search
        QVERIFY(field->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Down);
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 1);
        // On a row, Delete types nothing into the search and Backspace edits it as in the field.
        QTest::keyClick(view.get(), Qt::Key_Delete);
        QCOMPARE(field->property("text").toString(), QStringLiteral("WEB"));
        QCOMPARE(controller->devices()->searchText(), QStringLiteral("WEB"));
        QTest::keyClick(view.get(), Qt::Key_Backspace);
        QCOMPARE(field->property("text").toString(), QStringLiteral("WE"));
        QVERIFY(field->hasActiveFocus());
        type("B");
        QTRY_COMPARE(list->property("count").toInt(), 2);
        QTest::keyClick(view.get(), Qt::Key_Down);
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 1);
        // A refresh while the view is open: the same view, search and selection.
        controller->refresh();
        QCOMPARE(controller->viewKey(), QStringLiteral("devices"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("WEB"));
        QCOMPARE(list->property("currentIndex").toInt(), 1);
        QCOMPARE(controller->devices()->currentRow(), 1);

        QTest::keyClick(view.get(), Qt::Key_Return);
        QCOMPARE(rig->clipboard.text, QStringLiteral("100.64.0.3"));
        QCOMPARE(rig->notifications.titles().last(), QStringLiteral("IP 地址已经复制到剪贴板"));

        // Each row is heard with its name, address and state.
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
        QVERIFY(rows);
        QCOMPARE(rows->role(), QAccessible::List);
        QStringList heard;
        for (int i = 0; i < rows->childCount(); ++i)
            if (rows->child(i)->role() == QAccessible::ListItem)
                heard << rows->child(i)->text(QAccessible::Name);
        QCOMPARE(heard, QStringList({"web-1, 100.64.0.2, linux, 在线, 直连",
                                     "Web-2, 100.64.0.3, windows, 在线, 空闲"}));

        type("zz"); // from the row, into the search
        QCOMPARE(field->property("text").toString(), QStringLiteral("WEBzz"));
        QTRY_VERIFY(item("noDevices")->isVisible());
        QCOMPARE(item("noDevices")->property("text").toString(), QStringLiteral("没有匹配的设备"));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(list->property("count").toInt(), 4);
        QVERIFY(field->hasActiveFocus());
        // Backspace on a row takes the last character away whole: an emoji with its skin tone.
        QTest::sendKeyEvent(QTest::Click, view.get(), Qt::Key_unknown, QStringLiteral("\U0001F44D\U0001F3FD"),
                            Qt::NoModifier);
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QTest::keyClick(view.get(), Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QTest::keyClick(view.get(), Qt::Key_Backspace);
        QCOMPARE(field->property("text").toString(), QString());
        QTRY_COMPARE(list->property("count").toInt(), 4);
        QVERIFY(field->hasActiveFocus());
        QVERIFY(rig->window.visible);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QVERIFY(!rig->window.visible);
        QCOMPARE(controller->devices()->rowCount(), 0); // a closed view holds no rows
    }

    void keyView() {
        view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        show("authkey");
        QQuickItem* field = item("keyField");
        QQuickItem* button = item("loginButton");
        // A blank key: the error, and no login.
        controller->setAuthKey("   ");
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(controller->authKeyError(), QStringLiteral("请输入有效的授权密钥"));
        QCOMPARE(controller->loginButtonLabel(), QStringLiteral("登录"));
        // Typing sets the key and clears the error at the first keystroke.
        field->forceActiveFocus();
        QTest::keyClick(view.get(), Qt::Key_Q);
        QCOMPARE(controller->authKey(), QStringLiteral("   q"));
        QCOMPARE(controller->authKeyError(), QString());
        // Enter starts no login.
        QTest::keyClick(view.get(), Qt::Key_Return);
        QCOMPARE(controller->loginButtonLabel(), QStringLiteral("登录"));
        QVERIFY(rig->core.keyLogins.isEmpty());
        // The running state disables both and shows the indicator; the wait is virtual, so the
        // login has run by now and the label is back.
        // A screen reader hears the state the button has, and its press does nothing while the
        // button is disabled.
        QVERIFY(field->isEnabled() && button->isEnabled());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
        QVERIFY(spoken && spoken->actionInterface());
        QCOMPARE(spoken->role(), QAccessible::Button);
        QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("登录"));
        QVERIFY(!spoken->state().disabled);
        int checkedWhileRunning = 0;
        QObject::connect(controller.get(), &TrayController::loggingInChanged, this, [&] {
            if (controller->loginButtonLabel() == QStringLiteral("正在登录...")) {
                QVERIFY(!field->isEnabled() && !button->isEnabled());
                ++checkedWhileRunning;
                QVERIFY(item("loginProgress")->isVisible());
                QVERIFY(spoken->state().disabled);
                QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("正在登录..."));
                QCOMPARE(spoken->childCount(), 1); // the progress indicator
                QCOMPARE(spoken->child(0)->role(), QAccessible::ProgressBar);
                QCOMPARE(spoken->child(0)->parent(), spoken);
                spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            }
        });
        spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(checkedWhileRunning, 1);
        QCOMPARE(rig->core.keyLogins.size(), 1);
        QVERIFY(field->isEnabled() && button->isEnabled() && !spoken->state().disabled);
        // The field has the focus again, the key in it ready to be corrected.
        QTRY_VERIFY(field->hasActiveFocus());
        // The longest error line (the English one) wraps inside its own area, within the view.
        controller->setAuthKeyError(
            QStringLiteral("Login failed. Check your key or contact your network administrator!"));
        QQuickItem* error = item("keyError");
        QTRY_VERIFY(error->property("lineCount").toInt() >= 2);
        QTRY_VERIFY(error->height() >= error->property("contentHeight").toReal());
        const QRectF shown = error->mapRectToItem(item("keyLoginView"), error->boundingRect());
        QVERIFY2(QRectF(0, 0, 420, 300).contains(shown), qPrintable(QDebug::toString(shown)));
    }
};

QTEST_MAIN(TrayWindowTest)
#include "TrayWindowTest.moc"
