#pragma once
// The engine's text read into a DOM. A number beyond what the parser holds (an integer beyond
// 64 bits, a float beyond double range) does not fail the document: it is carried as a marked
// string, so that it costs the document only where a named field needs a number it cannot hold.

#include "core/RawJson.h"

#include <simdjson.h>
#include <string_view>

namespace codec {

// Parses `json` into a DOM that lives until `parser` parses again; throws DocumentError unless
// it is a JSON object.
simdjson::dom::element parseObject(simdjson::dom::parser& parser, std::string_view json,
                                   const char* documentName);

// Set while the document last parsed holds numbers carried as marked strings.
inline thread_local bool bigNumbersQuoted = false;

// Whether a string of that document is a number carried as text (its text follows the mark).
inline bool isBigNumber(std::string_view s) {
    return bigNumbersQuoted && s.starts_with(rawjson::bigNumberMark);
}

} // namespace codec
