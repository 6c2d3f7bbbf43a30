#pragma once
// Joining and leaving a network: the key login, the web login with its wait, the device
// registration while it waits, and leaving the network. They call the core themselves and reach
// the held documents and what the user sees through LoginHost (the controller).

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class Core;
class Timers;
class UrlOpener;
struct PrefsDocument;
struct StatusDocument;

// What the flows need of the one that runs them.
class LoginHost {
public:
    // Reads the engine's status (preferences) now and holds it. The held document when the
    // engine answered with code 0 and the text could be read; null otherwise.
    virtual const StatusDocument* fetchStatus() = 0;
    virtual PrefsDocument* fetchPrefs() = 0;

    virtual void notify(const QString& message) = 0;
    virtual bool loggingIn() const = 0; // a key login runs
    virtual void setLoggingIn(bool on) = 0;
    virtual void setAuthKeyError(const QString& error) = 0;
    // Counts the window's closes: a flow that waited sees whether it was closed meanwhile.
    virtual quint64 windowCloses() const = 0;
    virtual void closeWindow() = 0;

    // The device's state as a flow found it.
    virtual void showConnected() = 0;
    virtual void showDisconnected() = 0;
    virtual void showLeftNetwork() = 0;
    virtual void refresh() = 0;

protected:
    ~LoginHost() = default;
};

class LoginFlows {
public:
    LoginFlows(LoginHost& host, Core& core, Timers& timers, UrlOpener& urlOpener);

    // Appends the control server to the login arguments; once, at the controller's creation.
    void setControlServer(const QString& url);

    // The key is taken now. After the one-second pause the login is sent, unless the window was
    // closed meanwhile: that cancels it, with no core call.
    void startKeyLogin(const QString& key);
    void keyLogin(const QString& key);

    QCoro::Task<> webLogin();
    QCoro::Task<> requestWebLogin();
    QCoro::Task<> waitForLogin();
    void registerDevice();
    void leaveNetwork();

    const QStringList& loginArgs() const { return m_loginArgs; }
    QString webLoginUrl() const { return m_webLoginUrl; }

private:
    QCoro::Task<> keyLoginAfterPause(QString key, quint64 windowClosesBefore);

    LoginHost& m_host;
    Core& m_core;
    Timers& m_timers;
    UrlOpener& m_urlOpener;
    QStringList m_loginArgs{"login", "--timeout=3s", "--accept-routes=false", "--accept-dns=false"};
    QString m_webLoginUrl; // the last URL a web login answered; never cleared
    // Counts joins (by any flow) and leaves: a web-login wait ends when it changes.
    quint64 m_memberships = 0;
};
