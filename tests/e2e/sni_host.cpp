// A StatusNotifierWatcher with a registered host, for the end-to-end flows on a private bus, and
// a reader of the registered item over DBusMenu — the path that KDE Plasma, GNOME's AppIndicator
// extension and most panels take.
//   sni_host watch FILE                 be the watcher and the host; write each item registered to FILE
//   sni_host props SERVICE              the item's ToolTip title and Status
//   sni_host layout SERVICE             AboutToShow on the root, then the menu: "<id> <depth> <label>..."
//   sni_host read SERVICE               the menu as it stands, without AboutToShow (no press)
//   sni_host click SERVICE LABEL...     click the entry reached through these labels, level by level
//   sni_host activate SERVICE           a left click on the icon as Plasma 5 makes it: Activate, then
//                                       AboutToShow when Activate fails; prints Activate's error
//   sni_host show SERVICE               AboutToShow on the root: "needUpdate=true|false"
//   sni_host pixmaps SERVICE            the icon's pixmaps: "<width>x<height>" a line
//   sni_host owner PID                  the bus name of that process's connection that serves the item
//   sni_host keys SERVICE LABEL...      the keys that pick this entry in the open menu drawn from
//                                       the same model (an XEmbed QMenu): Down to each entry,
//                                       skipping separators and disabled ones, Right into submenus

#include "../fakes/FakeStatusNotifierWatcher.h"
#include "DBusMenuProxy.h"
#include "StatusNotifierItemProxy.h"
#include "desktop/qt/sni/StatusNotifierItem.h"
#include "desktop/qt/sni/TrayDBusTypes.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <cstdio>

