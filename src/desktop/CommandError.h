#pragma once

#include <stdexcept>

// A command that cannot be run at all: a malformed command line, a program that is not found or
// cannot be started, a working directory that does not exist.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
