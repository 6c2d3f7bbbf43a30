#pragma once
// A D-Bus interface as its introspection file describes it (the .xml files beside this one,
// built in under :/dbus/). The objects that serve an interface take from it what they answer
// to Introspect and which calls they take; the tests read the same file.

#include <QHash>
#include <QString>
#include <QStringList>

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

private:
    QString m_name;
    QString m_introspection;
    QHash<QString, QString> m_methods; // name → input signature
    QStringList m_properties;
};
