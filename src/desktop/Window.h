#pragma once

#include "core/ProductName.h"
#include <QSize>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>
#include <stdexcept>

// What the ready-to-show step applies to the window before a view is shown, in this order.
struct WindowOptions {
    QSize size{600, 500};
    QSize minimumSize{600, 500};
    QSize maximumSize{600, 500};
    bool centreUnderPointer = true;
    bool alwaysOnTop = true;
    quint32 backgroundArgb = 0; // fully transparent
    bool skipTaskbar = true;
    QString title = productName;
};

// The window cannot be made here (its views library is missing or broken): no view can be shown
// for the rest of the run.
class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The client's one window: hidden from launch, never in the task bar, brought forward by views.
class Window {
public:
    virtual ~Window() = default;
    virtual QCoro::Task<> ensureInitialised() = 0;
    virtual QCoro::Task<> setSkipTaskbar(bool skip) = 0;
    // On: the close button only raises closeRequested.
    virtual QCoro::Task<> setPreventClose(bool prevent) = 0;
    // Waits until the window can be shown and applies the options (leaving full screen,
    // maximised and minimised states first). Throws WindowUnavailable when there is no window.
    virtual QCoro::Task<> readyToShow(WindowOptions options) = 0;
    virtual bool isMinimised() const = 0;
    virtual QCoro::Task<> restore() = 0;
    virtual QCoro::Task<> show() = 0;
    virtual QCoro::Task<> focus() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;

    std::function<void()> closeRequested;
};
