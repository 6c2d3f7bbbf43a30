#pragma once
// A JSON value with its keys in the order read, for fields the client carries without
// interpreting. Parsed, its numbers are values (1.50 reads back as 1.5); where the engine's own
// text must go back unchanged, JsonListAsRead and RawJson keep it.

#include "TextList.h"

#include <nlohmann/json.hpp>

using JsonValue = nlohmann::ordered_json;

#include <string>
#include <vector>

// A list the client carries without interpreting: compared and hashed by its values (1 and 1.0
// alike), and written back to the engine as the text it was read from, where there is one (big
// numbers and the form of every number unchanged).
struct JsonListAsRead {
    std::vector<JsonValue> items;
    std::string text; // as the engine wrote it; empty where the record was read without its text

    bool operator==(const JsonListAsRead& other) const { return items == other.items; }
};
