#pragma once
// The one long-lived controller: it holds what the tray icon, the tray menu and the tray window
// show, reads the core on demand (no timer, no poll of its own), and runs the menu commands and
// the login flows. All platform work goes through the desktop facilities it is given.

#include "core/CoreCalls.h"
#include "core/PrefsDocument.h"
#include "core/StatusDocument.h"
#include "desktop/Lifecycle.h"
#include "desktop/TrayMenu.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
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
};

class TrayController : public QObject, public Lifecycle {
    Q_OBJECT
    Q_PROPERTY(QString viewKey READ viewKey NOTIFY viewKeyChanged)
    Q_PROPERTY(QString authKey READ authKey WRITE setAuthKey NOTIFY authKeyChanged)
    Q_PROPERTY(QString authKeyError READ authKeyError WRITE setAuthKeyError NOTIFY authKeyErrorChanged)
    Q_PROPERTY(QString loginButtonLabel READ loginButtonLabel NOTIFY loginButtonLabelChanged)
    Q_PROPERTY(QString webLoginUrl READ webLoginUrl NOTIFY webLoginUrlChanged)
    Q_PROPERTY(QString desktopVersion READ desktopVersion NOTIFY desktopVersionChanged)
    Q_PROPERTY(QString productSiteUrl READ productSiteUrl CONSTANT)
    Q_PROPERTY(bool launchAtLoginOn READ launchAtLoginOn NOTIFY launchAtLoginOnChanged)
    Q_PROPERTY(bool autoUpdateOn READ autoUpdateOn NOTIFY autoUpdateOnChanged)
    Q_PROPERTY(bool routesOn READ routesOn NOTIFY routesOnChanged)
    Q_PROPERTY(bool dnsOn READ dnsOn NOTIFY dnsOnChanged)

public:
    explicit TrayController(TrayControllerDeps deps, QObject* parent = nullptr);
    ~TrayController() override;

    // Life cycle: onInit is the creation hook; ready() runs after the first frame.
    void onInit() override;
    QCoro::Task<> initialise(); // the awaited part of the creation hook
    void ready();

    // State and refresh.
    void refresh();
    void showConnected();
    void showDisconnected();
    void setTrayIcon(const QString& icoPath);
    void applyContextMenu();
    void notify(const QString& message);
    Q_INVOKABLE void closeWindow();
    void onTrayIconPressed();
    void loadDesktopVersion();
    // The core's version, read now; empty when it cannot be read.
    Q_INVOKABLE QString coreVersion();

    // Menus.
    void buildFullMenu();
    void buildInstallMenu();
    void addDeviceItem(const QString& key, const PeerStatus& peer);
    static QString connectionKind(const PeerStatus& peer);
    // The address a device entry shows and copies: its first address, else the host of its
    // first peer API URL; empty when it has neither.
    static QString deviceAddress(const PeerStatus& peer);

    // Commands.
    void handleMenuCommand(TrayMenuItem& item);
    QCoro::Task<> showView(QString key);
    // Hands the held prefs to the engine; notifies `message` and answers true when it took them.
    bool applyPrefs(const QString& message);
    Q_INVOKABLE void exitApp();
    // The about view's "访问官网": the product site in the default browser, when it can be opened.
    Q_INVOKABLE void openProductSite();

    // Login flows.
    Q_INVOKABLE void startKeyLogin();
    void keyLogin();
    QCoro::Task<> webLogin();
    QCoro::Task<> requestWebLogin();
    QCoro::Task<> waitForLogin();
    void registerDevice();
    Q_INVOKABLE void leaveNetwork();
    // "[a, b, c]": the core's argument text.
    static QString argListText(const QStringList& items);
    // A key that could add arguments of its own to the core's login call.
    static bool isUnsafeAuthKey(const QString& key);

    // Observable state.
    QString viewKey() const { return m_viewKey; }
    QString authKey() const { return m_authKey; }
    void setAuthKey(const QString& key);
    QString authKeyError() const { return m_authKeyError; }
    void setAuthKeyError(const QString& error);
    QString loginButtonLabel() const { return m_loginButtonLabel; }
    QString webLoginUrl() const { return m_webLoginUrl; }
    QString desktopVersion() const { return m_desktopVersion; }
    QString productSiteUrl() const { return m_deps.productSiteUrl; }
    bool launchAtLoginOn() const { return m_launchAtLoginOn; }
    bool autoUpdateOn() const { return m_autoUpdateOn; }
    bool routesOn() const { return m_routesOn; }
    bool dnsOn() const { return m_dnsOn; }
    QString trayIconPath() const { return m_trayIconPath; }
    const QStringList& loginArgs() const { return m_loginArgs; }
    const TrayMenu& contextMenu() const { return m_contextMenu; }
    const std::optional<StatusDocument>& status() const { return m_status; }
    const std::optional<PrefsDocument>& prefs() const { return m_prefs; }
    // The kept items (null until a menu made them).
    TrayMenuItemPtr accountItem, addressItem, devicesItem, leaveItem, restartItem, loginItem, settingsItem,
        installItem;

    // Opens a view from the window (the menu commands go through handleMenuCommand).
    Q_INVOKABLE void openView(const QString& key);

Q_SIGNALS:
    void viewKeyChanged();
    void authKeyChanged();
    void authKeyErrorChanged();
    void loginButtonLabelChanged();
    void webLoginUrlChanged();
    void desktopVersionChanged();
    void launchAtLoginOnChanged();
    void autoUpdateOnChanged();
    void routesOnChanged();
    void dnsOnChanged();
    // "Notify the observers": the tray window page rebuilds.
    void changed();

private:
    void setViewKey(const QString& key);
    void setLoginButtonLabel(const QString& label);
    void setWebLoginUrl(const QString& url);
    void setDesktopVersion(const QString& version);
    void setLaunchAtLoginOn(bool on);
    void setAutoUpdateOn(bool on);
    void setRoutesOn(bool on);
    void setDnsOn(bool on);
    void setTooltip(const QString& text);

    // Core reads that leave the held document as it was when the text cannot be read.
    std::optional<CoreReply> readPrefs();
    std::optional<CoreReply> readStatus();
    bool storePrefs(const CoreReply& reply);
    bool storeStatus(const CoreReply& reply);

    TrayMenuItemPtr setupEntry(int position) const;
    QCoro::Task<> updateLaunchAtLoginItem();
    QCoro::Task<> toggleLaunchAtLogin();
    QCoro::Task<> toggleAutoUpdate(TrayMenuItemPtr item);
    QCoro::Task<> restart();
    QCoro::Task<> install();
    void toggleDns();
    void toggleRoute(TrayMenuItem& item);
    void copyAddress(const QString& address);
    QCoro::Task<> keyLoginAfterPause();

    TrayControllerDeps m_deps;
    QString m_desktopVersion;
    QString m_trayIconPath = QStringLiteral("images/tray_icon_blue.ico");
    QString m_viewKey;
    TrayMenu m_contextMenu;
    QString m_authKeyError;
    QString m_authKey;
    QString m_loginButtonLabel = QStringLiteral("登录");
    QString m_webLoginUrl;
    QStringList m_loginArgs{"login", "--timeout=3s", "--accept-routes=false", "--accept-dns=false"};
    bool m_launchAtLoginOn = false;
    bool m_autoUpdateOn = false;
    bool m_routesOn = false;
    bool m_dnsOn = false;
    std::optional<StatusDocument> m_status;
    std::optional<PrefsDocument> m_prefs;
    QHash<QString, std::size_t> m_deviceIndex; // peer key → position in the devices submenu
    bool m_attached = true;
};
