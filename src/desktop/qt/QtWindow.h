#pragma once

#include "desktop/Window.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QWindow;

// The one window, made by a factory the first time it is needed (so that an idle tray client
// loads no view), hidden from launch and kept out of the task bar.
class QtWindow : public QObject, public Window {
    Q_OBJECT
public:
    // Null (or an exception) when the views cannot be made: a warning, and the window stays away.
    using Factory = std::function<std::unique_ptr<QWindow>()>;
    explicit QtWindow(Factory factory);
    ~QtWindow() override;

    QCoro::Task<> ensureInitialised() override;
    QCoro::Task<> setSkipTaskbar(bool skip) override;
    QCoro::Task<> setPreventClose(bool prevent) override;
    QCoro::Task<> readyToShow(WindowOptions options) override;
    bool isMinimised() const override;
    QCoro::Task<> restore() override;
    QCoro::Task<> show() override;
    QCoro::Task<> focus() override;
    void hide() override;
    bool isVisible() const override;

    // The fill behind the views (ARGB); a Qt Quick window gets it as its colour.
    void setBackground(quint32 argb);

    // The window, made now if it was not yet; null when the factory failed.
    QWindow* window();
    bool exists() const { return bool(m_window); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFlags();

    Factory m_factory;
    std::unique_ptr<QWindow> m_window;
    bool m_skipTaskbar = true;
    bool m_preventClose = false;
    bool m_alwaysOnTop = false;
    bool m_failed = false;
    std::string m_failure; // why the window cannot be made
};
