#pragma once

#include <QElapsedTimer>
#include <QLocalServer>
#include <QObject>
#include <functional>

// One client per user session. The first start owns a per-session lock: on Linux the name
// org.quorix.Client on the session bus, else (no bus, or macOS) a local socket in a folder only
// the user may enter, whose other end must be a process of the user's. Without such a folder the
// client runs without a lock: a socket in a shared folder (/tmp) could be taken first by another
// user and make every start end as "already running". A later start finds the first, asks it to
// show its menu, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorix.Client")
public:
    static constexpr const char* busName = "org.quorix.Client";
    // Calls to Activate closer together than this are one second start.
    static constexpr int burstMs = 1000;

    // True: this process is the session's client now. False: another one runs and was asked
    // to show itself.
    bool claim();
    // The local socket used where there is no session bus: in the runtime folder
    // ($XDG_RUNTIME_DIR, else Qt's), else the temporary folder (on macOS the user's own), the
    // first that is private; empty when neither is.
    static QString socketPath();
    // The first of `folders` that exists, belongs to the user and that nobody else may enter.
    static QString privateFolder(const QStringList& folders);

    // Another start asked this client to show itself; called from the event loop, once a burst.
    std::function<void()> activated;

public Q_SLOTS:
    Q_SCRIPTABLE void Activate();

private:
    bool claimOnBus();
    bool claimSocket();

    QLocalServer m_server;
    QElapsedTimer m_lastCall; // the last call to Activate
    bool m_pending = false;   // a second start waits for the event loop
};
