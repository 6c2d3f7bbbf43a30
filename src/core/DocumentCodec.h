#pragma once
// Conversion between the engine's JSON and the document records. Each record kind has a table
// of fields (key and member, in the engine's order) from which reading, writing and hashing are
// derived, so the three can never disagree about keys or order.

#include "CoreError.h"
#include "JsonValue.h"

#include <simdjson.h>
#include <string>
#include <string_view>

namespace codec {

// The key path of a value, kept on the stack while reading and spelt out only for an error.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    bool isMapKey = false;

    [[noreturn]] void fail(const char* expected) const;
};

// Parses `json` into a DOM that lives until `parser` parses again; throws DocumentError unless
// it is a JSON object.
simdjson::dom::element parseObject(simdjson::dom::parser& parser, std::string_view json,
                                   const char* documentName);

} // namespace codec
