#include "ControllerForeign.h"

#include <QJSEngine>
#include <stdexcept>

TrayController* ControllerForeign::create(QQmlEngine*, QJSEngine* engine) {
    if (!instance)
        throw std::logic_error("the tray window was built before the controller");
    // The controller belongs to the registry, not to the QML engine.
    engine->setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}
