#include "QtWindowAppearance.h"

#include "QtWindow.h"

QCoro::Task<> QtWindowAppearance::initialise(bool) {
    co_return;
}

QCoro::Task<> QtWindowAppearance::setEffect(QString effect) {
    m_effect = effect;
    // Before the window exists the effect is only remembered: making the window is the first
    // view's job.
    if (m_window.exists())
        m_window.setBackground(effect == QLatin1String("mica") ? micaFillArgb : quint32(0));
    co_return;
}

QCoro::Task<> QtWindowAppearance::makeTitleBarTransparent() {
    co_return; // the system title bar stays on Linux
}

QCoro::Task<> QtWindowAppearance::enableFullSizeContentView() {
    co_return;
}
