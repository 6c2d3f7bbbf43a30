// The tray's one long-lived menu, changed in place by each hand-over of the model (offscreen:
// the menu is real, the icon is not shown).

#include "desktop/qt/QtTray.h"
#include "desktop/qt/TrayMessageNotifications.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextDocument>

Q_DECLARE_METATYPE(QtTray::MenuOpening)

namespace {

using Type = TrayMenuItem::Type;

TrayMenuItemPtr item(const QString& key, TrayMenuItem::Type type, const QString& label,
                     bool disabled = false) {
    return TrayMenuItem::make(key, type, label, disabled);
}

TrayMenuItemPtr separator() {
    return item({}, Type::Separator, {}, true);
}

TrayMenuItemPtr device(const QString& key, const QString& label, bool online) {
    auto d = item(key, Type::Checkbox, label, !online);
    d->toolTip = label;
    d->checked = online;
    return d;
}

QStringList texts(const QMenu& menu) {
    QStringList out;
    for (QAction* a : menu.actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

class QtTrayTest : public QObject {
    Q_OBJECT

    TrayMenu devicesMenu(int count, const QString& suffix = {}) {
        TrayMenu devices;
        for (int i = 0; i < count; ++i)
            devices.push_back(device(QStringLiteral("nodekey:%1").arg(i),
                                     QStringLiteral("host-%1%2").arg(i).arg(suffix), i % 2 == 0));
        auto machines = item("machines", Type::Submenu, "我的设备");
        machines->submenu = devices;
        return {item("account", Type::Normal, "设备在线"), separator(), machines, separator(),
                item("exit", Type::Normal, "退出")};
    }

private Q_SLOTS:
    void labelsShowAsWritten_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("_ and &") << "my_host & co"
                                 << "my_host && co";
        QTest::newRow("two &") << "a & b & c"
                               << "a && b && c";
    }
    void labelsShowAsWritten() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QtTray tray;
        tray.setContextMenu({device("k", label, true)});
        QCOMPARE(tray.menu().actions().at(0)->text(), text);
        QCOMPARE(tray.menu().actions().at(0)->toolTip(), label);
    }

    // Both sizes of each icon, for a sharp icon at scale 2; the menu bar's own 18-point artwork
    // where the platform opens the menu (macOS).
    void iconOffersBothSizes_data() {
        QTest::addColumn<QtTray::MenuOpening>("opening");
        QTest::addColumn<QList<QSize>>("sizes");
        QTest::newRow("tray") << QtTray::MenuOpening::ByClient << QList<QSize>{{22, 22}, {44, 44}};
        QTest::newRow("menu bar") << QtTray::MenuOpening::ByPlatform << QList<QSize>{{18, 18}, {36, 36}};
    }
    void iconOffersBothSizes() {
        QFETCH(QtTray::MenuOpening, opening);
        QFETCH(QList<QSize>, sizes);
        QtTray tray(opening);
        for (const char* asset : {"images/tray_icon_red.png", "images/tray_icon_white.png",
                                  "images/tray_icon_blue.png", "images/tray_icon_white_exit.png"}) {
            tray.setIcon(asset);
            QCOMPARE(tray.icon().icon().availableSizes(), sizes);
        }
    }

    // Qt renders a tooltip that looks like markup as rich text; a device name is shown as written.
    void markupInATooltipShowsAsWritten() {
        QtTray tray;
        const QString label = QStringLiteral("<img src=x> <b>big</b> & co [100.64.0.2]");
        tray.setContextMenu({device("k", label, true)});
        const QString tip = tray.menu().actions().at(0)->toolTip();
        QVERIFY(!tip.contains(QLatin1String("<img")));
        QTextDocument shown;
        shown.setHtml(tip);
        QCOMPARE(shown.toPlainText(), label);
    }

    // A submenu is filled when it opens, and kept in step while it is open.
    void handOversChangeTheMenuInPlace() {
        QtTray tray;
        tray.setContextMenu(devicesMenu(3));
        QMenu* devices = tray.menu().actions().at(2)->menu();
        QVERIFY(devices);
        QVERIFY(devices->actions().isEmpty()); // not opened yet
        emit devices->aboutToShow();
        QCOMPARE(texts(tray.menu()), QStringList({"设备在线", "-", "我的设备", "-", "退出"}));
        QCOMPARE(texts(*devices), QStringList({"host-0", "host-1", "host-2"}));
        QVERIFY(devices->actions().at(0)->isChecked() && devices->actions().at(0)->isEnabled());
        QVERIFY(!devices->actions().at(1)->isChecked() && !devices->actions().at(1)->isEnabled());
        const QList<QAction*> before = devices->actions();
        const QPointer<QAction> gone = before.at(1);

        // A label changes, a device goes, another comes, one moves to the front.
        TrayMenu next = devicesMenu(3);
        TrayMenu& list = *next[2]->submenu;
        list[0]->label = "host-0 renamed";
        list.erase(list.begin() + 1);
        list.push_back(device("nodekey:9", "host-9", true));
        std::rotate(list.begin(), list.begin() + 1, list.end()); // host-2, host-9, host-0
        tray.setContextMenu(next);
        QCOMPARE(tray.menu().actions().at(2)->menu(), devices);                 // the same submenu
        QCOMPARE(texts(*devices), QStringList({"host-0", "host-1", "host-2"})); // closed: as it was
        emit devices->aboutToShow();
        QCOMPARE(texts(*devices), QStringList({"host-2", "host-9", "host-0 renamed"}));
        QCOMPARE(devices->actions().at(0), before.at(2));
        QCOMPARE(devices->actions().at(2), before.at(0));
        QTRY_VERIFY(gone.isNull()); // host-1's action is deleted (later: a click may be running)
    }

    void manyHandOversMakeNoNewActions() {
        QtTray tray;
        tray.setContextMenu(devicesMenu(5000));
        QMenu& devices = *tray.menu().actions().at(2)->menu();
        emit devices.aboutToShow();
        const qsizetype actions = tray.menu().findChildren<QAction*>().size();
        QString clicked;
        for (int i = 0; i < 20; ++i) {
            TrayMenu menu = devicesMenu(5000, i % 2 ? " (changed)" : "");
            for (const TrayMenuItemPtr& d : *menu[2]->submenu)
                d->clickAction = [&](TrayMenuItem& c) { clicked = c.key; };
            tray.setContextMenu(menu);
            emit devices.aboutToShow();
        }
        QCOMPARE(tray.menu().findChildren<QAction*>().size(), actions);
        // A click on an entry afterwards still reaches that entry.
        tray.menu().actions().at(2)->menu()->actions().at(4320)->trigger();
        QCOMPARE(clicked, QStringLiteral("nodekey:4320"));
    }

    void clickRunsTheActionAndHandsOverAChangedMark() {
        QtTray tray;
        QStringList order;
        auto route = item("route", Type::Checkbox, "子网路由(已禁用)");
        route->checked = false;
        route->clickAction = [&](TrayMenuItem& i) {
            order << "action";
            i.checked = true;
            i.label = "子网路由(已启用)";
        };
        auto dns = item("dns", Type::Checkbox, "高级DNS(已启用)");
        dns->checked = true;
        dns->clickAction = [&](TrayMenuItem&) { order << "action"; }; // the model keeps its mark
        tray.setContextMenu({route, dns});

        tray.menu().actions().at(0)->trigger();
        QCOMPARE(order, QStringList({"action"}));
        // The changed mark was handed over again by the tray itself.
        QVERIFY(tray.menu().actions().at(0)->isChecked());
        QCOMPARE(tray.menu().actions().at(0)->text(), QStringLiteral("子网路由(已启用)"));

        tray.menu().actions().at(1)->trigger(); // Qt toggles it; the model decides
        QVERIFY(tray.menu().actions().at(1)->isChecked());
    }

    // A menu opened by the platform is a press of the icon, answered before it shows; the
    // pop-up asked for meanwhile does not open it twice.
    void menuOpenedByThePlatformIsAPress() {
        QtTray tray;
        tray.setContextMenu({item("exit", Type::Normal, "退出")});
        int presses = 0;
        tray.iconPressed = [&] {
            ++presses;
            tray.setContextMenu(
                {item("account", Type::Normal, "设备在线"), item("exit", Type::Normal, "退出")});
            tray.popUpContextMenu();
        };
        emit tray.menu().aboutToShow();
        QCOMPARE(presses, 1);
        QCOMPARE(texts(tray.menu()), QStringList({"设备在线", "退出"}));
        tray.menu().hide();
    }

    // In the macOS menu bar Qt opens the native menu on every click and reports the click first:
    // one press, one refresh, and nothing opens a menu of Qt's own. A second start there cannot
    // open the menu: the controller says so instead.
    void menuBarClickIsOnePress() {
        QtTray tray(QtTray::MenuOpening::ByPlatform);
        tray.setContextMenu({item("exit", Type::Normal, "退出")});
        int presses = 0;
        bool opening = false;
        tray.iconPressed = [&] {
            ++presses;
            opening = tray.popUpContextMenu();
        };
        for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick})
            emit tray.icon().activated(reason);
        QCOMPARE(presses, 0);
        emit tray.menu().aboutToShow();
        QCOMPARE(presses, 1);
        QVERIFY(opening);
        QVERIFY(!tray.menu().isVisible());
        QVERIFY(!tray.popUpContextMenu());
        QVERIFY(!tray.menu().isVisible());
    }

    // macOS notifications are the icon's messages, which have no buttons: a click on the latest
    // runs its first action (an update's download page), and a later one without an action
    // replaces it.
    void clickOnAMessageRunsItsAction() {
        QtTray tray;
        TrayMessageNotifications notifications(tray.icon());
        QStringList invoked;
        Notification update;
        update.title = "Quorix 1.0.16 可以下载了";
        update.actions << NotificationAction{"default", "下载"};
        update.actionInvoked = [&](const QString& id) { invoked << id; };
        notifications.show(update);
        emit tray.icon().messageClicked();
        QCOMPARE(invoked, QStringList{"default"});
        Notification plain;
        plain.title = "已禁用DNS";
        notifications.show(plain);
        emit tray.icon().messageClicked();
        QCOMPARE(invoked, QStringList{"default"});
    }
};

QTEST_MAIN(QtTrayTest)
#include "QtTrayTest.moc"
