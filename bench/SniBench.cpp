// The tray menu over DBusMenu at 5,000 devices, on a private bus: GetLayout of the whole menu
// through our export against the same menu through Qt's (QSystemTrayIcon with a QMenu, which Qt
// exports when a StatusNotifierItem host runs), read by a host on a connection of its own; and
// the time from the hand-over of a menu in which one device changed to the host having that
// change (ItemsPropertiesUpdated received); and what callers cost that name a thousand items in
// one AboutToShowGroup (at most one refresh) or a hundred thousand properties in one GetLayout.
// Ends with:
//   RESULT sni_layout_vs_qt_5000=<x> sni_update_ms_5000=<y> sni_refresh_ms_5000=<r>
//          sni_group_1000_refreshes=<n> sni_group_1000_ms=<t> sni_layout_100k_names_ms=<l>

#include "../tests/fakes/FakeStatusNotifierWatcher.h"
#include "BenchSupport.h"
#include "core/Core.h"
#include "desktop/qt/QtTray.h"
#include "desktop/qt/sni/DBusMenuExporter.h"
#include "desktop/qt/sni/DBusMenuModel.h"
#include "desktop/qt/sni/StatusNotifierItem.h"
#include "tray/TrayMenuModel.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

// Counts the ItemsPropertiesUpdated signals a host receives.
class Host : public QObject {
    Q_OBJECT
public:
    int updates = 0;
public Q_SLOTS:
    void itemsPropertiesUpdated(const QDBusMessage&) { ++updates; }
};

