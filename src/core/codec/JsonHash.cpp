/*
 * Hashes a JSON value recursively so that equal values hash alike: containers fold in their
 * children in order, scalars use standard hashes or constants.
 */
#include "JsonHash.h"

#include <functional>
#include <string>

namespace codec {

std::size_t hashJson(const JsonValue& v) {
    switch (v.type()) {
    case JsonValue::value_t::object: {
        // Objects and arrays start from different seeds, which tells an empty object from an empty
        // array.
        std::size_t h = 0x0b1ec7 + v.size();
        for (const auto& [key, value] : v.items())
            h = combine(combine(h, std::hash<std::string>{}(key)), hashJson(value));
        return h;
    }
    case JsonValue::value_t::array: {
        std::size_t h = 0xa77a4 + v.size();
        for (const auto& item : v)
            h = combine(h, hashJson(item));
        return h;
    }
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float: {
        // Equality compares an integer with a float through double: hash the double.
        const double d = v.get<double>();
        // -0.0 equals 0.0, so both hash as 0.0. Large integers that round to one double merely
        // collide.
        return std::hash<double>{}(d == 0 ? 0.0 : d);
    }
    case JsonValue::value_t::string:
        return std::hash<std::string>{}(v.get_ref<const std::string&>());
    case JsonValue::value_t::boolean:
        return hashBool(v.get<bool>());
    default:
        return 0x6e11;
    }
}

} // namespace codec
