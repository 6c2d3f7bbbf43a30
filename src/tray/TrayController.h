#pragma once
// The one long-lived controller: its life cycle, the core reads and the refresh, the menu's
// commands, and the state the tray window's views read. The menu itself is TrayMenuModel; the
// login flows are LoginFlows, which reach the controller as their LoginHost. All platform work
// goes through the desktop facilities it is given.

#include "DeviceListModel.h"
#include "LoginFlows.h"
#include "TrayMenuModel.h"
#include "ViewKey.h"
#include "core/PrefsDocument.h"
#include "core/StatusDocument.h"
#include "desktop/Lifecycle.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AppInfo;
class Clipboard;
class CommandRunner;
class Core;
class LaunchAtLogin;
class Notifications;
class ProcessExit;
class Settings;
class Timers;
class Tray;
class UrlOpener;
class Window;
class WindowAppearance;

struct TrayControllerDeps {
    Core& core;
    CommandRunner& commands;
    Tray& tray;
    Window& window;
    WindowAppearance& appearance;
    Notifications& notifications;
    LaunchAtLogin& launchAtLogin;
    std::function<std::shared_ptr<Settings>()> settings; // a fresh settings object each use
    AppInfo& appInfo;
    UrlOpener& urlOpener;
    Clipboard& clipboard;
    Timers& timers;
    ProcessExit& exit;
    QString controlServerUrl;
    QString userCentreUrl;
    QString productSiteUrl;
    QString rightsHolder; // the holder of the rights the about view names
};

class TrayController : public QObject, public Lifecycle, private LoginHost {
    Q_OBJECT
    Q_PROPERTY(QString viewKey READ viewKey NOTIFY viewKeyChanged)
    // What QML compares viewKey with.
    Q_PROPERTY(ViewKeys viewKeys READ viewKeys CONSTANT)
    Q_PROPERTY(QString authKey READ authKey WRITE setAuthKey NOTIFY authKeyChanged)
    Q_PROPERTY(QString authKeyError READ authKeyError WRITE setAuthKeyError NOTIFY authKeyErrorChanged)
    Q_PROPERTY(bool loggingIn READ loggingIn NOTIFY loggingInChanged) // a key login runs
    Q_PROPERTY(QString loginButtonLabel READ loginButtonLabel NOTIFY loggingInChanged)
    Q_PROPERTY(QString desktopVersion READ desktopVersion NOTIFY desktopVersionChanged)
    // Read from the core each time the about view is opened; empty when it cannot be read.
    Q_PROPERTY(QString coreVersion READ coreVersion NOTIFY coreVersionChanged)
    Q_PROPERTY(QString rightsHolder READ rightsHolder CONSTANT)
    // The devices view's list; it holds rows only while that view is shown.
    Q_PROPERTY(DeviceListModel* devices READ devices CONSTANT)

public:
    explicit TrayController(TrayControllerDeps deps, QObject* parent = nullptr);
    ~TrayController() override;

    // Life cycle: onInit is the creation hook; ready() runs after the first frame.
    void onInit() override;
    QCoro::Task<> initialise(); // the awaited part of the creation hook
    void ready();

    // State and refresh.
    void refresh() override;
    // The device's state as a login flow found it; a view the user has open in the window stays.
    void showConnected() override;
    void showDisconnected() override;
    void applyContextMenu();
    void notify(const QString& message) override;
    Q_INVOKABLE void closeWindow() override;
    // Reads the engine, then opens the menu where the client draws it; answers whether it did.
    bool onTrayIconPressed();
    // Another start of the client in this session: the menu, where the client can open it, else a
    // notification that it runs.
    void onSecondStart();
    void loadDesktopVersion();

    // Commands.
    Q_INVOKABLE void openView(const QString& key);
    QCoro::Task<> showView(QString key);
    // Hands the held prefs to the engine; notifies `message` and answers true when it took them.
    bool applyPrefs(const QString& message);
    Q_INVOKABLE void exitApp();
    // The confirmation view's confirm: quits the client or leaves the network, as the view shown
    // at the moment of the press asks; nothing in any other view.
    Q_INVOKABLE void confirm();
    // The about view's "访问官网": the product site in the default browser, when it can be opened.
    Q_INVOKABLE void openProductSite();

    // The login flows the views start.
    Q_INVOKABLE void startKeyLogin();
    Q_INVOKABLE void leaveNetwork();

