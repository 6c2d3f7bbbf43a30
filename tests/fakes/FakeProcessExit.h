/*
 * Records each exit status and returns, so the test process goes on.
 */
#pragma once

#include "desktop/ProcessExit.h"

#include <QList>

class FakeProcessExit : public ProcessExit {
public:
    QList<int> statuses;
    void exit(int status) override { statuses << status; }
};
