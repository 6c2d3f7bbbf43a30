#pragma once

#include "desktop/Timers.h"

#include <qcoro/qcorotimer.h>

class QtTimers : public Timers {
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override { co_await QCoro::sleepFor(duration); }
};
