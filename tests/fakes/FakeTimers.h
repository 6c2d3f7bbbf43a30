#pragma once

#include "desktop/Timers.h"

#include <QList>

// Virtual time: a sleep returns at once and moves the clock on; tests move it on themselves to
// give other work a cost.
class FakeTimers : public Timers {
public:
    std::chrono::milliseconds elapsed{0};
    QList<std::chrono::milliseconds> sleeps;

    QCoro::Task<> sleep(std::chrono::milliseconds duration) override {
        sleeps << duration;
        elapsed += duration;
        co_return;
    }
    std::chrono::milliseconds now() const override { return elapsed; }
};
