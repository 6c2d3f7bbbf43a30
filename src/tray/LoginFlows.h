#pragma once
// Joining and leaving a network: the key login, the web login with its wait, the device
// registration while it waits, and leaving the network. They run over the controller's state
// and presentation (TrayController) and call the core themselves.

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class Core;
class Timers;
class TrayController;
class UrlOpener;

class LoginFlows {
public:
    LoginFlows(TrayController& controller, Core& core, Timers& timers, UrlOpener& urlOpener);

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

    // "[a, b, c]": the core's argument text.
    static QString argListText(const QStringList& items);
    // A key that could add arguments of its own to the core's login call.
    static bool isUnsafeAuthKey(const QString& key);

private:
    QCoro::Task<> keyLoginAfterPause(QString key, quint64 windowClosesBefore);

    TrayController& m_controller;
    Core& m_core;
    Timers& m_timers;
    UrlOpener& m_urlOpener;
    QStringList m_loginArgs{"login", "--timeout=3s", "--accept-routes=false", "--accept-dns=false"};
    QString m_webLoginUrl; // the last URL a web login answered; never cleared
    // Counts joins (by any flow) and leaves: a web-login wait ends when it changes.
    quint64 m_memberships = 0;
};
