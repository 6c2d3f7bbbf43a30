// Process entry and composition root: the only place that builds the real facilities.

#include "ServiceRegistry.h"
#include "StartUp.h"
#include "core/BuildSettings.h"
#include "core/Logging.h"
#include "desktop/ProcessExit.h"
#include "desktop/qt/AppcastUpdater.h"
#include "desktop/qt/FileLaunchAtLogin.h"
#include "desktop/qt/LinuxElevation.h"
#include "desktop/qt/LinuxNotifications.h"
#include "desktop/qt/MacElevation.h"
#include "desktop/qt/QtConsentPrompt.h"
#include "desktop/qt/QtDesktopServices.h"
#include "desktop/qt/QtProcessExit.h"
#include "desktop/qt/QtProcessRunner.h"
#include "desktop/qt/QtTimers.h"
#include "desktop/qt/QtTray.h"
#include "desktop/qt/QtWindow.h"
#include "desktop/qt/QtWindowAppearance.h"
#include "desktop/qt/SettingsStore.h"
#include "desktop/qt/TrayMessageNotifications.h"
#include "service/CommandRunner.h"

#include <QApplication>
#include <QQuickWindow>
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
    ServiceRegistry registry;
    QtTray tray;
    // The window and its views are made the first time a view is shown.
    QtWindow window{[] { return std::make_unique<QQuickWindow>(); }};
    QtWindowAppearance appearance{window};
#ifdef __APPLE__
    TrayMessageNotifications notifications{tray.icon()};
    MacLaunchAgent launchAtLogin;
#else
    LinuxNotifications notifications;
    LinuxAutostart launchAtLogin;
#endif
    QtAppInfo appInfo;
    QtUrlOpener urlOpener;
    QtClipboard clipboard;
    AppcastUpdater updater{{QUrl(QStringLiteral(QUORIX_UPDATE_FEED_URL)), QStringLiteral(QUORIX_VERSION)},
                           notifications,
                           urlOpener};
};

QCoro::Task<> run(Client& client) {
    try {
        StartUpFacilities f{client.registry,
                            [] { SettingsStore::initialise(); },
                            [] { return std::make_shared<SettingsStore>(); },
                            client.commands,
                            client.window,
                            client.appearance,
                            client.tray,
                            client.notifications,
                            client.launchAtLogin,
                            client.appInfo,
                            client.updater,
                            QCoreApplication::applicationFilePath(),
                            QUrl(QStringLiteral(QUORIX_UPDATE_FEED_URL)),
                            [] {}};
        co_await startUp(std::move(f));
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
    QApplication::setApplicationName(QStringLiteral("Quorix"));
    QApplication::setOrganizationName(QStringLiteral("Quorix"));
    QApplication::setOrganizationDomain(QStringLiteral("quorix.net"));
    QApplication::setApplicationVersion(QStringLiteral(QUORIX_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    Client client;
    // Start-up runs from the event loop: an exit requested before exec() would be lost.
    QTimer::singleShot(0, &app, [&client] { run(client); });
    return QApplication::exec();
}
