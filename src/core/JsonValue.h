#pragma once
// A JSON value kept exactly as read (key order included), for fields the client carries
// without interpreting.

#include <nlohmann/json.hpp>

using JsonValue = nlohmann::ordered_json;
using TextList = std::vector<std::string>;