namespace {

QDBusConnection bus() {
    return QDBusConnection::sessionBus();
}

// The item a service serves, and its menu where the item says it is.
StatusNotifierItemProxy item(const QString& service) {
    return StatusNotifierItemProxy(service, QString::fromLatin1(StatusNotifierItem::path), bus());
}

std::unique_ptr<DBusMenuProxy> menu(const QString& service) {
    const QString path = item(service).menu().path();
    auto proxy = std::make_unique<DBusMenuProxy>(
        service, path.isEmpty() ? QString::fromLatin1(StatusNotifierItem::menuPath) : path, bus());
    proxy->setTimeout(60000); // a layout of thousands of entries, on a busy machine
    return proxy;
}

struct Entry {
    int id = 0;
    int depth = 0;
    QString label;
    bool enabled = true;
    bool visible = true;
    QString toggleState;
};

void flatten(const DBusMenuLayout& item, int depth, QList<Entry>& out) {
    if (depth > 0) {
        const QVariantMap& props = item.properties;
        Entry e{item.id,
                depth,
                props.value("label").toString(),
                props.value("enabled", true).toBool(),
                props.value("visible", true).toBool(),
                QString()};
        if (props.contains("toggle-state"))
            e.toggleState = props.value("toggle-state").toInt() == 1 ? "on" : "off";
        out << e;
    }
    for (const DBusMenuLayout& child : item.children)
        flatten(child, depth + 1, out);
}

// The menu as the host reads it after AboutToShow (announce), or as it stands.
QList<Entry> layout(const QString& service, double* ms = nullptr, bool announce = true) {
    const std::unique_ptr<DBusMenuProxy> proxy = menu(service);
    if (announce)
        proxy->AboutToShow(0).waitForFinished();
    QElapsedTimer timer;
    timer.start();
    QDBusPendingReply<uint, DBusMenuLayout> reply = proxy->GetLayout(0, -1, QStringList());
    reply.waitForFinished();
    if (ms)
        *ms = double(timer.nsecsElapsed()) / 1e6;
    QList<Entry> out;
    if (reply.isValid())
        flatten(reply.argumentAt<1>(), 0, out);
    else
        std::fprintf(stderr, "GetLayout: %s\n", qPrintable(reply.error().message()));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    registerTrayDBusTypes();
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == "watch") {
        FakeStatusNotifierWatcher watcher;
        QObject::connect(&watcher, &FakeStatusNotifierWatcher::StatusNotifierItemRegistered,
                         [&](const QString& item) {
                             QFile f(args[1]);
                             if (f.open(QIODevice::Append))
                                 f.write((item + '\n').toUtf8());
                         });
        if (!bus().registerObject("/StatusNotifierWatcher", &watcher,
                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                      QDBusConnection::ExportAllProperties) ||
            !bus().registerService("org.kde.StatusNotifierWatcher") ||
            !bus().registerService(
                QString("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid()))) {
            std::fprintf(stderr, "sni_host: cannot own the watcher names\n");
            return 1;
        }
        return app.exec();
    }
    if (args.size() < 2)
        return 2;
    if (args[0] == "owner") {
        // The process may have several connections: the one that serves the item.
        const uint pid = args[1].toUInt();
        for (const QString& name : bus().interface()->registeredServiceNames().value())
            if (name.startsWith(':') && bus().interface()->servicePid(name).value() == pid &&
                !item(name).menu().path().isEmpty()) {
                std::printf("%s\n", qPrintable(name));
                return 0;
            }
        return 1;
    }
    const QString service = args[1].section(' ', 0, 0);
    if (args[0] == "props") {
        StatusNotifierItemProxy proxy = item(service);
        const SniToolTip tip = proxy.toolTip();
        const bool pixmap = !proxy.iconPixmap().isEmpty() || !proxy.iconName().isEmpty();
        std::printf("tooltip=%s\ntooltip_text=%s\nstatus=%s\nicon=%s\n", qPrintable(tip.title),
                    qPrintable(QString(tip.text).replace(u'\n', u'|')), qPrintable(proxy.status()),
                    pixmap ? "yes" : "no");
        return 0;
    }
    if (args[0] == "layout" || args[0] == "read") {
        double ms = 0;
        const QList<Entry> entries = layout(service, &ms, args[0] == "layout");
        for (const Entry& e : entries)
            std::printf("%d %d %s%s%s\n", e.id, e.depth, e.enabled ? "" : "(disabled) ",
                        e.toggleState.isEmpty() ? "" : qPrintable("[" + e.toggleState + "] "),
                        qPrintable(e.label));
        std::fprintf(stderr, "GetLayout: %zu entries in %.1f ms\n", size_t(entries.size()), ms);
        return entries.isEmpty() ? 1 : 0;
    }
    if (args[0] == "click" && args.size() >= 3) {
        const QList<Entry> entries = layout(service);
        int depth = 1, id = -1;
        qsizetype from = 0;
        for (const QString& label : args.mid(2)) {
            id = -1;
            for (qsizetype i = from; i < entries.size(); ++i) {
                if (entries[i].depth < depth)
                    break;
                if (entries[i].depth == depth && entries[i].label == label) {
                    id = entries[i].id;
                    from = i + 1;
                    break;
                }
            }
            if (id < 0) {
                std::fprintf(stderr, "no entry %s\n", qPrintable(label));
                return 1;
            }
            ++depth;
        }
        QDBusPendingReply<> reply = menu(service)->Event(
            id, QStringLiteral("clicked"), QDBusVariant(QString()), uint(QDateTime::currentSecsSinceEpoch()));
        reply.waitForFinished();
        return reply.isValid() ? 0 : 1;
    }
    if (args[0] == "keys" && args.size() >= 3) {
        const QList<Entry> entries = layout(service, nullptr, false);
        QStringList keys;
        int depth = 1;
        qsizetype from = 0;
        for (const QString& label : args.mid(2)) {
            int selectable = 0;
            bool found = false;
            for (qsizetype i = from; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                if (e.depth < depth)
                    break;
                if (e.depth != depth || !e.enabled || !e.visible || e.label.isEmpty())
                    continue;
                ++selectable;
                QString shown = e.label; // as the menu shows it: "__" is one '_'
                shown.replace("__", "\x01").remove('_').replace('\x01', '_');
                if (shown == label || e.label == label) {
                    found = true;
                    from = i + 1;
                    break;
                }
            }
            if (!found) {
                std::fprintf(stderr, "no selectable entry %s\n", qPrintable(label));
                return 1;
            }
            // At the top, the first Down selects the first entry; in a submenu, Right has.
            for (int n = depth == 1 ? selectable : selectable - 1; n > 0; --n)
                keys << "Down";
            keys << (label == args.last() ? "Return" : "Right");
            ++depth;
        }
        std::printf("%s\n", qPrintable(keys.join(' ')));
        return 0;
    }
    if (args[0] == "show") {
        QDBusPendingReply<bool> reply = menu(service)->AboutToShow(0);
        reply.waitForFinished();
        if (!reply.isValid())
            return 1;
        std::printf("needUpdate=%s\n", reply.value() ? "true" : "false");
        return 0;
    }
    if (args[0] == "pixmaps") {
        for (const SniPixmap& p : item(service).iconPixmap())
            std::printf("%dx%d%s\n", p.width, p.height,
                        p.argb.size() == qsizetype(p.width) * p.height * 4 ? "" : " (wrong size)");
        return 0;
    }
    if (args[0] == "activate") {
        // As Plasma 5 makes a left click: Activate, and when that fails, the menu (AboutToShow on
        // the root). Prints Activate's error, or "activated". Activate is not in the item's
        // interface file (a menu-only item has none), so the proxy has no call for it.
        const QDBusMessage reply = item(service).call(QStringLiteral("Activate"), 10, 10);
        if (reply.type() != QDBusMessage::ErrorMessage) {
            std::printf("activated\n");
            return 0;
        }
        std::printf("%s\n", qPrintable(reply.errorName()));
        QDBusPendingReply<bool> show = menu(service)->AboutToShow(0);
        show.waitForFinished();
        return show.isValid() ? 0 : 1;
    }
    return 2;
}
