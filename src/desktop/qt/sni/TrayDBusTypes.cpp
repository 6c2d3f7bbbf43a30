/*
 * Writes and reads the tray's D-Bus structures through QtDBus stream operators. The order in which
 * fields are streamed is the wire format, so each pair of operators must keep the same order. Menu
 * layouts nest by wrapping each child in a variant, which brings the same operator into play one
 * level down. registerTrayDBusTypes has to run before such values are put into a message.
 */
#include "TrayDBusTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

// A null model or an unknown id still writes the id, an empty map and an empty array, as the
// signature must not depend on the content. The model and the names are borrowed, so both must
// outlive the marshalling.
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuLayoutItem& item) {
    const DBusMenuModel::Node* node = item.model ? item.model->node(item.id) : nullptr;
    arg.beginStructure();
    arg << item.id << (node ? DBusMenuModel::filtered(node->properties, item.names) : QVariantMap());
    // The element type is given so that an item without children still has the signature av.
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    // Depth 1 writes the children with depth 0, which stops there. Depth -1 goes on to -2, -3 and
    // so on, never meets 0, and so writes the whole tree.
    if (node && item.depth != 0)
        for (int child : node->children)
            arg << QDBusVariant(
                QVariant::fromValue(DBusMenuLayoutItem{item.model, child, item.depth - 1, item.names}));
    arg.endArray();
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuLayout& layout) {
    arg.beginStructure();
    arg >> layout.id >> layout.properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        // A structure inside a variant arrives as a QDBusArgument still to be read, so this calls
        // the same operator for the child, filling the new list entry in place.
        child.variant().value<QDBusArgument>() >> layout.children.emplace_back();
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

// Writes a tree held in memory, to its full depth, with the same signature as DBusMenuLayoutItem.
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuLayout& layout) {
    arg.beginStructure();
    arg << layout.id << layout.properties;
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayout& child : layout.children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}

// The layout is only ever sent; what comes back is read and dropped.
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuLayoutItem& item) {
    // The structure is read whole so that the argument ends up past it; the item's model, depth
    // and names stay as they were.
    DBusMenuLayout read;
    arg >> read;
    item.id = read.id;
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuItemProperties& item) {
    arg.beginStructure();
    arg << item.id << item.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuItemProperties& item) {
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuItemKeys& item) {
    arg.beginStructure();
    arg << item.id << item.names;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuItemKeys& item) {
    arg.beginStructure();
    arg >> item.id >> item.names;
    arg.endStructure();
    return arg;
}

// The data stays wrapped in its QDBusVariant, so it is sent as v whatever type it holds.
QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuEvent& event) {
    arg.beginStructure();
    arg << event.id << event.eventId << event.data << event.timestamp;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuEvent& event) {
    arg.beginStructure();
    arg >> event.id >> event.eventId >> event.data >> event.timestamp;
    arg.endStructure();
    return arg;
}

// The bytes go out as they are: argb must already be in network byte order, four bytes a pixel.
QDBusArgument& operator<<(QDBusArgument& arg, const SniPixmap& pixmap) {
    arg.beginStructure();
    arg << pixmap.width << pixmap.height << pixmap.argb;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, SniPixmap& pixmap) {
    arg.beginStructure();
    arg >> pixmap.width >> pixmap.height >> pixmap.argb;
    arg.endStructure();
    return arg;
}

// The pixmaps are streamed as a list through the SniPixmap operator above, so an empty list still
// has its place between icon name and title.
QDBusArgument& operator<<(QDBusArgument& arg, const SniToolTip& tip) {
    arg.beginStructure();
    arg << tip.iconName << tip.pixmaps << tip.title << tip.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument& operator>>(const QDBusArgument& arg, SniToolTip& tip) {
    arg.beginStructure();
    arg >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    arg.endStructure();
    return arg;
}

void registerTrayDBusTypes() {
    // The static's initialiser runs on the first call only, so each user of these types can call
    // this without checking.
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuLayout>();
        qDBusRegisterMetaType<DBusMenuItemProperties>();
        // Lists are types of their own to QtDBus and are registered beside their elements.
        qDBusRegisterMetaType<QList<DBusMenuItemProperties>>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<QList<DBusMenuItemKeys>>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<QList<DBusMenuEvent>>();
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<QList<SniPixmap>>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    Q_UNUSED(registered);
}
