// A thousand refreshes of a network of a thousand devices through the real library and the real
// tray menu: under the sanitizers nothing leaks, and memory stays flat after warm-up.

#include "../fakes/FakeDesktop.h"
#include "../fakes/FakeElevation.h"
#include "../fakes/FakeProcessExit.h"
#include "../fakes/FakeProcessRunner.h"
#include "../fakes/FakeTimers.h"
#include "SimControl.h"
#include "core/Core.h"
#include "desktop/qt/QtTray.h"
#include "service/CommandRunner.h"
#include "tray/TrayController.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

long residentKb() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toLong() * 4;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void thousandRefreshes() {
        QTemporaryDir state;
        qputenv("QUORIX_SIM_DIR", state.path().toLocal8Bit());
        QCOMPARE(runQuorixSim({"login"}), 0);
        QCOMPARE(runQuorixSim({"peers", "1000"}), 0);

        LoadedCore core(QStringLiteral(QUORIX_BUILD_DIR "/lib/lib_quorix.so"));
        Journal journal;
        FakeProcessRunner runner;
        FakeElevation elevation;
        FakeTimers timers;
        FakeProcessExit exit;
        CommandRunner commands(runner, elevation, timers, exit, ServicePaths{"/b", "/r", "qrx"});
        commands.setServiceReady(true);
        QtTray tray(false);
        FakeWindow window(journal);
        FakeAppearance appearance(journal);
        FakeNotifications notifications(journal);
        FakeLaunchAtLogin launchAtLogin(journal);
        auto settings = std::make_shared<FakeSettings>(journal);
        FakeAppInfo appInfo;
        FakeUrlOpener opener;
        FakeClipboard clipboard;
        TrayController controller(TrayControllerDeps{
            core, commands, tray, window, appearance, notifications, launchAtLogin,
            [settings]() -> std::shared_ptr<Settings> { return settings; }, appInfo, opener, clipboard,
            timers, exit, "https://c.example:443", "https://u.example:443/", "https://w.example:443/"});
        controller.onInit();
        controller.ready();

        long warm = 0;
        for (int i = 1; i <= 1000; ++i) {
            controller.refresh();
            if (i == 100)
                warm = residentKb();
        }
        const long last = residentKb();
        qInfo("resident after 100 refreshes: %ld kB, after 1000: %ld kB", warm, last);
        QVERIFY2(last - warm < 8 * 1024, "memory grows with refreshes");
        QVERIFY(tray.menu().actions().at(7)->menu()->actions().size() > 900);
    }
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
