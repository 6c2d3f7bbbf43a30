#pragma once

#include <stdexcept>

// A command that cannot be run at all: a malformed command line, a program that is not found or
// cannot be started, a working directory that does not exist.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised after the exit facility has been told to end the client, so that nothing else of the
// flow that asked for it runs. Flows started from the user interface stop quietly on it.
class ExitRequested : public std::exception {
public:
    explicit ExitRequested(int status) : status(status) {}
    const char* what() const noexcept override { return "the client is ending"; }
    int status;
};
