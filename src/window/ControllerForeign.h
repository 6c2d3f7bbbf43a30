#pragma once
// The TrayController that main owns, offered to QML as the singleton Controller.

#include "tray/TrayController.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

struct ControllerForeign {
    Q_GADGET
    QML_FOREIGN(TrayController)
    QML_SINGLETON
    QML_NAMED_ELEMENT(Controller)

public:
    // The controller registered by the frame; set before the first view is built.
    static inline TrayController* instance = nullptr;
    static TrayController* create(QQmlEngine*, QJSEngine* engine);
};

// The devices view's list, known to QML as the type of Controller.devices.
struct DeviceListForeign {
    Q_GADGET
    QML_FOREIGN(DeviceListModel)
    QML_ANONYMOUS
};

// The views' keys, read in QML as Controller.viewKeys.about and so on.
struct ViewKeysForeign {
    Q_GADGET
    QML_FOREIGN(ViewKeys)
    QML_ANONYMOUS
};
