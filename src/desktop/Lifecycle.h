#pragma once

// The life cycle every registered service and controller shares: constructed, started once on
// its first lookup in the registry (start runs onInit), never closed while the process runs.
class Lifecycle {
public:
    virtual ~Lifecycle() = default;
    virtual void onInit() {}

    bool initialised = false;
};
