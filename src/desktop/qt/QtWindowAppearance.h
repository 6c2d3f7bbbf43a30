#pragma once

#include "desktop/WindowAppearance.h"

class QtWindow;

// Where the platform has no translucent material (Linux), the window gets a dark translucent
// fill; its views draw on top of it.
class QtWindowAppearance : public WindowAppearance {
public:
    explicit QtWindowAppearance(QtWindow& window) : m_window(window) {}

    QCoro::Task<> setEffect(QString effect) override;

    // The fill of the "mica" effect: near-black at 92 % opacity.
    static constexpr quint32 micaFillArgb = 0xEB16181Du;

private:
    QtWindow& m_window;
};