    // Observable state.
    QString viewKey() const { return m_viewKey; }
    static ViewKeys viewKeys() { return ViewKey; }
    QString authKey() const { return m_authKey; }
    void setAuthKey(const QString& key);
    QString authKeyError() const { return m_authKeyError; }
    void setAuthKeyError(const QString& error) override;
    bool loggingIn() const override { return m_loggingIn; }
    QString loginButtonLabel() const;
    QString desktopVersion() const { return m_desktopVersion; }
    QString coreVersion() const { return m_coreVersion; }
    QString rightsHolder() const { return m_deps.rightsHolder; }
    DeviceListModel* devices() { return &m_devices; }
    bool launchAtLoginOn() const { return m_launchAtLoginOn; }
    bool autoUpdateOn() const { return m_autoUpdateOn; }
    bool routesOn() const { return m_routesOn; }
    bool dnsOn() const { return m_dnsOn; }
    QString trayIconPath() const { return trayIconName(m_menu.icon()); }
    const TrayMenuModel& menu() const { return m_menu; }
    const TrayMenu& contextMenu() const { return m_menu.menu(); }
    const LoginFlows& login() const { return m_login; }
    LoginFlows& login() { return m_login; }
    const std::optional<StatusDocument>& status() const { return m_status; }
    const std::optional<PrefsDocument>& prefs() const { return m_prefs; }

Q_SIGNALS:
    void viewKeyChanged();
    void authKeyChanged();
    void authKeyErrorChanged();
    void loggingInChanged();
    void desktopVersionChanged();
    void coreVersionChanged();

private:
    // What the login flows reach (LoginHost). The reads leave the held document as it was when
    // the text cannot be read.
    const StatusDocument* fetchStatus() override;
    PrefsDocument* fetchPrefs() override;
    void setLoggingIn(bool on) override;
    quint64 windowCloses() const override { return m_windowCloses; }
    void showLeftNetwork() override;

    void setViewKey(const QString& key);
    void setDesktopVersion(const QString& version);
    void setCoreVersion(const QString& version);
    void showIcon();
    void detach();

    QString readCoreVersion();
    // The devices view's list over the held status, or empty when the device does not run.
    void showDevices(bool answered);

    MenuCommands menuCommands();
    void buildFullMenu(); // from the held switches
    QCoro::Task<> updateLaunchAtLogin();
    QCoro::Task<> switchLaunchAtLogin();
    QCoro::Task<> switchAutoUpdate();
    // One elevated run at a time: a press while one runs (its consent dialog included) is
    // ignored, so that a double click never starts two runs of the service tool as root.
    QCoro::Task<> restart();
    QCoro::Task<> install();
    void switchDns();
    void switchRoutes();
    // The exit node by its device's ID (empty: none), through the held prefs like the switches;
    // refused, the user is told and nothing changed.
    void chooseExitNode(const QString& id, const QString& name);
    void switchExitNodeLanAccess();
    // Adds both default routes to the held prefs' routes (clearing the exit node in use) or takes
    // them out, every other route as it was; refused, the user is told and nothing changed.
    void switchOfferExitNode();
    // Pauses a running engine (WantRunning false) or resumes a stopped one, through the held prefs.
    void switchRunning();
    // Changes the held prefs and hands them to the engine, which notifies `message`; refused, the
    // held prefs are as they were. Answers whether the engine took them.
    bool changePrefs(const std::function<void(PrefsDocument&)>& change, const QString& message);
    // Flips one switch of the held prefs (and `on`, its shown state) and hands the prefs to the
    // engine, which notifies `turnedOn` or `turnedOff`; refused, nothing was switched. Answers
    // whether the engine took them.
    bool flipPref(std::optional<bool> PrefsDocument::*field, bool& on, const QString& turnedOn,
                  const QString& turnedOff);
    void copyAddress(const QString& address);
    void copyDnsName(const QString& name);
    // Copies `text` and says `copied`; where the desktop refuses, says `notCopied` with the text.
    void copy(const QString& text, const QString& copied, const QString& notCopied);

    TrayControllerDeps m_deps;
    TrayMenuModel m_menu;
    LoginFlows m_login;
    QString m_desktopVersion;
    QString m_coreVersion;
    QString m_viewKey;
    QString m_authKeyError;
    QString m_authKey;
    bool m_loggingIn = false;
    bool m_elevating = false; // an install or restart runs
    bool m_launchAtLoginOn = false;
    bool m_autoUpdateOn = false;
    bool m_routesOn = false;
    bool m_dnsOn = false;
    std::optional<StatusDocument> m_status;
    std::optional<PrefsDocument> m_prefs;
    quint64 m_windowCloses = 0; // a flow that waited sees whether the window was closed meanwhile
    bool m_attached = false;
    DeviceListModel m_devices;
};