namespace {

double layoutMs(QDBusConnection& host, const QString& service) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, StatusNotifierItem::menuPath,
                                                      DBusMenuExporter::interfaceName, "GetLayout");
    get << 0 << -1 << QStringList();
    QElapsedTimer t;
    t.start();
    const QDBusMessage reply = host.call(get, QDBus::BlockWithGui, 60000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "GetLayout from %s: %s\n", qPrintable(service),
                     qPrintable(reply.errorMessage()));
        std::exit(1);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    // A private bus, before anything of Qt's connects to a session bus.
    pid_t busPid = 0;
    if (argc < 2) {
        FILE* out = popen("dbus-daemon --config-file=\"" QUORIX_SOURCE_DIR
                          "/tests/session-bus.conf\" --fork --print-address=1 --print-pid=1",
                          "r");
        char address[512] = {}, pid[32] = {};
        if (!out || !fgets(address, sizeof address, out) || !fgets(pid, sizeof pid, out))
            return 1;
        pclose(out);
        busPid = pid_t(std::atoi(pid));
        setenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(address).trimmed().constData(), 1);
    }
    QApplication app(argc, argv);
    if (argc >= 2 && QByteArray(argv[1]) == "--watcher") {
        // In a process of its own: Qt asks it synchronously.
        FakeStatusNotifierWatcher watcher;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject("/StatusNotifierWatcher", &watcher,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) ||
            !bus.registerService("org.kde.StatusNotifierWatcher"))
            return 1;
        return app.exec();
    }

    QProcess watcher;
    watcher.start(QCoreApplication::applicationFilePath(), {"--watcher"});
    QDBusConnection host =
        QDBusConnection::connectToBus(QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")), "host");
    for (int i = 0; i < 100 && !host.interface()->isServiceRegistered("org.kde.StatusNotifierWatcher"); ++i)
        QThread::msleep(50);

    // The menu of 5,000 devices, from the simulated engine's status.
    QTemporaryDir state;
    simulateNetwork(state, 5000);
    LoadedCore core(QStringLiteral(QUORIX_BUILD_DIR "/lib/lib_quorix.so"));
    StatusDocument status = readStatusDocument(core.status().text);
    TrayMenuModel model;
    model.buildFull({});
    model.showStatus(&status);

    // Ours, on a connection of its own; Qt's on the session bus connection.
    QDBusConnection oursBus =
        QDBusConnection::connectToBus(QString::fromUtf8(qgetenv("DBUS_SESSION_BUS_ADDRESS")), "ours");
    DBusMenuExporter ours(oursBus, StatusNotifierItem::menuPath);
    oursBus.registerVirtualObject(StatusNotifierItem::menuPath, &ours);
    ours.setMenu(model.menu());
    // Filled as the platform menu is, every submenu at once: Qt's export then holds the whole
    // menu, as ours does (the client's own menus fill a closed submenu only when it opens).
    QtTray qt(QtTray::MenuOpening::ByPlatform);
    qt.setContextMenu(model.menu());
    qt.setIcon("images/tray_icon_white.png");
    // Qt's item registers under a name of its own; the watcher knows it.
    QString qtService;
    for (int i = 0; i < 100 && qtService.isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QDBusMessage get =
            QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                           "org.freedesktop.DBus.Properties", "Get");
        get << QString("org.kde.StatusNotifierWatcher") << QString("RegisteredStatusNotifierItems");
        const QDBusMessage reply = host.call(get, QDBus::BlockWithGui);
        qtService = reply.arguments().value(0).value<QDBusVariant>().variant().toStringList().value(0);
        if (qtService.isEmpty())
            QThread::msleep(50);
    }
    if (qtService.isEmpty()) {
        std::fprintf(stderr, "Qt's tray icon registered no StatusNotifierItem\n");
        return 1;
    }
    std::vector<double> oursMs, qtMs;
    for (int i = 0; i < 11; ++i) {
        oursMs.push_back(layoutMs(host, oursBus.baseService()));
        qtMs.push_back(layoutMs(host, qtService));
    }

    // One device changes; the host has it when its signal arrives.
    Host listener;
    host.connect(oursBus.baseService(), StatusNotifierItem::menuPath, DBusMenuExporter::interfaceName,
                 "ItemsPropertiesUpdated", &listener, SLOT(itemsPropertiesUpdated(QDBusMessage)));
    std::vector<double> updateMs;
    const TrayMenuItemPtr device = (*model.entry(TrayMenuModel::Entry::Devices)->submenu)[2500];
    for (int i = 0; i < 21; ++i) {
        device->label = QStringLiteral("renamed %1").arg(i);
        const int before = listener.updates;
        QElapsedTimer t;
        t.start();
        ours.setMenu(model.menu());
        while (listener.updates == before && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        updateMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    // A press refreshes as the controller does: the engine read, the menu shown, handed over.
    int refreshes = 0;
    std::vector<double> refreshMs;
    ours.aboutToShow = [&] {
        QElapsedTimer t;
        t.start();
        status = readStatusDocument(core.status().text);
        model.showStatus(&status);
        ours.setMenu(model.menu());
        refreshMs.push_back(double(t.nsecsElapsed()) / 1e6);
        ++refreshes;
    };
    auto callMs = [&](QDBusMessage call) {
        QElapsedTimer t;
        t.start();
        const QDBusMessage reply = host.call(call, QDBus::BlockWithGui, 60000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(call.member()), qPrintable(reply.errorMessage()));
            std::exit(1);
        }
        return double(t.nsecsElapsed()) / 1e6;
    };
    std::vector<double> groupMs;
    std::vector<int> groupRefreshes;
    for (int i = 0; i < 5; ++i) {
        QDBusMessage group =
            QDBusMessage::createMethodCall(oursBus.baseService(), StatusNotifierItem::menuPath,
                                           DBusMenuExporter::interfaceName, "AboutToShowGroup");
        group << QVariant::fromValue(QList<int>(1000, 0));
        const int before = refreshes;
        groupMs.push_back(callMs(group));
        QCoreApplication::processEvents(); // the next turn of the event loop: a new press may count
        groupRefreshes.push_back(refreshes - before);
    }
    QStringList names;
    for (int i = 0; i < 100000; ++i)
        names << QStringLiteral("x-property-%1").arg(i);
    // The names alone (the root item), and the whole menu with them; and of that, what the
    // export itself spends on the names (the rest is their way over the bus, both ends).
    QElapsedTimer filterTimer;
    filterTimer.start();
    const std::optional<QStringList> kept = DBusMenuModel::asked(names);
    const double filterMs = double(filterTimer.nsecsElapsed()) / 1e6;
    std::vector<double> namesMs, namesWholeMs;
    for (int i = 0; i < 5; ++i)
        for (int depth : {0, -1}) {
            QDBusMessage get =
                QDBusMessage::createMethodCall(oursBus.baseService(), StatusNotifierItem::menuPath,
                                               DBusMenuExporter::interfaceName, "GetLayout");
            get << 0 << depth << names;
            (depth == 0 ? namesMs : namesWholeMs).push_back(callMs(get));
        }

    std::printf(
        "GetLayout at 5,000 devices: ours %.1f ms, Qt's %.1f ms; one device changed: %.2f ms to the host\n",
        median(oursMs), median(qtMs), median(updateMs));
    std::printf(
        "AboutToShowGroup of 1,000 ids: %d refresh(es) of %.1f ms in a call of %.1f ms; "
        "GetLayout naming 100,000 properties: %.1f ms (the whole menu: %.1f ms), of which the export's "
        "filter of the names: %.2f ms (%lld kept)\n",
        *std::max_element(groupRefreshes.begin(), groupRefreshes.end()), median(refreshMs), median(groupMs),
        median(namesMs), median(namesWholeMs), filterMs, kept ? qlonglong(kept->size()) : -1LL);
    std::printf("RESULT sni_layout_vs_qt_5000=%.2f sni_update_ms_5000=%.2f sni_refresh_ms_5000=%.1f "
                "sni_group_1000_refreshes=%d sni_group_1000_ms=%.1f sni_layout_100k_names_ms=%.1f\n",
                median(oursMs) / median(qtMs), median(updateMs), median(refreshMs),
                *std::max_element(groupRefreshes.begin(), groupRefreshes.end()), median(groupMs),
                median(namesMs));
    watcher.kill();
    watcher.waitForFinished();
    kill(busPid, SIGTERM);
    return 0;
}

#include "SniBench.moc"
