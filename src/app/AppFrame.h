#pragma once
// The application frame, built once at the end of start-up: the device's locale, then the
// tray's binding, which makes the one TrayController and registers it for the whole run.
//
// The window has one screen (TrayWindow) and switches views by the controller's viewKey, so
// there is no route table to walk: the binding runs once, here. The frame's other settings live
// where they take effect: the title in Window.h, the theme's fonts in ThemeFonts.

#include <functional>
#include <memory>

class ServiceRegistry;
class TrayController;

// Makes the controller unless one is registered; the registered one is kept and returned.
class TrayBinding {
public:
    using Factory = std::function<std::shared_ptr<TrayController>()>;
    static TrayController& dependencies(ServiceRegistry& registry, const Factory& make);
};

class AppRoot {
public:
    // Sets the device's locale as the default, runs the binding, and schedules the controller's
    // ready hook for the next turn of the event loop. The window and its views are made only
    // when a view is shown.
    static TrayController& build(ServiceRegistry& registry, const TrayBinding::Factory& makeController);
};
