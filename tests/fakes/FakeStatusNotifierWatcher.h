#pragma once
// A StatusNotifierWatcher with a host, as a panel runs it: it records the items registered and
// says whether its host is there. Serve it on a connection of its own (another process for
// callers that ask it synchronously).

#include <QObject>
#include <QStringList>

class FakeStatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
public:
    QStringList registered;
    bool host = true;
    bool hostRegistered() const { return host; }
    QStringList items() const { return registered; }
    int protocolVersion() const { return 0; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) { registered << service; }

Q_SIGNALS:
    void StatusNotifierHostRegistered();
};
