// Process entry: a tray application with no window and no task-bar entry.

#include "core/Logging.h"
#include "desktop/ProcessExit.h"
#include "desktop/qt/LinuxElevation.h"
#include "desktop/qt/MacElevation.h"
#include "desktop/qt/QtConsentPrompt.h"
#include "desktop/qt/QtProcessExit.h"
#include "desktop/qt/QtProcessRunner.h"
#include "desktop/qt/QtTimers.h"
#include "service/CommandRunner.h"

#include <QApplication>
#include <QIcon>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

namespace {

struct Client {
    QtProcessRunner processes;
    QtConsentPrompt consent;
#ifdef __APPLE__
    MacElevation elevation{processes};
#else
    LinuxElevation elevation{processes, consent};
#endif
    QtTimers timers;
    QtProcessExit exit;
    CommandRunner commands{processes, elevation, timers, exit};
    QSystemTrayIcon tray;
};

QCoro::Task<> startUp(Client& client) {
    try {
#ifdef __APPLE__
        qCDebug(lcApp, "Logger is Started at macos");
#else
        qCDebug(lcApp, "Logger is Started at %s", qUtf8Printable(QSysInfo::kernelType()));
#endif
        const bool ready = co_await client.commands.checkDaemon();
        client.commands.setServiceReady(ready);
        client.tray.setIcon(QIcon(QStringLiteral(":/images/tray_icon_blue.png")));
        client.tray.setToolTip(QStringLiteral("Quorix"));
        client.tray.show();
    } catch (const ExitRequested&) {
        // The exit facility has been told already.
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorix: start-up failed: %s\n", e.what());
        QCoreApplication::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorix");
    QApplication::setApplicationVersion(QStringLiteral(QUORIX_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    Client client;
    // Start-up runs from the event loop: an exit requested before exec() would be lost.
    QTimer::singleShot(0, &app, [&client] { startUp(client); });
    return QApplication::exec();
}
