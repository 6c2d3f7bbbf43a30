#pragma once

#include <stdexcept>

// A document from the core that does not convert into its records; the message names the key
// path and what was expected there, never the value.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
