#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Translucent window backgrounds where the platform has them; a dark translucent fill elsewhere.
class WindowAppearance {
public:
    virtual ~WindowAppearance() = default;
    virtual QCoro::Task<> initialise(bool windowDelegateEnabled) = 0;
    // "disabled" (the plain window background) or "mica" (the header-view material).
    virtual QCoro::Task<> setEffect(QString effect) = 0;
    virtual QCoro::Task<> makeTitleBarTransparent() = 0;
    virtual QCoro::Task<> enableFullSizeContentView() = 0;
};
