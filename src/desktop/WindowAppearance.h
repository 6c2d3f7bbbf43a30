#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

// Translucent window backgrounds where the platform has them; a dark translucent fill elsewhere.
// (The title bar stays the system's: a transparent one over full-size content has no form on
// Linux, and the macOS build sets it in the bundle's window style.)
class WindowAppearance {
public:
    virtual ~WindowAppearance() = default;
    // "disabled" (the plain window background) or "mica" (the header-view material).
    virtual QCoro::Task<> setEffect(QString effect) = 0;
};
