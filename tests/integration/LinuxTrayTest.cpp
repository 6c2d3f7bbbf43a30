// The Linux tray over a private session bus: a watcher and host of the test's own that come and
// go, and a host's reads of the menu over DBusMenu (depth and property filters, AboutToShow,
// clicks, the signals of a hand-over).

#include "desktop/qt/LinuxTray.h"
#include "../fakes/FakeStatusNotifierWatcher.h"
#include "../fakes/PrivateBus.h"
#include "DBusMenuProxy.h"
#include "desktop/qt/sni/DBusInterface.h"
#include "desktop/qt/sni/DBusMenuExporter.h"
#include "desktop/qt/sni/StatusNotifierItem.h"
#include "desktop/qt/sni/TrayDBusTypes.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>

using Watcher = FakeStatusNotifierWatcher;

namespace {

using Type = TrayMenuItem::Type;
// A watcher whose host is there, but which cannot say so the first `failures` times it is asked
// (a panel busy starting): it answers with an error.
class BusyWatcher : public QDBusVirtualObject {
public:
    int failures = 2;
    int asked = 0;
    QStringList registered;
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        if (m.member() == QLatin1String("Get")) {
            c.send(asked++ < failures ? m.createErrorReply(QDBusError::Failed, QStringLiteral("busy"))
                                      : m.createReply(QVariant::fromValue(QDBusVariant(true))));
            return true;
        }
        if (m.member() == QLatin1String("RegisterStatusNotifierItem")) {
            registered << m.arguments().value(0).toString();
            c.send(m.createReply());
            return true;
        }
        return false;
    }
};
} // namespace

// Receives the menu's signals.
class MenuSignals : public QObject {
    Q_OBJECT
public:
    QList<QPair<uint, int>> layouts;
    QList<QDBusMessage> properties;
public Q_SLOTS:
    void layoutUpdated(uint revision, int parent) { layouts << qMakePair(revision, parent); }
    void itemsPropertiesUpdated(const QDBusMessage& m) { properties << m; }
};

namespace {

TrayMenuItemPtr item(const QString& key, TrayMenuItem::Type type, const QString& label) {
    auto i = TrayMenuItem::make(key, type, label);
    if (i->checked)
        i->checked = true;
    return i;
}

} // namespace

class LinuxTrayTest : public QObject {
    Q_OBJECT

    PrivateBus bus;
    QString address;
    int connections = 0;

    // A connection of its own, as another process has.
    QDBusConnection connect() {
        return QDBusConnection::connectToBus(address, QStringLiteral("peer%1").arg(++connections));
    }
    static QString watcherName() { return QStringLiteral("org.kde.StatusNotifierWatcher"); }
    static bool serve(QDBusConnection& c, Watcher& w) {
        // The last watcher's name goes when the bus has seen its connection close.
        QDeadlineTimer deadline(5000);
        while (c.interface()->isServiceRegistered(watcherName()) && !deadline.hasExpired())
            QTest::qWait(20);
        return c.registerObject("/StatusNotifierWatcher", &w,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                    QDBusConnection::ExportAllProperties) &&
               c.registerService(watcherName());
    }
    QDBusMessage call(QDBusConnection& c, const QString& service, const QString& method,
                      const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, StatusNotifierItem::menuPath,
                                                        DBusMenuExporter::interfaceName, method);
        m.setArguments(args);
        return c.call(m, QDBus::BlockWithGui);
    }

