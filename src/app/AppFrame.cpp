/*
 * Sets the system locale, finds or makes the controller in the registry, and defers its ready call
 * to the event loop.
 */
#include "AppFrame.h"

#include "ServiceRegistry.h"
#include "core/Logging.h"
#include "tray/TrayController.h"

#include <QLocale>
#include <QTimer>

TrayController& TrayBinding::dependencies(ServiceRegistry& registry, const Factory& make) {
    if (TrayController* existing = registry.find<TrayController>())
        return *existing;
    return registry.put<TrayController>(make(), true);
}

TrayController& AppRoot::build(ServiceRegistry& registry, const TrayBinding::Factory& makeController) {
    const QLocale locale = QLocale::system();
    QLocale::setDefault(locale);
    TrayController& controller = TrayBinding::dependencies(registry, makeController);
    qCDebug(lcApp, "frame built, locale %s", qUtf8Printable(locale.name()));
    // The controller is the timer's context object, so if it is destroyed before the timer fires,
    // the lambda and its reference go unused.
    QTimer::singleShot(0, &controller, [&controller] { controller.ready(); });
    return controller;
}
