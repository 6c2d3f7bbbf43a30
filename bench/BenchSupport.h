#pragma once
// What the benchmarks share: timing and medians, a simulated network of a given size, and the
// tray window made from the views library as the client makes it.

#include "SimState.h"
#include "window/TrayViews.h"

#include <QByteArray>
#include <QLibrary>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using Clock = std::chrono::steady_clock;

inline double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The simulated engine's state, kept in `state`: this device running in a network of `peers`
// other devices.
inline void simulateNetwork(const QTemporaryDir& state, int peers) {
    qputenv("QUORIX_SIM_DIR", state.path().toLocal8Bit());
    sim::SimState s = sim::SimState::load();
    s.data["backend"] = "Running";
    s.data["login_name"] = "bench@example.com";
    s.data["peers"] = peers;
    s.save();
}

// The tray window from the built views library, bound to `controller`; null, with the reason on
// stderr, when it cannot be made.
inline std::unique_ptr<QWindow> makeTrayWindow(TrayController& controller) {
    QLibrary views(QStringLiteral(QUORIX_BUILD_DIR "/lib/libquorix_views.so"));
    auto make = reinterpret_cast<MakeTrayWindowFn>(views.resolve(makeTrayWindowSymbol));
    if (!make) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(views.errorString()));
        return nullptr;
    }
    char error[2048] = {};
    std::unique_ptr<QWindow> view(make(&controller, error, sizeof error));
    if (!view)
        std::fprintf(stderr, "%s\n", error);
    return view;
}
