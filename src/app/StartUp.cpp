/*
 * Runs start-up as a chain of awaited coroutines. startUp passes each step function to
 * registerService, which makes an empty service object, awaits the step and only then puts the
 * object in the registry. The steps share nothing but the facilities struct, so what one prepares,
 * such as the opened settings stores, reaches later ones through it. showFrame is called last,
 * when every service is registered.
 */
#include "StartUp.h"

#include "ServiceRegistry.h"
#include "core/Logging.h"
#include "core/ProductName.h"
#include "desktop/AppInfo.h"
#include "desktop/LaunchAtLogin.h"
#include "desktop/Notifications.h"
#include "desktop/Settings.h"
#include "desktop/Tray.h"
#include "desktop/Updater.h"
#include "desktop/Window.h"
#include "desktop/WindowAppearance.h"
#include "service/CommandRunner.h"

#include <QSysInfo>

using namespace std::chrono_literals;

QCoro::Task<> UpdateService::initialise(Settings& settings, Updater& updater, QUrl feed) {
    qCDebug(lcApp, "UpdateService: reading the automatic-update setting");
    std::optional<QString> value = settings.autoUpdate();
    // Only an absent value is replaced. Any stored text other than "on" is kept and ends the work
    // here, leaving the updater uncalled.
    if (!value) {
        co_await settings.setAutoUpdate(QStringLiteral("on"));
        value = QStringLiteral("on");
    }
    qCDebug(lcApp, "UpdateService: automatic updates %s", qUtf8Printable(*value));
    if (*value != QLatin1String("on"))
        co_return;
    co_await updater.checkForUpdates(true);
    // 259200 s is 72 × 3600.
    co_await updater.setScheduledCheckInterval(259200s);
    co_await updater.setFeedUrl(feed);
}

namespace {

// The start-up steps: free coroutines over the facilities (a coroutine lambda must not capture).
using Step = QCoro::Task<> (*)(StartUpFacilities&);

QCoro::Task<> openSettings(StartUpFacilities& f) {
    f.openSettings();
    co_return;
}

QCoro::Task<> showTrayIcon(StartUpFacilities& f) {
    qCDebug(lcApp, "TrayIconService: the blue icon");
    f.tray.setIcon(QStringLiteral("images/tray_icon_blue.png"));
    f.tray.setToolTip(productName);
    co_return;
}

QCoro::Task<> setUpNotifications(StartUpFacilities& f) {
    qCDebug(lcApp, "NotificationService: application name Quorix");
    f.notifications.setUp(productName);
    co_return;
}

QCoro::Task<> setUpLaunchAtLogin(StartUpFacilities& f) {
    qCDebug(lcApp, "LaunchAtLoginService: set up");
    const AppInformation info = f.appInfo.information();
    f.launchAtLogin.setUp(info.name, f.executablePath, {});
    co_return;
}

QCoro::Task<> setUpUpdates(StartUpFacilities& f) {
    // This coroutine's frame holds the settings object until the await below finishes; initialise
    // takes it by reference and uses it across its own suspensions.
    const std::shared_ptr<Settings> settings = f.settings();
    co_await UpdateService::initialise(*settings, f.updater, f.updateFeedUrl);
}

// Builds a service, runs its initialisation, and registers it once that has completed.
template <typename T>
QCoro::Task<> registerService(ServiceRegistry& registry, Step init, StartUpFacilities& f) {
    auto instance = std::make_shared<T>();
    // If init throws, the put below is skipped and the instance is released with the frame, so the
    // registry gains no entry for T.
    co_await init(f);
    registry.put<T>(std::move(instance), false);
}

} // namespace

// The struct is taken by value so that it lives in the coroutine's frame; the steps hold
// references to it while they are suspended.
QCoro::Task<> startUp(StartUpFacilities f) {
    ServiceRegistry& registry = f.registry;
#ifdef __APPLE__
    qCDebug(lcApp, "Logger is Started at macos");
#else
    qCDebug(lcApp, "Logger is Started at %s", qUtf8Printable(QSysInfo::kernelType()));
#endif

    co_await registerService<SettingsService>(registry, openSettings, f);

    const bool ready = co_await f.commands.checkDaemon();
    f.commands.setServiceReady(ready);
    // The empty deleter lets the registry hand out the runner without owning it. The runner
    // belongs to the caller, and an ordinary deleter would destroy it a second time.
    registry.put<CommandRunner>(std::shared_ptr<CommandRunner>(&f.commands, [](CommandRunner*) {}), false);

    co_await f.window.ensureInitialised();
    co_await f.window.setSkipTaskbar(true);
    f.appearance.setEffect(QStringLiteral("disabled")); // not awaited

    co_await registerService<TrayIconService>(registry, showTrayIcon, f);
    co_await registerService<NotificationService>(registry, setUpNotifications, f);
    co_await registerService<LaunchAtLoginService>(registry, setUpLaunchAtLogin, f);
    co_await registerService<UpdateService>(registry, setUpUpdates, f);

    f.showFrame();
}
