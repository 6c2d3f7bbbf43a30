#pragma once

#include <chrono>
#include <qcoro/qcorotask.h>

// Every wait of the client goes through here, so that tests run flows in virtual time.
class Timers {
public:
    virtual ~Timers() = default;
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;
    // A monotonic clock for deadlines; only differences between readings mean anything.
    virtual std::chrono::milliseconds now() const = 0;
};
