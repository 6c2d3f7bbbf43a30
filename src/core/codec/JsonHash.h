#pragma once
// Hashing of read values, consistent with their equality.

#include "core/JsonValue.h"

#include <cstddef>

namespace codec {

inline std::size_t combine(std::size_t seed, std::size_t h) {
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

inline std::size_t hashBool(bool b) {
    return b ? 0x51ed27 : 0x2f9b3;
}

// Hashes as JsonValue's equality compares: numbers by value whatever their representation
// (1, 1.0 and 2e0 - 1 alike), objects and arrays member by member in order.
std::size_t hashJson(const JsonValue& v);

} // namespace codec
