#pragma once

#include <stdexcept>
#include <string>

// A failure at the boundary to the core library: it cannot be loaded, an export is missing, or
// a returned text is null or not UTF-8.
class CoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
