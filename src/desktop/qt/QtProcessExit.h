#pragma once

#include "desktop/ProcessExit.h"

#include <QCoreApplication>

// Leaves the event loop; main returns the status.
class QtProcessExit : public ProcessExit {
public:
    void exit(int status) override { QCoreApplication::exit(status); }
};
