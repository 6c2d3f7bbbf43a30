#include "QtWindowAppearance.h"

#include "QtWindow.h"

QCoro::Task<> QtWindowAppearance::setEffect(QString effect) {
    // Before the window exists there is nothing to fill: the first view makes the window, and
    // showing a view sets the effect again.
    if (m_window.exists())
        m_window.setBackground(effect == QLatin1String("mica") ? micaFillArgb : quint32(0));
    co_return;
}
