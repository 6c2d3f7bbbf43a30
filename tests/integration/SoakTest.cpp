// A thousand refreshes of a network of a thousand devices through the real library and the real
// tray menu: under the sanitizers nothing leaks, and memory stays flat after warm-up.

#include "../fakes/ControllerRig.h"
#include "SimControl.h"
#include "core/Core.h"
#include "desktop/qt/QtTray.h"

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
        ControllerRig rig;
        rig.commands.setServiceReady(true);
        QtTray tray;
        TrayController controller(rig.deps(core, tray));
        controller.onInit();
        controller.ready();

        // The devices submenu open the whole time: each refresh reaches its thousand entries.
        QMenu* found = nullptr;
        for (QAction* action : tray.menu().actions())
            if (action->text() == QStringLiteral("我的设备"))
                found = action->menu();
        QVERIFY(found);
        QMenu& devices = *found;
        long warm = 0;
        for (int i = 1; i <= 1000; ++i) {
            controller.refresh();
            emit devices.aboutToShow();
            if (i == 100)
                warm = residentKb();
        }
        const long last = residentKb();
        qInfo("resident after 100 refreshes: %ld kB, after 1000: %ld kB", warm, last);
        QVERIFY2(last - warm < 8 * 1024, "memory grows with refreshes");
        QVERIFY(devices.actions().size() > 900);
    }
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
