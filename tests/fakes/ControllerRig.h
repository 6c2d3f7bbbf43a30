#pragma once
// A TrayController's world of fakes: the core, the service commands and every desktop facility,
// all recording. Tests, benchmarks and the soak test make a controller from it; a real core or
// a real tray can stand in for the fake ones.

#include "FakeCore.h"
#include "FakeDesktop.h"
#include "FakeElevation.h"
#include "FakeProcessExit.h"
#include "FakeProcessRunner.h"
#include "FakeTimers.h"
#include "service/CommandRunner.h"
#include "tray/TrayController.h"

struct ControllerRig {
    Journal journal;
    FakeCore core;
    FakeProcessRunner runner;
    FakeElevation elevation;
    FakeTimers timers;
    FakeProcessExit exit;
    CommandRunner commands{runner, elevation, timers, exit,
                           ServicePaths{"/opt/q/bin", "/opt/q/share/quorix", "qrx"}};
    FakeTray tray{journal};
    FakeWindow window{journal};
    FakeAppearance appearance{journal};
    FakeNotifications notifications{journal};
    FakeLaunchAtLogin launchAtLogin{journal};
    std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>(journal);
    FakeAppInfo appInfo;
    FakeUrlOpener opener;
    FakeClipboard clipboard;

    static inline const QString controlUrl = QStringLiteral("https://control.example.net:443");

    TrayControllerDeps deps(Core& withCore, Tray& withTray) {
        return TrayControllerDeps{withCore,
                                  commands,
                                  withTray,
                                  window,
                                  appearance,
                                  notifications,
                                  launchAtLogin,
                                  [s = settings]() -> std::shared_ptr<Settings> { return s; },
                                  appInfo,
                                  opener,
                                  clipboard,
                                  timers,
                                  exit,
                                  controlUrl,
                                  QStringLiteral("https://my.example.net:443/"),
                                  QStringLiteral("https://www.example.net:443/"),
                                  QStringLiteral("Quorix Test Networks")};
    }
    TrayControllerDeps deps() { return deps(core, tray); }
};
