/*
 * Loads the description of one D-Bus interface and answers calls by it. The constructor reads the
 * XML in a single pass that yields the text for Introspect, the input signature of each method and
 * the property names; nothing changes them afterwards. accepts() compares a call with those
 * signatures, so an object that asks it first can take the arguments by position. The answering
 * functions send the property replies and the errors.
 */
#include "DBusInterface.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QLoggingCategory>
#include <QXmlStreamReader>

Q_LOGGING_CATEGORY(lcDBusInterface, "quorix.dbus")

DBusInterface::DBusInterface(const QString& name) : m_name(name) {
    QFile file(QStringLiteral(":/dbus/%1.xml").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcDBusInterface, "no description of the interface %s", qPrintable(name));
        return;
    }
    // Decoded before parsing, so that the reader's character offsets are positions in this same
    // text.
    const QString text = QString::fromUtf8(file.readAll());
    QXmlStreamReader xml(text);
    QString method;
    // Stays negative until the wanted interface opens, which also marks everything before it as
    // not ours.
    qsizetype start = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto attribute = [&xml](const char* key) { return xml.attributes().value(QLatin1String(key)); };
        if (xml.isStartElement() && xml.name() == QLatin1String("interface") && attribute("name") == name) {
            // The reader already stands behind the opening tag here, so its beginning is searched
            // for backwards.
            start = text.lastIndexOf(QLatin1String("<interface"), xml.characterOffset());
        } else if (start < 0) {
            continue;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("interface")) {
            // Now behind the closing tag, so the cut holds the whole element. Reading stops there,
            // and what follows in the file is not checked.
            const qsizetype end = xml.characterOffset();
            m_introspection = QStringLiteral("  ") + text.mid(start, end - start) + '\n';
            break;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("method")) {
            method = attribute("name").toString();
            // Entered before any argument is seen, so a method without inputs is known too and
            // takes a call with an empty signature.
            m_methods.insert(method, QStringLiteral(""));
        } else if (xml.isEndElement() && xml.name() == QLatin1String("method")) {
            // Keeps the arguments of a signal that follows from being added to this method.
            method.clear();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("arg") && !method.isEmpty() &&
                   attribute("direction") != QLatin1String("out")) {
            // An argument without a direction counts as an input. Types are joined in file order:
            // "i", "i" and "as" give "iias".
            m_methods[method] += attribute("type");
        } else if (xml.isStartElement() && xml.name() == QLatin1String("property")) {
            m_properties << attribute("name").toString();
        }
    }
    // The second test catches a well-formed file that does not hold the wanted interface.
    if (xml.hasError() || m_introspection.isEmpty()) {
        qCWarning(lcDBusInterface, "the description of %s does not parse: %s", qPrintable(name),
                  qPrintable(xml.errorString()));
        // Methods read before the error would otherwise still be accepted.
        m_introspection.clear();
        m_methods.clear();
        m_properties.clear();
    }
}

bool DBusInterface::accepts(const QDBusMessage& call) const {
    if (!call.interface().isEmpty() && call.interface() != m_name)
        return false;
    const auto it = m_methods.find(call.member());
    // The signatures must be equal: for "iias" a call with "ii" is refused, as is one with a
    // further argument.
    return it != m_methods.end() && *it == call.signature();
}

namespace {
// A caller's text in an error, cut short: the answer to a call never grows with what it sent.
QString shortened(const QString& text) {
    constexpr qsizetype most = 64;
    // A text of 64 characters stays whole; one of 65 becomes its first 64 and the ellipsis.
    return text.size() <= most ? text : text.left(most) + QStringLiteral("…");
}
} // namespace

void DBusInterface::answerProperties(const QDBusMessage& message, const QDBusConnection& connection,
                                     const QVariantMap& all) const {
    const QList<QVariant> args = message.arguments();
    const QString member = message.member();
    // value() gives an empty variant where an argument is missing, so a call that is too short
    // ends in one of the errors below instead of reading past the list.
    const QString name = args.value(1).toString();
    // The order decides which error wins: Set on an unknown property gives UnknownProperty, not
    // PropertyReadOnly. By then the name is one of the keys of `all`, so it needs no shortening.
    // Get wraps its value in a QDBusVariant because its reply is declared as a variant.
    if (member != QLatin1String("Get") && member != QLatin1String("GetAll") && member != QLatin1String("Set"))
        answerUnknownMethod(message, connection);
    else if (args.value(0).toString() != m_name)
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

void DBusInterface::answerUnknownMethod(const QDBusMessage& message, const QDBusConnection& connection) {
    // The three parts are shortened one by one, so a long interface name cannot push the member
    // out of the text.
    connection.send(message.createErrorReply(
        QDBusError::UnknownMethod, QStringLiteral("no method %1.%2(%3)")
                                       .arg(shortened(message.interface()), shortened(message.member()),
                                            shortened(message.signature()))));
}

bool DBusInterface::answeredByQt(const QDBusMessage& message) {
    // Goes by the interface alone: a call that names none is not counted, even if its member is
    // Introspect.
    return message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable") ||
           message.interface() == QLatin1String("org.freedesktop.DBus.Peer");
}
