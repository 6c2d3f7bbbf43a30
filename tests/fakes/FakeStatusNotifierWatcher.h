#pragma once
// A StatusNotifierWatcher with a host, as a panel runs it: it records the items registered and
// says whether its host is there. Serve it on a connection of its own (another process for
// callers that ask it synchronously). The end-to-end flows' sni_host serves it too.

#include <QDBusMessage>
#include <QObject>
#include <QStringList>

class FakeStatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    QStringList registered; // as the items sent them: a bus name or an object path
    bool host = true;
    bool hostRegistered() const { return host; }
    QStringList items() const { return registered; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        registered << service;
        // Items register a bus name (Qt's) or an object path on the caller's connection.
        emit StatusNotifierItemRegistered(service.startsWith('/') ? message.service() + ' ' + service
                                                                  : service + " /StatusNotifierItem");
    }
    void RegisterStatusNotifierHost(const QString&) {}

Q_SIGNALS:
    // "<bus name> <object path>"
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
};
