#include "QtWindow.h"

#include <QCloseEvent>
#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWindow>
#include <exception>

Q_LOGGING_CATEGORY(lcQtWindow, "quorix.window")

QtWindow::QtWindow(Factory factory) : m_factory(std::move(factory)) {}

QtWindow::~QtWindow() = default;

QWindow* QtWindow::window() {
    if (!m_window && !m_failed) {
        try {
            m_window = m_factory();
        } catch (const std::exception& e) {
            m_failure = e.what();
            qCWarning(lcQtWindow, "the window cannot be made: %s", e.what());
        }
        if (!m_window) {
            if (m_failure.empty())
                m_failure = "the window cannot be made";
            m_failed = true; // said once; the rest of the client goes on without views
            return nullptr;
        }
        m_window->installEventFilter(this);
        applyFlags();
    }
    return m_window.get();
}

void QtWindow::applyFlags() {
    if (!m_window)
        return;
    // A tool window has no task-bar entry; the window is never shown before a view asks. On
    // macOS a tool window is a panel that hides whenever another application is active (the key
    // view would vanish while the user copies a key from a browser): an ordinary window there,
    // which the bundle's LSUIElement keeps out of the Dock.
    Qt::WindowFlags flags = Qt::Window;
#ifndef __APPLE__
    if (m_skipTaskbar)
        flags = Qt::Tool;
#endif
    if (m_alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (m_window->flags() != flags)
        m_window->setFlags(flags);
}

QCoro::Task<> QtWindow::ensureInitialised() {
    co_return; // made on first use
}

QCoro::Task<> QtWindow::setSkipTaskbar(bool skip) {
    m_skipTaskbar = skip;
    applyFlags();
    co_return;
}

QCoro::Task<> QtWindow::setPreventClose(bool prevent) {
    m_preventClose = prevent;
    co_return;
}

QCoro::Task<> QtWindow::readyToShow(WindowOptions options) {
    if (!window())
        throw WindowUnavailable(m_failure);
    QWindow& w = *m_window;
    if (w.windowStates() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
        w.setWindowStates(Qt::WindowNoState);
    w.resize(options.size);
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (options.centreUnderPointer && screen) {
        const QRect area = screen->availableGeometry();
        w.setScreen(screen);
        w.setPosition(area.center() - QPoint(options.size.width() / 2, options.size.height() / 2));
    }
    w.setMinimumSize(options.minimumSize);
    w.setMaximumSize(options.maximumSize);
    m_alwaysOnTop = options.alwaysOnTop;
    m_skipTaskbar = options.skipTaskbar;
    applyFlags();
    setBackground(options.backgroundArgb);
    w.setTitle(options.title);
    co_return;
}

void QtWindow::setBackground(quint32 argb) {
    // A Qt Quick window has a colour property; a plain window draws nothing of its own.
    if (m_window && m_window->metaObject()->indexOfProperty("color") >= 0)
        m_window->setProperty("color", QColor::fromRgba(argb));
}

bool QtWindow::isMinimised() const {
    return m_window && (m_window->windowStates() & Qt::WindowMinimized);
}

QCoro::Task<> QtWindow::restore() {
    if (m_window)
        m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    co_return;
}

QCoro::Task<> QtWindow::show() {
    if (QWindow* w = window())
        w->show();
    co_return;
}

QCoro::Task<> QtWindow::focus() {
    if (QWindow* w = window()) {
        w->raise();
        w->requestActivate();
    }
    co_return;
}

void QtWindow::hide() {
    if (m_window)
        m_window->hide();
}

bool QtWindow::isVisible() const {
    return m_window && m_window->isVisible();
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get() && event->type() == QEvent::Close && m_preventClose) {
        event->ignore();
        if (closeRequested)
            closeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
