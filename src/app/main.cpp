// Process entry and composition root: the only place that builds the real facilities.

#include "AppFrame.h"
#include "ServiceRegistry.h"
#include "StartUp.h"
#include "core/Allocator.h"
#include "core/BuildSettings.h"
#include "core/BundlePaths.h"
#include "core/Core.h"
#include "core/Logging.h"
#include "core/ProductName.h"
#include "desktop/Language.h"
#include "desktop/ProcessExit.h"
#include "desktop/qt/AppcastUpdater.h"
#include "desktop/qt/FileLaunchAtLogin.h"
#include "desktop/qt/LinuxElevation.h"
#include "desktop/qt/LinuxNotifications.h"
#include "desktop/qt/LinuxTray.h"
#include "desktop/qt/MacElevation.h"
#include "desktop/qt/QtConsentPrompt.h"
#include "desktop/qt/QtDesktopServices.h"
#include "desktop/qt/QtProcessExit.h"
#include "desktop/qt/QtProcessRunner.h"
#include "desktop/qt/QtTimers.h"
#include "desktop/qt/QtTray.h"
#include "desktop/qt/QtWindow.h"
#include "desktop/qt/QtWindowAppearance.h"
#include "desktop/qt/SettingsStore.h"
#include "desktop/qt/SingleInstance.h"
#include "desktop/qt/TrayMessageNotifications.h"
#include "service/CommandRunner.h"
#include "tray/TrayController.h"
#include "window/TrayViews.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The tray window, from the views library (Qt Quick), which is loaded here the first time a view
// is shown: until then the client maps none of it.
std::unique_ptr<QWindow> loadTrayWindow(TrayController* controller) {
    const QString path = BundlePaths::viewsLibraryPath();
    if (!QFileInfo(path).isFile())
        throw std::runtime_error("the views cannot be loaded: there is no " + path.toStdString());
    QLibrary views(path);
    auto make = reinterpret_cast<MakeTrayWindowFn>(views.resolve(makeTrayWindowSymbol));
    if (!make)
        throw std::runtime_error("the views cannot be loaded: " + views.errorString().toStdString());
    char error[2048] = {};
    std::unique_ptr<QWindow> window(make(controller, error, sizeof error));
    if (!window)
        throw std::runtime_error(std::string("the views cannot be built: ") + error);
    return window;
}

struct Client {
    QtProcessRunner processes;
    QtConsentPrompt consent;
#ifdef __APPLE__
    MacElevation elevation{processes};
#else
    LinuxElevation elevation{
        processes,
        consent,
        {LinuxElevation::installedServiceHelper(
             BundlePaths::appDir(), QStringLiteral("/usr/share/polkit-1/actions/net.quorix.Quorix.policy")),
         BundlePaths::resourcesDir()}};
#endif
    QtTimers timers;
    QtProcessExit exit;
    CommandRunner commands{processes, elevation, timers, exit};
    std::unique_ptr<LoadedCore> core; // opened when the controller is made, never closed
#ifdef __APPLE__
    QtTray tray;
#else
    // XEmbed trays are X11's; a Wayland session has StatusNotifierItem hosts alone.
    static QDBusConnection trayConnection() {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("quorix-tray"));
    }
    LinuxTray tray{trayConnection(), QGuiApplication::platformName() == QLatin1String("xcb"), trayConnection};
#endif
    TrayController* controller = nullptr; // set when the frame makes it
    // The window and its views are made the first time a view is shown.
    QtWindow window{[this] { return loadTrayWindow(controller); }};
    QtWindowAppearance appearance{window};
#ifdef __APPLE__
    TrayMessageNotifications notifications{tray.icon()};
    MacLaunchAgent launchAtLogin;
#else
    LinuxNotifications notifications;
    LinuxAutostart launchAtLogin;
#endif
    QtAppInfo appInfo;
    QtUrlOpener urlOpener;
    QtClipboard clipboard;
    AppcastUpdater updater{{.feed = QUrl(QStringLiteral(QUORIX_UPDATE_FEED_URL)),
                            .currentVersion = QStringLiteral(QUORIX_VERSION),
                            .fetchTool = BundlePaths::appDir() + QStringLiteral("/quorix-feed")},
                           notifications,
                           urlOpener};
    // Last, so destroyed first: the controller it owns points at every facility above.
    ServiceRegistry registry;
};

std::shared_ptr<TrayController> makeController(Client& client) {
    client.core = std::make_unique<LoadedCore>();
    auto controller = std::make_shared<TrayController>(TrayControllerDeps{
        *client.core, client.commands, client.tray, client.window, client.appearance, client.notifications,
        client.launchAtLogin, [] { return std::make_shared<SettingsStore>(); }, client.appInfo,
        client.urlOpener, client.clipboard, client.timers, client.exit,
        QStringLiteral(QUORIX_CONTROL_SERVER_URL), QStringLiteral(QUORIX_USER_CENTRE_URL),
        QStringLiteral(QUORIX_PRODUCT_SITE_URL), QStringLiteral(QUORIX_RIGHTS_HOLDER)});
    client.controller = controller.get();
    return controller;
}

QCoro::Task<> run(Client& client) {
    try {
        StartUpFacilities f{
            client.registry,
            [] { SettingsStore::initialise(); },
            [] { return std::make_shared<SettingsStore>(); },
            client.commands,
            client.window,
            client.appearance,
            client.tray,
            client.notifications,
            client.launchAtLogin,
            client.appInfo,
            client.updater,
            QCoreApplication::applicationFilePath(),
            QUrl(QStringLiteral(QUORIX_UPDATE_FEED_URL)),
            [&client] { AppRoot::build(client.registry, [&client] { return makeController(client); }); }};
        co_await startUp(std::move(f));
    } catch (const ExitRequested&) {
        // The exit facility has been told already.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorix: start-up failed: %s\n", e.what());
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    setUpAllocator();
    QApplication app(argc, argv);
    QApplication::setApplicationName(productName);
    QApplication::setOrganizationName(productName);
    QApplication::setOrganizationDomain(QStringLiteral("quorix.net"));
    QApplication::setApplicationVersion(QStringLiteral(QUORIX_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    // The texts in the system's language, before anything makes one.
    const TextLanguage language = systemTextLanguage();
    if (language != TextLanguage::Chinese && !installTranslations(language))
        std::fprintf(stderr, "quorix: the catalogue %s cannot be loaded; showing the source texts\n",
                     qPrintable(catalogueName(language)));

    // One client per session: a second start shows the first one's menu and ends here, before
    // any tray icon, window or core library exists.
    SingleInstance instance;
    if (!instance.claim()) {
        std::printf("Quorix is already running\n");
        return 0;
    }

    std::unique_ptr<Client> owner;
    try {
        owner = std::make_unique<Client>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorix: start-up failed: %s\n", e.what());
        return 1;
    }
    Client& client = *owner;
    instance.activated = [&client] {
        if (TrayController* controller = client.registry.find<TrayController>())
            controller->onSecondStart();
    };
    // Start-up runs from the event loop: an exit requested before exec() would be lost.
    QTimer::singleShot(0, &app, [&client] { run(client); });
    return QApplication::exec();
}
