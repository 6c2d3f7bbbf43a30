#pragma once
// A D-Bus interface as its introspection file describes it (the .xml files beside this one,
// built in under :/dbus/). The objects that serve an interface take from it what they answer
// to Introspect and which calls they take; the tests read the same file.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusConnection;
class QDBusMessage;

class DBusInterface {
public:
    // Reads ":/dbus/<name>.xml"; a file that is missing or does not parse gives an interface
    // with no members (and a warning), so that every call is refused rather than misread.
    explicit DBusInterface(const QString& name);

    // The <interface> element, as Introspect lists it within the object's node.
    const QString& introspection() const { return m_introspection; }
    const QStringList& properties() const { return m_properties; }

    // Whether a call names one of its methods (with this interface, or none) with the arguments
    // the file gives for it.
    bool accepts(const QDBusMessage& call) const;

    static inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
    // Answers an org.freedesktop.DBus.Properties call for this interface from `all`: Get and
    // GetAll, an unknown property with UnknownProperty, another interface with UnknownInterface,
    // Set with PropertyReadOnly, any other method with UnknownMethod.
    void answerProperties(const QDBusMessage& message, const QDBusConnection& connection,
                          const QVariantMap& all) const;
    // Answers a call of a method the object does not have with UnknownMethod.
    static void answerUnknownMethod(const QDBusMessage& message, const QDBusConnection& connection);
    // Whether QtDBus answers the message itself when a virtual object leaves it (Introspectable,
    // Peer): a virtual object sees every message first.
    static bool answeredByQt(const QDBusMessage& message);

private:
    QString m_name;
    QString m_introspection;
    QHash<QString, QString> m_methods; // name → input signature
    QStringList m_properties;
};
