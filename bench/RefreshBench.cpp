// A refresh of the tray controller against the simulated engine (real dlopen), with the
// hand-over to the real tray menu, at 1,000, 5,000 and 10,000 devices; against the floor any
// client of this job pays: a raw simdjson parse of the same status plus a plain QMenu of as many
// actions. The engine's own time inside GetStatus/GetPrefs is measured apart and not counted.
// Each size runs in a process of its own, so that its peak RSS is its own. Ends with:
//   RESULT refresh_vs_floor_5000=<x> refresh_ms_5000=<y> rss_mb_5000=<z> growth_10000_over_1000=<w>

#include "../tests/fakes/ControllerRig.h"
#include "BenchSupport.h"
#include "core/Allocator.h"
#include "core/Core.h"
#include "desktop/qt/QtTray.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <simdjson.h>
#include <sys/resource.h>

namespace {

// The core, with the time spent inside the engine's exports kept apart.
class TimedCore : public Core {
public:
    explicit TimedCore(Core& inner) : m_inner(inner) {}
    double engineMs = 0;
    template <typename F> auto timed(F&& f) {
        const auto start = Clock::now();
        auto r = f();
        engineMs += ms(Clock::now() - start);
        return r;
    }
    std::string version() override { return m_inner.version(); }
    CoreReply status() override {
        return timed([&] { return m_inner.status(); });
    }
    CoreReply prefs() override {
        return timed([&] { return m_inner.prefs(); });
    }
    CoreReply startPrefs(const std::string& t) override { return m_inner.startPrefs(t); }
    int32_t loginByAuthKey(const QStringList& a) override { return m_inner.loginByAuthKey(a); }
    CoreReply loginByWeb(const QStringList& a) override { return m_inner.loginByWeb(a); }
    int32_t logout() override { return m_inner.logout(); }

private:
    Core& m_inner;
};

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One size, in this process: prints "<peers> <refresh ms> <floor ms> <engine ms> <rss MB>".
int measure(std::size_t peers, int rounds) {
    QTemporaryDir state;
    simulateNetwork(state, int(peers));

    LoadedCore loaded(QStringLiteral(QUORIX_BUILD_DIR "/lib/lib_quorix.so"));
    TimedCore core(loaded);
    ControllerRig rig;
    rig.commands.setServiceReady(true);
    QtTray tray;
    TrayController controller(rig.deps(core, tray));
    controller.onInit();
    controller.ready(); // the first refresh builds the menu

    simdjson::dom::parser raw;
    std::vector<double> refreshTimes, floorTimes;
    for (int i = 0; i < rounds; ++i) {
        core.engineMs = 0;
        const auto start = Clock::now();
        controller.refresh();
        refreshTimes.push_back(ms(Clock::now() - start) - core.engineMs);
    }
    const long clientPeakKb = peakRssKb(); // before the floor's own allocations
    const std::string text = loaded.status().text;
    for (int i = 0; i < rounds; ++i) {
        const auto floorStart = Clock::now();
        simdjson::dom::element root;
        if (raw.parse(text).get(root))
            return 1;
        QMenu plain;
        simdjson::dom::object peersObject = root["Peer"].get_object().value();
        for (auto member : peersObject)
            plain.addAction(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())));
        floorTimes.push_back(ms(Clock::now() - floorStart));
    }
    core.engineMs = 0;
    core.status();
    core.prefs();
    std::printf("%zu %.2f %.2f %.2f %.1f\n", peers, median(refreshTimes), median(floorTimes), core.engineMs,
                double(clientPeakKb) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    setUpAllocator(); // as the client does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 2 && QByteArray(argv[1]) == "--one")
        return measure(std::stoul(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 21);

    std::printf("%8s %12s %10s %14s %8s\n", "devices", "refresh ms", "floor ms", "engine ms", "RSS MB");
    std::map<int, QList<double>> results;
    for (int peers : {1000, 5000, 10000}) {
        QProcess one;
        one.start(QCoreApplication::applicationFilePath(), {"--one", QString::number(peers)});
        one.waitForFinished(-1);
        const QList<QByteArray> f = one.readAllStandardOutput().trimmed().split(' ');
        if (one.exitCode() != 0 || f.size() != 5) {
            std::fprintf(stderr, "the %d-device run failed\n%s", peers,
                         one.readAllStandardError().constData());
            return 1;
        }
        for (const QByteArray& v : f.mid(1))
            results[peers] << v.toDouble();
        std::printf("%8d %12.2f %10.2f %14.2f %8.1f\n", peers, results[peers][0], results[peers][1],
                    results[peers][2], results[peers][3]);
    }
    std::printf("RESULT refresh_vs_floor_5000=%.2f refresh_ms_5000=%.1f rss_mb_5000=%.1f "
                "growth_10000_over_1000=%.2f\n",
                results[5000][0] / results[5000][1], results[5000][0], results[5000][3],
                results[10000][0] / results[1000][0]);
    return 0;
}
