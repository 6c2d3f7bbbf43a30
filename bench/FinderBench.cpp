// The devices view at 10,000 devices (the simulated engine through a real dlopen, the real views
// library): from the command that opens it to the first frame with rows, the window already made
// (making it is first_view_bench's); one key press of a search to its frame; and the resident
// memory the view adds the first time it opens. Ends with:
//   RESULT finder_open_ms_10000=<median> finder_key_ms_10000=<median> finder_rss_mb_10000=<added>

#include "../tests/fakes/ControllerRig.h"
#include "BenchSupport.h"
#include "core/Core.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

double rssMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs the event loop until the window has shown a frame after `start`.
double untilFrame(QWindow* window, Clock::time_point start) {
    QEventLoop loop;
    double took = 0;
    // By name: the bench links no Qt Quick of its own.
    const auto connection = QObject::connect(window, SIGNAL(frameSwapped()), &loop, SLOT(quit()));
    loop.exec();
    took = ms(Clock::now() - start);
    QObject::disconnect(connection);
    return took;
}

void press(QWindow* window, Qt::Key key, const QString& text) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(window, &down);
    QGuiApplication::sendEvent(window, &up);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    constexpr int peers = 10000;
    QTemporaryDir state;
    simulateNetwork(state, peers);

    LoadedCore core(QStringLiteral(QUORIX_BUILD_DIR "/lib/lib_quorix.so"));
    ControllerRig rig;
    rig.commands.setServiceReady(true);
    TrayController controller(rig.deps(core, rig.tray));
    controller.onInit();
    controller.ready(); // reads the 10,000 devices

    // The window made with another view, then the devices view opened for the first time.
    controller.openView(QStringLiteral("about"));
    const std::unique_ptr<QWindow> view = makeTrayWindow(controller);
    if (!view)
        return 1;
    view->resize(600, 500);
    view->show();
    view->requestActivate(); // the search field takes the keys
    untilFrame(view.get(), Clock::now());
    const double withoutMb = rssMb();
    auto start = Clock::now();
    controller.openView(QStringLiteral("devices"));
    const double first = untilFrame(view.get(), start);
    const double addedMb = rssMb() - withoutMb;
    const int rows = controller.devices()->rowCount(); // the devices with an address
    if (rows < peers / 2) {
        std::fprintf(stderr, "the view shows %d rows of %d devices\n", rows, peers);
        return 1;
    }

    // Warm: from another view, as a user does from the menu.
    std::vector<double> opens{first};
    for (int i = 0; i < 8; ++i) {
        controller.openView(QStringLiteral("about"));
        untilFrame(view.get(), Clock::now());
        start = Clock::now();
        controller.openView(QStringLiteral("devices"));
        opens.push_back(untilFrame(view.get(), start));
    }

    // Key presses: a name typed a character at a time, then taken back, a few times over.
    std::vector<double> keys;
    const QString typed = QStringLiteral("nas-49");
    for (int round = 0; round < 5; ++round) {
        for (const QChar c : typed) {
            start = Clock::now();
            press(view.get(), Qt::Key(c.toUpper().unicode()), QString(c));
            keys.push_back(untilFrame(view.get(), start));
        }
        for (qsizetype i = 0; i < typed.size(); ++i) {
            start = Clock::now();
            press(view.get(), Qt::Key_Backspace, QString());
            keys.push_back(untilFrame(view.get(), start));
        }
    }
    if (!controller.devices()->searchText().isEmpty()) {
        std::fprintf(stderr, "the typing did not reach the search\n");
        return 1;
    }

    std::printf("devices view at %d devices (%d rows): first open %.1f ms, open %.1f .. %.1f ms, key %.1f .. %.1f ms\n"
                "RESULT finder_open_ms_10000=%.1f finder_key_ms_10000=%.1f finder_rss_mb_10000=%.1f "
                "\n",
                peers, rows, first, *std::min_element(opens.begin(), opens.end()),
                *std::max_element(opens.begin(), opens.end()), *std::min_element(keys.begin(), keys.end()),
                *std::max_element(keys.begin(), keys.end()), median(opens), median(keys), addedMb);
    return 0;
}
