/*
 * Suspends a coroutine for a given time and tells the time in milliseconds.
 */
#pragma once

#include "desktop/Timers.h"

#include <qcoro/qcorotimer.h>

class QtTimers : public Timers {
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override { co_await QCoro::sleepFor(duration); }
    std::chrono::milliseconds now() const override {
        /* Steady clock: only differences between readings mean anything. */
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};
