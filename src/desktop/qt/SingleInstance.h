#pragma once

#include <QLocalServer>
#include <QObject>
#include <functional>

// One client per user session. The first start owns a per-session lock: on Linux the name
// org.quorix.Client on the session bus, else (no bus, or macOS) a local socket in the runtime
// folder. A later start finds the first, asks it to show its menu, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorix.Client")
public:
    static constexpr const char* busName = "org.quorix.Client";

    // True: this process is the session's client now. False: another one runs and was asked
    // to show itself.
    bool claim();
    // The local socket used where there is no session bus.
    static QString socketPath();

    // Another start asked this client to show itself.
    std::function<void()> activated;

public Q_SLOTS:
    Q_SCRIPTABLE void Activate();

private:
    bool claimOnBus();
    bool claimSocket();

    QLocalServer m_server;
};
