#pragma once

#include "desktop/Timers.h"

#include <QList>
#include <functional>

// Virtual time: a sleep returns at once and moves the clock on; tests move it on themselves to
// give other work a cost.
class FakeTimers : public Timers {
public:
    std::chrono::milliseconds elapsed{0};
    QList<std::chrono::milliseconds> sleeps;
    std::function<void(std::chrono::milliseconds)> duringSleep; // what happens while a flow waits

    QCoro::Task<> sleep(std::chrono::milliseconds duration) override {
        sleeps << duration;
        elapsed += duration;
        if (duringSleep)
            duringSleep(duration);
        co_return;
    }
    std::chrono::milliseconds now() const override { return elapsed; }
};
