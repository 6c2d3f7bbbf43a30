#pragma once
// The application frame: its fixed configuration, the route table and the initial binding that
// creates the TrayController once and registers it permanently.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ServiceRegistry;
class TrayController;

struct FrameConfig {
    QString title = QStringLiteral("Quorix");
    QString homeScreen = QStringLiteral("TrayWindow");
    QString initialRoute = QStringLiteral("/tray");
    QLocale locale = QLocale::system();
    QStringList supportedLocales{QStringLiteral("en_US")};
    // Theme fonts in order; the last ones are CJK fonts Linux desktops have.
    QStringList fontFamilies{QStringLiteral("PingFang SC"), QStringLiteral("Hiragino Sans GB"),
                             QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("WenQuanYi Micro Hei")};
    std::chrono::milliseconds transition{300}; // fade
};

// "register dependencies" of the tray route: creates the controller unless one is registered.
class TrayBinding {
public:
    using Factory = std::function<std::shared_ptr<TrayController>()>;
    static TrayController& dependencies(ServiceRegistry& registry, const Factory& make);
};

struct Route {
    QString path;
    QString page; // the QML type of the page, built on demand
    std::function<void()> binding;
};

class AppRoot {
public:
    // Builds the frame once: the locale, the initial binding, the route table; then schedules
    // the controller's ready hook. The window and its views are made only when a view is shown.
    static TrayController& build(ServiceRegistry& registry, const TrayBinding::Factory& makeController);
    static FrameConfig config();
    static std::vector<Route> routes(ServiceRegistry& registry, const TrayBinding::Factory& makeController);
};
