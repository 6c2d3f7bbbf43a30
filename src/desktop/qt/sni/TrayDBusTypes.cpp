#include "TrayDBusTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& arg, const DBusMenuLayoutItem& item) {
    const DBusMenuModel::Node* node = item.model ? item.model->node(item.id) : nullptr;
    arg.beginStructure();
    arg << item.id << (node ? DBusMenuModel::filtered(node->properties, item.names) : QVariantMap());
    arg.beginArray(qMetaTypeId<QDBusVariant>());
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
        child.variant().value<QDBusArgument>() >> layout.children.emplace_back();
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

// The layout is only ever sent; what comes back is read and dropped.
const QDBusArgument& operator>>(const QDBusArgument& arg, DBusMenuLayoutItem& item) {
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
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuItemProperties>();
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

namespace {
// A caller's text in an error, cut short: the answer to a call never grows with what it sent.
QString shortened(const QString& text) {
    constexpr qsizetype most = 64;
    return text.size() <= most ? text : text.left(most) + QStringLiteral("…");
}
} // namespace

void answerProperties(const QDBusMessage& message, const QDBusConnection& connection,
                      const QString& interface, const QVariantMap& all) {
    const QList<QVariant> args = message.arguments();
    const QString member = message.member();
    const QString name = args.value(1).toString();
    if (member != QLatin1String("Get") && member != QLatin1String("GetAll") && member != QLatin1String("Set"))
        answerUnknownMethod(message, connection);
    else if (args.value(0).toString() != interface)
        connection.send(message.createErrorReply(
            QDBusError::UnknownInterface,
            QStringLiteral("no interface %1").arg(shortened(args.value(0).toString()))));
    else if (member == QLatin1String("GetAll"))
        connection.send(message.createReply(all));
    else if (!all.contains(name))
        connection.send(message.createErrorReply(QDBusError::UnknownProperty,
                                                 QStringLiteral("no property %1").arg(shortened(name))));
    else if (member == QLatin1String("Set"))
        connection.send(message.createErrorReply(QDBusError::PropertyReadOnly,
                                                 QStringLiteral("%1 is read-only").arg(name)));
    else
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
}

void answerUnknownMethod(const QDBusMessage& message, const QDBusConnection& connection) {
    connection.send(message.createErrorReply(
        QDBusError::UnknownMethod, QStringLiteral("no method %1.%2(%3)")
                                       .arg(shortened(message.interface()), shortened(message.member()),
                                            shortened(message.signature()))));
}

bool answeredByQt(const QDBusMessage& message) {
    return message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable") ||
           message.interface() == QLatin1String("org.freedesktop.DBus.Peer");
}
