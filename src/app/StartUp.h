#pragma once
// The start-up sequence: six services created, initialised and registered strictly one after
// another, each awaited, the window facility prepared between the second and the third, then
// the application frame.

#include <QString>
#include <QUrl>
#include <functional>
#include <qcoro/qcorotask.h>

class AppInfo;
class CommandRunner;
class LaunchAtLogin;
class Notifications;
class ServiceRegistry;
class Settings;
class Tray;
class Updater;
class Window;
class WindowAppearance;

struct StartUpFacilities {
    ServiceRegistry& registry;
    std::function<void()> openSettings;                  // opens the process-wide settings stores
    std::function<std::shared_ptr<Settings>()> settings; // a fresh settings object
    CommandRunner& commands;
    Window& window;
    WindowAppearance& appearance;
    Tray& tray;
    Notifications& notifications;
    LaunchAtLogin& launchAtLogin;
    AppInfo& appInfo;
    Updater& updater;
    QString executablePath;
    QUrl updateFeedUrl;
    std::function<void()> showFrame; // the last step
};

// Each registered service: stateless, its work is its initialisation. They are registered only
// once that has completed, so the registry says how far start-up got (a failed step leaves the
// later ones out), which is what the start-up tests read.
struct SettingsService {};
struct TrayIconService {};
struct NotificationService {};
struct LaunchAtLoginService {};
struct UpdateService {
    // Reads auto_update, stores "on" when absent, and when it is "on" asks the updater for a
    // background check, then sets the check interval (72 h), then the feed.
    static QCoro::Task<> initialise(Settings& settings, Updater& updater, QUrl feed);
};

// Runs the steps in order; an error of any step ends the sequence there and reaches the caller.
QCoro::Task<> startUp(StartUpFacilities f);