private Q_SLOTS:
    void initTestCase() {
        address = bus.start();
        QVERIFY(!address.isEmpty());
        registerTrayDBusTypes();
    }

    // Started before any tray: nothing shown, and nothing blocks; the item registers (by its
    // path, its connection owning no well-known name) when a watcher with a host appears, and
    // again when the watcher comes back after going; removed, its connection goes.
    void itemRegistersWheneverAWatcherComes() {
        QDBusConnection mine = connect();
        const QString me = mine.baseService();
        LinuxTray tray(mine, false);
        tray.setIcon("images/tray_icon_blue.png");
        QCOMPARE(tray.shown(), LinuxTray::Shown::Nothing);

        QDBusConnection panel = connect();
        Watcher watcher;
        QVERIFY(serve(panel, watcher));
        const QStringList byPath{QString::fromLatin1(StatusNotifierItem::path)};
        QTRY_COMPARE(watcher.registered, byPath);
        QCOMPARE(tray.shown(), LinuxTray::Shown::StatusNotifierItem);
        for (const QString& name : panel.interface()->registeredServiceNames().value())
            QVERIFY2(name.startsWith(':') || panel.interface()->serviceOwner(name).value() != me,
                     qPrintable(name));

        // The panel restarts.
        panel.unregisterService(watcherName());
        QDBusConnection::disconnectFromBus(panel.name());
        QDBusConnection again = connect();
        Watcher second;
        QVERIFY(serve(again, second));
        QTRY_COMPARE(second.registered, byPath);

        // Removed: the item and its menu are gone from the bus (its registration goes with the
        // connection, when the process ends).
        tray.remove();
        QDBusMessage get = QDBusMessage::createMethodCall(me, StatusNotifierItem::path,
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QString("org.kde.StatusNotifierItem") << QString("Id");
        QCOMPARE(again.call(get, QDBus::BlockWithGui).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
        again.unregisterService(watcherName());
        QDBusConnection::disconnectFromBus(again.name());
        QDBusConnection::disconnectFromBus(mine.name());
    }

    // What a host may call besides the menu: a menu-only item has no Activate (hosts then open
    // the menu) and says so by name, as it does for an unknown property; the activation token
    // hosts hand over before a click is taken.
    void itemAnswersByName() {
        QDBusConnection mine = connect();
        LinuxTray tray(mine, false);
        tray.setIcon("images/tray_icon_red.png");
        QDBusConnection host = connect();
        const auto callItem = [&](const QString& interface, const QString& method, const QVariantList& args) {
            QDBusMessage m = QDBusMessage::createMethodCall(mine.baseService(), StatusNotifierItem::path,
                                                            interface, method);
            m.setArguments(args);
            return host.call(m, QDBus::BlockWithGui);
        };
        const QString sni = QStringLiteral("org.kde.StatusNotifierItem");
        const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
        const struct {
            QString interface, method;
            QVariantList args;
            QString error; // empty: a reply
        } cases[] = {
            {sni, "Activate", {1, 2}, "org.freedesktop.DBus.Error.UnknownMethod"},
            {sni, "SecondaryActivate", {1, 2}, "org.freedesktop.DBus.Error.UnknownMethod"},
            {sni, "ProvideXdgActivationToken", {QString("token")}, ""},
            {sni, "ContextMenu", {1, 2}, ""},
            {sni,
             "ContextMenu",
             {QString("1"), 2},
             "org.freedesktop.DBus.Error.UnknownMethod"}, // other arguments
            {sni, "Scroll", {1, QString("vertical")}, ""},
            {"org.example.Other", "Activate", {1, 2}, "org.freedesktop.DBus.Error.UnknownMethod"},
            {properties, "Get", {sni, QString("Id")}, ""},
            {properties, "Get", {sni, QString("NoSuchThing")}, "org.freedesktop.DBus.Error.UnknownProperty"},
            {properties,
             "Get",
             {QString("org.example.Other"), QString("Id")},
             "org.freedesktop.DBus.Error.UnknownInterface"},
            {properties,
             "Set",
             {sni, QString("Id"), QVariant::fromValue(QDBusVariant(QString("x")))},
             "org.freedesktop.DBus.Error.PropertyReadOnly"},
        };
        for (const auto& c : cases) {
            const QDBusMessage r = callItem(c.interface, c.method, c.args);
            QCOMPARE(r.type() == QDBusMessage::ErrorMessage ? r.errorName() : QString(), c.error);
        }
        QDBusMessage introspect =
            QDBusMessage::createMethodCall(mine.baseService(), StatusNotifierItem::path,
                                           "org.freedesktop.DBus.Introspectable", "Introspect");
        const QString xml = host.call(introspect, QDBus::BlockWithGui).arguments().value(0).toString();
        QVERIFY2(xml.contains("ProvideXdgActivationToken") && xml.contains("ContextMenu"), qPrintable(xml));
        QVERIFY(!xml.contains("Activate\"") && !xml.contains("SecondaryActivate"));

        // Each object answers GetAll with the properties its interface file lists, and a call of
        // one of its methods with other arguments by name.
        for (const auto& [path, name] :
             {std::pair{StatusNotifierItem::path, StatusNotifierItem::interfaceName},
              std::pair{StatusNotifierItem::menuPath, DBusMenuExporter::interfaceName}}) {
            QDBusMessage getAll =
                QDBusMessage::createMethodCall(mine.baseService(), path, properties, "GetAll");
            getAll << QString::fromLatin1(name);
            const QVariantMap all =
                qdbus_cast<QVariantMap>(host.call(getAll, QDBus::BlockWithGui).arguments().value(0));
            QStringList listed = DBusInterface(name).properties();
            listed.sort();
            QVERIFY(!listed.isEmpty());
            QCOMPARE(all.keys(), listed);
        }
        QCOMPARE(call(host, mine.baseService(), "GetLayout", {0, -1}).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
        QDBusConnection::disconnectFromBus(mine.name());
        QDBusConnection::disconnectFromBus(host.name());
    }

    // On X11: a watcher that goes for good hands the icon to the XEmbed tray; one that comes
    // back takes it again.
    void xembedTakesOverWhenTheWatcherGoesForGood() {
        QDBusConnection panel = connect();
        Watcher watcher;
        QVERIFY(serve(panel, watcher));
        QDBusConnection mine = connect();
        LinuxTray tray(mine, true);
        tray.setIcon("images/tray_icon_red.png");
        QTRY_COMPARE(tray.shown(), LinuxTray::Shown::StatusNotifierItem);
        panel.unregisterService(watcherName());
        QDBusConnection::disconnectFromBus(panel.name());
        QTest::qWait(LinuxTray::watcherGraceMs / 2);
        QCOMPARE(tray.shown(), LinuxTray::Shown::StatusNotifierItem); // perhaps a restart
        QTRY_COMPARE_WITH_TIMEOUT(tray.shown(), LinuxTray::Shown::XEmbed, LinuxTray::watcherGraceMs * 2);
        QDBusConnection again = connect();
        Watcher second;
        QVERIFY(serve(again, second));
        QTRY_COMPARE(tray.shown(), LinuxTray::Shown::StatusNotifierItem);
        again.unregisterService(watcherName());
        QDBusConnection::disconnectFromBus(again.name());
        QDBusConnection::disconnectFromBus(mine.name());
    }

    // A watcher whose host registers later.
    void itemWaitsForAHost() {
        QDBusConnection panel = connect();
        Watcher watcher;
        watcher.host = false;
        QVERIFY(serve(panel, watcher));
        QDBusConnection mine = connect();
        LinuxTray tray(mine, false);
        tray.setIcon("images/tray_icon_red.png");
        QTest::qWait(200);
        QCOMPARE(tray.shown(), LinuxTray::Shown::Nothing);
        watcher.host = true;
        emit watcher.StatusNotifierHostRegistered();
        QTRY_COMPARE(tray.shown(), LinuxTray::Shown::StatusNotifierItem);
        QTRY_COMPARE(watcher.registered, QStringList{QString::fromLatin1(StatusNotifierItem::path)});
        panel.unregisterService(watcherName());
        QDBusConnection::disconnectFromBus(panel.name());
        QDBusConnection::disconnectFromBus(mine.name());
    }

    // A watcher that cannot say at first whether its host runs: asked again until it can; the
    // icon never goes to the X11 tray meanwhile. With no tray at all, the client hears of it.
    void hostQuestionAskedAgain() {
        QDBusConnection panel = connect();
        BusyWatcher watcher;
        QVERIFY(panel.registerVirtualObject("/StatusNotifierWatcher", &watcher) &&
                panel.registerService(watcherName()));
        QDBusConnection mine = connect();
        LinuxTray tray(mine, true);
        int missing = 0;
        tray.trayMissing = [&] { ++missing; };
        tray.setTrayMissingAfter(100);
        tray.setIcon("images/tray_icon_red.png");
        QTRY_COMPARE(watcher.asked, 1);
        QTRY_COMPARE(missing, 1); // nothing shows the icon yet
        QCOMPARE(tray.shown(), LinuxTray::Shown::Nothing);
        QTRY_COMPARE_WITH_TIMEOUT(tray.shown(), LinuxTray::Shown::StatusNotifierItem, 10000);
        QCOMPARE(watcher.asked, 3);
        QTRY_COMPARE(watcher.registered, QStringList{QString::fromLatin1(StatusNotifierItem::path)});
        QCOMPARE(missing, 1); // once a run
        panel.unregisterService(watcherName());
        QDBusConnection::disconnectFromBus(panel.name());
        QDBusConnection::disconnectFromBus(mine.name());
    }

    // A left click on hosts that call Activate(x, y) and show nothing themselves (LXQt, MATE,
    // Cinnamon): on X11 a press, then the client's own menu at x, y (at the pointer where x, y is
    // away from it: MATE names its panel's left end). Plasma opens the menu itself
    // when Activate fails, and so does every host on Wayland; GNOME's extension never calls it,
    // as the introspection does not list it.
    void activateOpensTheMenuWhereTheHostShowsNothing() {
        for (const bool x11 : {true, false}) {
            QDBusConnection mine = connect();
            LinuxTray tray(mine, x11);
            int presses = 0;
            tray.iconPressed = [&] {
                ++presses;
                tray.popUpContextMenu(); // as the controller answers a press
            };
            tray.setContextMenu(TrayMenu{item("account", Type::Normal, "设备在线")});
            QDBusConnection host = connect();
            QDBusMessage activate = QDBusMessage::createMethodCall(
                mine.baseService(), QString::fromLatin1(StatusNotifierItem::path),
                QString::fromLatin1(StatusNotifierItem::interfaceName), "Activate");
            activate << 120 << 30;
            QCursor::setPos(118, 28);
            const QDBusMessage r = host.call(activate, QDBus::BlockWithGui);
            if (!x11) {
                QCOMPARE(r.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
                QTest::qWait(50);
                QCOMPARE(presses, 0);
            } else {
                QCOMPARE(r.type(), QDBusMessage::ReplyMessage);
                QTRY_COMPARE(presses, 1);
                QTRY_VERIFY(QApplication::activePopupWidget());
                QCOMPARE(QApplication::activePopupWidget()->pos(), QPoint(120, 30));
                // A burst while the menu is open is no press: each call answered, the menu kept.
                const auto burst = [&] {
                    QList<QDBusPendingCall> calls;
                    for (int i = 0; i < 50; ++i)
                        calls << host.asyncCall(activate);
                    QTRY_VERIFY(std::all_of(calls.begin(), calls.end(), [](const QDBusPendingCall& c) {
                        return c.isFinished() && !c.isError();
                    }));
                };
                burst();
                QTest::qWait(50);
                QCOMPARE(presses, 1);
                QApplication::activePopupWidget()->close();
                // A burst while it is closed is one press.
                burst();
                QTRY_COMPARE(presses, 2);
                QTRY_VERIFY(QApplication::activePopupWidget());
                QTest::qWait(50);
                QCOMPARE(presses, 2);
                QApplication::activePopupWidget()->close();
                QDBusMessage far = QDBusMessage::createMethodCall(
                    mine.baseService(), QString::fromLatin1(StatusNotifierItem::path),
                    QString::fromLatin1(StatusNotifierItem::interfaceName), "Activate");
                far << 0 << 25;
                QCursor::setPos(400, 12);
                QCOMPARE(host.call(far, QDBus::BlockWithGui).type(), QDBusMessage::ReplyMessage);
                QTRY_COMPARE(presses, 3);
                QTRY_VERIFY(QApplication::activePopupWidget());
                QCOMPARE(QApplication::activePopupWidget()->pos(), QPoint(400, 12));
                QApplication::activePopupWidget()->close();
                // Plasma's shell: Activate fails, and Plasma opens the menu itself.
                QVERIFY(host.registerService("org.kde.plasmashell"));
                QCOMPARE(host.call(activate, QDBus::BlockWithGui).errorName(),
                         QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
                QTest::qWait(50);
                QCOMPARE(presses, 3);
                host.unregisterService("org.kde.plasmashell");
            }
            QVERIFY(!DBusInterface(QString::fromLatin1(StatusNotifierItem::interfaceName))
                         .introspection()
                         .contains("Activate"));
            QDBusConnection::disconnectFromBus(mine.name());
            QDBusConnection::disconnectFromBus(host.name());
        }
    }

    // The tray's own connection lost (here its bus ends; a new one comes): connected again until
    // it works, the item registered with the new bus's watcher, and the menu answers there.
    void lostConnectionIsMadeAgain() {
        auto first = std::make_unique<PrivateBus>();
        QString current = first->start();
        QDBusConnection panel = QDBusConnection::connectToBus(current, QStringLiteral("panel-1"));
        Watcher watcher;
        QVERIFY(serve(panel, watcher));
        int made = 0;
        const auto make = [&] {
            ++made;
            return QDBusConnection::connectToBus(current, QStringLiteral("tray-%1").arg(made));
        };
        LinuxTray tray(make(), false, make);
        tray.setReconnectInterval(100);
        tray.setContextMenu(TrayMenu{item("account", Type::Normal, "设备在线")});
        tray.setIcon("images/tray_icon_red.png");
        QTRY_COMPARE(watcher.registered.size(), 1);

        first.reset(); // the bus ends
        QTRY_VERIFY(made >= 2);
        PrivateBus second;
        current = second.start();
        QDBusConnection panel2 = QDBusConnection::connectToBus(current, QStringLiteral("panel-2"));
        Watcher watcher2;
        QVERIFY(serve(panel2, watcher2));
        QTRY_COMPARE_WITH_TIMEOUT(watcher2.registered.size(), 1, 10000);
        QCOMPARE(tray.shown(), LinuxTray::Shown::StatusNotifierItem);
        QDBusConnection host = QDBusConnection::connectToBus(current, QStringLiteral("host-2"));
        const QString service = QDBusConnection(QStringLiteral("tray-%1").arg(made)).baseService();
        const QDBusMessage r = call(host, service, "GetLayout", {0, -1, QStringList{"label"}});
        const auto layout = qdbus_cast<DBusMenuLayout>(r.arguments().value(1).value<QDBusArgument>());
        QCOMPARE(layout.children.value(0).properties, QVariantMap({{"label", "设备在线"}}));
        for (const QString& name :
             {QStringLiteral("panel-1"), QStringLiteral("panel-2"), QStringLiteral("host-2")})
            QDBusConnection::disconnectFromBus(name);
    }

    // Idle, the tray does nothing: no timer fires and nothing is read from its connection (the
    // socket stays quiet: no question to the bus on a clock), for longer than any clock of its
    // own would take.
    void idleTrayWakesNothing() {
        QDBusConnection panel = connect();
        Watcher watcher;
        QVERIFY(serve(panel, watcher));
        int made = 0;
        const auto make = [&] {
            return QDBusConnection::connectToBus(address, QStringLiteral("idle-tray-%1").arg(++made));
        };
        {
            LinuxTray tray(make(), false, make);
            tray.setTrayMissingAfter(10);
            tray.setContextMenu(TrayMenu{item("account", Type::Normal, "设备在线")});
            tray.setIcon("images/tray_icon_red.png");
            QTRY_COMPARE(watcher.registered.size(), 1);
            QTest::qWait(200); // the start's own answers and its one-shot timers

            struct Wakes : QObject {
                int count = 0;
                bool eventFilter(QObject*, QEvent* e) override {
                    if (e->type() == QEvent::Timer || e->type() == QEvent::SockAct)
                        ++count;
                    return false;
                }
            } wakes;
            qApp->installEventFilter(&wakes);
            QTest::qWait(12000);
            qApp->removeEventFilter(&wakes);
            QCOMPARE(wakes.count, 0);
            QCOMPARE(made, 1);
        }
        QDBusConnection::disconnectFromBus(panel.name());
        QDBusConnection::disconnectFromBus(QStringLiteral("idle-tray-1"));
    }

    void itemProperties() {
        QDBusConnection mine = connect();
        LinuxTray tray(mine, false);
        tray.setIcon("images/tray_icon_red.png");
        tray.setToolTip("Quorix: <b>Running</b>");
        QDBusConnection host = connect();
        QDBusMessage getAll = QDBusMessage::createMethodCall(mine.baseService(), StatusNotifierItem::path,
                                                             "org.freedesktop.DBus.Properties", "GetAll");
        getAll << QString("org.kde.StatusNotifierItem");
        const QDBusMessage reply = host.call(getAll, QDBus::BlockWithGui);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        const QVariantMap p = qdbus_cast<QVariantMap>(reply.arguments().value(0).value<QDBusArgument>());
        QCOMPARE(p.value("Category").toString(), QStringLiteral("ApplicationStatus"));
        QCOMPARE(p.value("Title").toString(), QStringLiteral("Quorix"));
        QCOMPARE(p.value("Status").toString(), QStringLiteral("Active"));
        QVERIFY(p.value("ItemIsMenu").toBool());
        QCOMPARE(qdbus_cast<QDBusObjectPath>(p.value("Menu")).path(), QStringLiteral("/MenuBar"));
        const QList<SniPixmap> pixmaps =
            qdbus_cast<QList<SniPixmap>>(p.value("IconPixmap").value<QDBusArgument>());
        QCOMPARE(pixmaps.size(), 4);
        for (const auto& [index, size] : {std::pair{0, 16}, {1, 22}, {2, 32}, {3, 44}}) {
            const SniPixmap& pixmap = pixmaps[index];
            QCOMPARE(pixmap.width, size);
            QCOMPARE(pixmap.height, size);
            QCOMPARE(pixmap.argb.size(), size * size * 4);
            // ARGB in network byte order: the first byte of an opaque pixel is its alpha.
            bool opaque = false;
            for (qsizetype i = 0; i < pixmap.argb.size(); i += 4)
                opaque = opaque || (uchar(pixmap.argb[i]) == 255 && uchar(pixmap.argb[i + 1]) > 150);
            QVERIFY(opaque);
        }
        const SniToolTip tip = qdbus_cast<SniToolTip>(p.value("ToolTip").value<QDBusArgument>());
        QCOMPARE(tip.title, QStringLiteral("Quorix: &lt;b&gt;Running&lt;/b&gt;"));
        QDBusConnection::disconnectFromBus(mine.name());
    }

    // Each icon stands out on a light panel (Breeze's) and on a dark one (GNOME's): enough of
    // its pixels, drawn over the panel, differ from it in colour. The connected icon is white,
    // with a dark edge for light panels.
    void iconsShowOnLightAndDarkPanels_data() {
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QColor>("panel");
        for (const char* icon : {"images/tray_icon_blue.png", "images/tray_icon_red.png",
                                 "images/tray_icon_white.png", "images/tray_icon_white_exit.png"})
            for (const auto& [name, colour] :
                 {std::pair{"light", QColor(0xef, 0xf0, 0xf1)}, {"dark", QColor(0x23, 0x23, 0x23)}})
                QTest::addRow("%s on %s", icon, name) << QString::fromLatin1(icon) << colour;
    }
    void iconsShowOnLightAndDarkPanels() {
        QFETCH(QString, asset);
        QFETCH(QColor, panel);
        const QList<SniPixmap> pixmaps = StatusNotifierItem::pixmaps(asset);
        QCOMPARE(pixmaps.size(), 4);
        for (const SniPixmap& p : pixmaps) {
            int standing = 0;
            for (qsizetype i = 0; i < p.argb.size(); i += 4) {
                const double alpha = uchar(p.argb[i]) / 255.0;
                double distance = 0;
                for (const auto& [channel, under] :
                     {std::pair{1, panel.red()}, {2, panel.green()}, {3, panel.blue()}}) {
                    const double shown = alpha * uchar(p.argb[i + channel]) + (1 - alpha) * under;
                    distance += (shown - under) * (shown - under);
                }
                if (std::sqrt(distance) > 100)
                    ++standing;
            }
            QVERIFY2(standing >= p.width * p.height / 8,
                     qPrintable(QStringLiteral("%1 px: %2").arg(p.width).arg(standing)));
        }
    }

    void menuOverDBusMenu() {
        QDBusConnection mine = connect();
        LinuxTray tray(mine, false);
        int presses = 0;
        tray.iconPressed = [&] { ++presses; };
        int clicks = 0;
        auto devices = item("machines", Type::Submenu, "我的设备");
        auto device = item("nodekey:1", Type::Checkbox, "my_host [100.64.0.2] (linux) [直连]");
        devices->submenu = TrayMenu{device};
        auto dns = item("dns", Type::Checkbox, "高级DNS(已启用)");
        dns->clickAction = [&](TrayMenuItem& i) {
            ++clicks;
            i.checked = false;
            i.label = "高级DNS(已禁用)";
        };
        TrayMenu menu{item("account", Type::Normal, "设备在线"), devices, dns};
        tray.setContextMenu(menu);

        QDBusConnection host = connect();
        MenuSignals heard;
        QVERIFY(host.connect(mine.baseService(), StatusNotifierItem::menuPath,
                             DBusMenuExporter::interfaceName, "LayoutUpdated", &heard,
                             SLOT(layoutUpdated(uint, int))));
        QVERIFY(host.connect(mine.baseService(), StatusNotifierItem::menuPath,
                             DBusMenuExporter::interfaceName, "ItemsPropertiesUpdated", &heard,
                             SLOT(itemsPropertiesUpdated(QDBusMessage))));
        const QString me = mine.baseService();

        // The whole menu; one level only; labels only.
        QDBusMessage r = call(host, me, "GetLayout", {0, -1, QStringList()});
        const auto all = qdbus_cast<DBusMenuLayout>(r.arguments().value(1).value<QDBusArgument>());
        QCOMPARE(all.children.size(), 3);
        QCOMPARE(all.children[1].children[0].id, device->id);
        QCOMPARE(all.children[1].children[0].properties.value("label").toString(),
                 QStringLiteral("my__host [100.64.0.2] (linux) [直连]"));
        r = call(host, me, "GetLayout", {0, 1, QStringList{"label"}});
        const auto shallow = qdbus_cast<DBusMenuLayout>(r.arguments().value(1).value<QDBusArgument>());
        QVERIFY(shallow.children[1].children.isEmpty());
        QCOMPARE(shallow.children[2].properties, QVariantMap({{"label", "高级DNS(已启用)"}}));
        r = call(host, me, "GetLayout", {devices->id, -1, QStringList()});
        QCOMPARE(qdbus_cast<DBusMenuLayout>(r.arguments().value(1).value<QDBusArgument>()).children.size(),
                 1);
        QCOMPARE(call(host, me, "GetLayout", {-7, -1, QStringList()}).type(), QDBusMessage::ErrorMessage);

        // Opened by the host: a press; nothing changed since the read, so no new read is needed.
        r = call(host, me, "AboutToShow", {0});
        QCOMPARE(presses, 1);
        QCOMPARE(r.arguments().value(0).toBool(), false);
        // One label changes: a small signal of that item alone, and the next opening asks for a read.
        device->label = "my_host [100.64.0.2] (linux) [中继]";
        tray.setContextMenu(menu);
        QTRY_COMPARE(heard.properties.size(), 1);
        QVERIFY(heard.layouts.isEmpty());
        const QList<DBusMenuItemProperties> updated = qdbus_cast<QList<DBusMenuItemProperties>>(
            heard.properties[0].arguments().value(0).value<QDBusArgument>());
        QCOMPARE(updated.size(), 1);
        QCOMPARE(updated[0].id, device->id);
        QCOMPARE(call(host, me, "AboutToShow", {0}).arguments().value(0).toBool(), true);
        // An added entry moves the layout of its submenu only.
        devices->submenu->push_back(item("nodekey:2", Type::Checkbox, "nas"));
        tray.setContextMenu(menu);
        QTRY_COMPARE(heard.layouts.size(), 1);
        QCOMPARE(heard.layouts[0].second, devices->id);

        // An empty id list asks for every item; events for unknown items alone are an error.
        r = call(host, me, "GetGroupProperties", {QVariant::fromValue(QList<int>()), QStringList{"label"}});
        QCOMPARE(
            qdbus_cast<QList<DBusMenuItemProperties>>(r.arguments().value(0).value<QDBusArgument>()).size(),
            6);
        const QList<DBusMenuEvent> unknown{{-5, "clicked", QDBusVariant(QString()), 0}};
        QCOMPARE(call(host, me, "EventGroup", {QVariant::fromValue(unknown)}).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QCOMPARE(call(host, me, "NoSuchMethod", {}).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));

        // A click on a device (its mark is its being online) leaves the mark as it is: the mark
        // is said again, as KDE flips it on a click.
        heard.properties.clear();
        // Clicked as a panel clicks, through the interface file's typed caller.
        DBusMenuProxy panelMenu(me, StatusNotifierItem::menuPath, host);
        const auto clicked = [&panelMenu](int id) {
            QDBusPendingReply<> reply =
                panelMenu.Event(id, QStringLiteral("clicked"), QDBusVariant(QString()), 0);
            // Answered by this thread's event loop.
            return QTest::qWaitFor([&reply] { return reply.isFinished(); }) && !reply.isError();
        };
        QVERIFY(clicked(device->id));
        QTRY_COMPARE(heard.properties.size(), 1);
        const QList<DBusMenuItemProperties> restated = qdbus_cast<QList<DBusMenuItemProperties>>(
            heard.properties[0].arguments().value(0).value<QDBusArgument>());
        QCOMPARE(restated.size(), 1);
        QCOMPARE(restated[0].id, device->id);
        QCOMPARE(restated[0].properties, QVariantMap({{"toggle-state", 1}}));
        heard.properties.clear();

        // A click runs the entry's action; the changed mark goes out.
        QVERIFY(clicked(dns->id));
        QTRY_COMPARE(clicks, 1);
        QTRY_COMPARE(heard.properties.size(), 1);
        r = call(host, me, "GetProperty", {dns->id, QString("toggle-state")});
        QCOMPARE(r.arguments().value(0).value<QDBusVariant>().variant().toInt(), 0);
        QDBusConnection::disconnectFromBus(mine.name());
        QDBusConnection::disconnectFromBus(host.name());
    }

    // Any program on the session bus may call the menu: calls with hundreds of thousands of ids
    // or names, or a huge name, cost one pass and one press, answer with no more than the menu
    // holds, and leave the connection working. Ids of a menu since rebuilt are errors.
    void hostileCallsCostLittle() {
        QDBusConnection mine = connect();
        LinuxTray tray(mine, false);
        int presses = 0;
        tray.iconPressed = [&] { ++presses; };
        auto account = item("account", Type::Normal, "设备在线");
        tray.setContextMenu(TrayMenu{account, item("dns", Type::Checkbox, "高级DNS(已启用)")});
        QDBusConnection host = connect();
        const QString me = mine.baseService();

        QList<int> ids(200000, 0);
        ids << account->id << -1 << 99999 << account->id;
        QDBusMessage r = call(host, me, "GetGroupProperties", {QVariant::fromValue(ids), QStringList()});
        const auto answered =
            qdbus_cast<QList<DBusMenuItemProperties>>(r.arguments().value(0).value<QDBusArgument>());
        QCOMPARE(answered.size(), 2); // the root and the account entry, once each

        r = call(host, me, "AboutToShowGroup", {QVariant::fromValue(QList<int>(1000, 0))});
        QCOMPARE(r.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(presses, 1);

        QStringList names;
        for (int i = 0; i < 100000; ++i)
            names << QStringLiteral("name-%1").arg(i);
        r = call(host, me, "GetLayout", {0, -1, names + QStringList{"label"}});
        const auto labels = qdbus_cast<DBusMenuLayout>(r.arguments().value(1).value<QDBusArgument>());
        QCOMPARE(labels.children.value(0).properties, QVariantMap({{"label", "设备在线"}}));
        r = call(host, me, "GetLayout", {0, -1, names});
        QVERIFY(qdbus_cast<DBusMenuLayout>(r.arguments().value(1).value<QDBusArgument>())
                    .children.value(0)
                    .properties.isEmpty());

        QDBusMessage get = QDBusMessage::createMethodCall(me, StatusNotifierItem::menuPath,
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QString::fromLatin1(DBusMenuExporter::interfaceName)
            << QString(4 * 1024 * 1024, QLatin1Char('x'));
        r = host.call(get, QDBus::BlockWithGui);
        QCOMPARE(r.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"));
        QVERIFY2(r.errorMessage().size() < 100, qPrintable(r.errorMessage().left(100)));

        for (const char* method : {"AboutToShow", "Event"}) {
            QDBusMessage m = QDBusMessage::createMethodCall(me, StatusNotifierItem::menuPath,
                                                            DBusMenuExporter::interfaceName, method);
            m << 4242;
            if (QByteArray(method) == "Event")
                m << QString("clicked") << QVariant::fromValue(QDBusVariant(QString())) << uint(0);
            QCOMPARE(host.call(m, QDBus::BlockWithGui).errorName(),
                     QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        }
        // Still answering.
        QVERIFY(mine.isConnected());
        QCOMPARE(call(host, me, "GetLayout", {0, -1, QStringList()}).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(call(host, me, "AboutToShow", {0}).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(presses, 2);
        QDBusConnection::disconnectFromBus(mine.name());
        QDBusConnection::disconnectFromBus(host.name());
    }
};

QTEST_MAIN(LinuxTrayTest)
#include "LinuxTrayTest.moc"
