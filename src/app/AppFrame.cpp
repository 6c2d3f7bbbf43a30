#include "AppFrame.h"

#include "ServiceRegistry.h"
#include "core/Logging.h"
#include "tray/TrayController.h"

#include <QTimer>

TrayController& TrayBinding::dependencies(ServiceRegistry& registry, const Factory& make) {
    if (TrayController* existing = registry.find<TrayController>())
        return *existing;
    return registry.put<TrayController>(make(), true);
}

FrameConfig AppRoot::config() {
    return FrameConfig{};
}

std::vector<Route> AppRoot::routes(ServiceRegistry& registry, const TrayBinding::Factory& makeController) {
    return {Route{QStringLiteral("/tray"), QStringLiteral("TrayWindow"),
                  [&registry, makeController] { TrayBinding::dependencies(registry, makeController); }}};
}

TrayController& AppRoot::build(ServiceRegistry& registry, const TrayBinding::Factory& makeController) {
    const FrameConfig frame = config();
    QLocale::setDefault(frame.locale);
    TrayController& controller = TrayBinding::dependencies(registry, makeController);
    // The initial route resolves to the tray window, whose binding finds the controller.
    for (const Route& route : routes(registry, makeController))
        if (route.path == frame.initialRoute)
            route.binding();
    qCDebug(lcApp, "frame built, locale %s", qUtf8Printable(frame.locale.name()));
    // The ready hook runs once the frame is up: on the next turn of the event loop.
    QTimer::singleShot(0, &controller, [&controller] { controller.ready(); });
    return controller;
}
