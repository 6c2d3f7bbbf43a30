#include "DBusMenuExporter.h"

#include "DBusInterface.h"
#include "TrayDBusTypes.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

const QString dbusMenu = QString::fromLatin1(DBusMenuExporter::interfaceName);

const DBusInterface& menuInterface() {
    static const DBusInterface interface(dbusMenu);
    return interface;
}

// Answers a call about an item, or a property, the menu does not have: an error, as DBusMenu asks.
bool invalidArgs(const QDBusMessage& message, const QDBusConnection& connection, const QString& what) {
    connection.send(message.createErrorReply(QDBusError::InvalidArgs, what));
    return true;
}

template <typename T> T argument(const QVariant& value) {
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<T>(value.value<QDBusArgument>());
    return value.value<T>();
}

} // namespace

DBusMenuExporter::DBusMenuExporter(QDBusConnection bus, QString path)
    : m_bus(std::move(bus)), m_path(std::move(path)) {
    registerTrayDBusTypes();
}

QString DBusMenuExporter::introspect(const QString&) const {
    return menuInterface().introspection();
}

void DBusMenuExporter::setMenu(const TrayMenu& menu) {
    m_menu = menu;
    const DBusMenuModel::Changes changes = m_model.setMenu(menu);
    if (!changes.any())
        return;
    m_changedSinceRead = true;
    if (changes.layoutParent >= 0) {
        QDBusMessage signal = QDBusMessage::createSignal(m_path, dbusMenu, QStringLiteral("LayoutUpdated"));
        signal << m_model.revision() << changes.layoutParent;
        m_bus.send(signal);
    }
    if (!changes.updated.isEmpty() || !changes.removed.isEmpty()) {
        QList<DBusMenuItemProperties> updated;
        for (const auto& [id, properties] : changes.updated)
            updated << DBusMenuItemProperties{id, properties};
        QList<DBusMenuItemKeys> removed;
        for (const auto& [id, names] : changes.removed)
            removed << DBusMenuItemKeys{id, names};
        propertiesUpdated(updated, removed);
    }
}

void DBusMenuExporter::propertiesUpdated(const QList<DBusMenuItemProperties>& updated,
                                         const QList<DBusMenuItemKeys>& removed) {
    QDBusMessage signal =
        QDBusMessage::createSignal(m_path, dbusMenu, QStringLiteral("ItemsPropertiesUpdated"));
    signal << QVariant::fromValue(updated) << QVariant::fromValue(removed);
    m_bus.send(signal);
}

bool DBusMenuExporter::showing(int id) {
    if (!m_model.node(id))
        return false;
    // The menu opened by the host: a press of the icon, answered before the host reads it. One
    // press for the calls that arrive together (a host, or any caller on the bus, may name the
    // root a thousand times): the next one counts once the event loop has come round.
    if (id == 0 && aboutToShow && !m_pressed) {
        m_pressed = true;
        QTimer::singleShot(0, this, [this] { m_pressed = false; });
        aboutToShow();
    }
    return true;
}

void DBusMenuExporter::click(int id) {
    const DBusMenuModel::Node* node = m_model.node(id);
    if (!node || !node->item)
        return;
    // Run after the reply: an entry's action may open a dialog or rebuild the menu.
    const TrayMenuItemPtr item = node->item;
    QPointer<DBusMenuExporter> self(this);
    QTimer::singleShot(0, this, [self, item] {
        if (!self)
            return;
        TrayMenuItem::click(
            self->m_menu, item,
            [self] {
                if (self)
                    self->setMenu(self->m_menu);
            },
            [self, id = item->id] {
                if (self)
                    self->restateToggle(id);
            });
    });
}

void DBusMenuExporter::restateToggle(int id) {
    // KDE flips a check mark itself when it is clicked; the mark says what the model says (a
    // device's is its being online, a refused switch keeps its old state).
    const DBusMenuModel::Node* node = m_model.node(id);
    if (!node || !node->properties.contains(QStringLiteral("toggle-state")))
        return;
    propertiesUpdated(
        {{id, {{QStringLiteral("toggle-state"), node->properties.value(QStringLiteral("toggle-state"))}}}},
        {});
}

