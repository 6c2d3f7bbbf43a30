#pragma once
// A JSON value kept exactly as read (key order included), for fields the client carries
// without interpreting.

#include "TextList.h"

#include <nlohmann/json.hpp>

using JsonValue = nlohmann::ordered_json;
