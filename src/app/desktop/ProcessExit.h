#pragma once

// Ends the client with a status. The caller raises ExitRequested right after, so that nothing
// else of its flow runs while the event loop winds down.
class ProcessExit {
public:
    virtual ~ProcessExit() = default;
    virtual void exit(int status) = 0;
};