bool DBusMenuExporter::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (DBusInterface::answeredByQt(message))
        return false;
    if (message.interface() == DBusInterface::propertiesInterface) {
        static const QVariantMap all{{QStringLiteral("Version"), 3u},
                                     {QStringLiteral("TextDirection"), QStringLiteral("ltr")},
                                     {QStringLiteral("Status"), QStringLiteral("normal")},
                                     {QStringLiteral("IconThemePath"), QStringList()}};
        menuInterface().answerProperties(message, connection, all);
        return true;
    }
    if (!menuInterface().accepts(message)) {
        DBusInterface::answerUnknownMethod(message, connection);
        return true;
    }
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();

    if (member == QLatin1String("GetLayout")) {
        const int parent = args[0].toInt();
        if (!m_model.node(parent)) {
            return invalidArgs(message, connection, QStringLiteral("no item %1").arg(parent));
        }
        const std::optional<QStringList> names = DBusMenuModel::asked(args[2].toStringList());
        QDBusMessage reply = message.createReply();
        reply << m_model.revision()
              << QVariant::fromValue(
                     DBusMenuLayoutItem{&m_model, parent, args[1].toInt(), names ? &*names : nullptr});
        m_changedSinceRead = false;
        return connection.send(reply);
    }
    if (member == QLatin1String("GetGroupProperties")) {
        QList<int> ids = argument<QList<int>>(args[0]);
        if (ids.isEmpty())
            ids = m_model.ids(); // an empty list asks for every item
        const std::optional<QStringList> names = DBusMenuModel::asked(args[1].toStringList());
        // Each item once, however often it is named: the answer never outgrows the menu.
        QSet<int> answered;
        QList<DBusMenuItemProperties> out;
        for (int id : ids)
            if (const DBusMenuModel::Node* node = m_model.node(id); node && !answered.contains(id)) {
                answered.insert(id);
                out << DBusMenuItemProperties{
                    id, DBusMenuModel::filtered(node->properties, names ? &*names : nullptr)};
            }
        return connection.send(message.createReply(QVariant::fromValue(out)));
    }
    if (member == QLatin1String("GetProperty")) {
        const DBusMenuModel::Node* node = m_model.node(args[0].toInt());
        const QString name = args[1].toString();
        if (!node || !node->properties.contains(name)) {
            return invalidArgs(message, connection, QStringLiteral("no such property"));
        }
        return connection.send(
            message.createReply(QVariant::fromValue(QDBusVariant(node->properties.value(name)))));
    }
    if (member == QLatin1String("Event")) {
        const int id = args[0].toInt();
        const QString event = args[1].toString();
        if (!m_model.node(id)) {
            // An id of a menu since rebuilt: the host learns that its copy is stale.
            return invalidArgs(message, connection, QStringLiteral("no such item"));
        }
        connection.send(message.createReply());
        if (event == QLatin1String("clicked"))
            click(id);
        return true;
    }
    if (member == QLatin1String("EventGroup")) {
        const QList<DBusMenuEvent> events = argument<QList<DBusMenuEvent>>(args[0]);
        QList<int> errors;
        for (const DBusMenuEvent& e : events)
            if (!m_model.node(e.id))
                errors << e.id;
        if (!events.isEmpty() && errors.size() == events.size()) {
            return invalidArgs(message, connection, QStringLiteral("no such items"));
        }
        connection.send(message.createReply(QVariant::fromValue(errors)));
        // A user clicks one entry at a time: of a group, whatever it lists and however often, only
        // the first click on an item of the menu runs (an entry clicked fifty times would flip
        // its switch fifty times, each with its own refresh and notification).
        for (const DBusMenuEvent& e : events)
            if (e.eventId == QLatin1String("clicked") && m_model.node(e.id)) {
                click(e.id);
                break;
            }
        return true;
    }
    if (member == QLatin1String("AboutToShow")) {
        if (!showing(args[0].toInt())) {
            return invalidArgs(message, connection, QStringLiteral("no such item"));
        }
        return connection.send(message.createReply(m_changedSinceRead));
    }
    if (member == QLatin1String("AboutToShowGroup")) {
        QList<int> updates, errors;
        for (int id : argument<QList<int>>(args[0])) {
            if (!m_model.node(id))
                errors << id;
            else if (id == 0)
                showing(0); // once per burst, however often it is named
        }
        if (m_changedSinceRead)
            updates << 0;
        QDBusMessage reply = message.createReply();
        reply << QVariant::fromValue(updates) << QVariant::fromValue(errors);
        return connection.send(reply);
    }
    DBusInterface::answerUnknownMethod(message, connection);
    return true;
}
