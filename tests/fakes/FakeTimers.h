#pragma once

#include "desktop/Timers.h"

#include <QList>

// Virtual time: a sleep returns at once and moves the clock on.
class FakeTimers : public Timers {
public:
    std::chrono::milliseconds now{0};
    QList<std::chrono::milliseconds> sleeps;

    QCoro::Task<> sleep(std::chrono::milliseconds duration) override {
        sleeps << duration;
        now += duration;
        co_return;
    }
};
