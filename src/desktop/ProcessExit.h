#pragma once

// Ends the client with a status. The caller raises ExitRequested right after, so that nothing
// else of its flow runs while the event loop winds down.
class ProcessExit {
public:
    virtual ~ProcessExit() = default;
    virtual void exit(int status) = 0;
};

// Raised after the exit facility has been told to end the client. Flows started from the user
// interface stop quietly on it. Deliberately not a std::exception: a catch-all for errors must
// not turn a requested exit into a failure.
struct ExitRequested {
    int status;
};
