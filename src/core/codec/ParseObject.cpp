/*
 * Parses text into the caller's parser, tries once more with oversized numbers quoted if a number
 * fails, and throws unless the root is an object.
 */
#include "ParseObject.h"

#include "KeyPath.h"
#include "core/DocumentError.h"

#include <string>

namespace codec {

simdjson::dom::element parseObject(simdjson::dom::parser& parser, std::string_view json,
                                   const char* documentName) {
    simdjson::dom::element root;
    // The flag outlives a call on its thread, so one left from an earlier document must be
    // cleared.
    bigNumbersQuoted = false;
    auto error = parser.parse(json.data(), json.size()).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        thread_local std::string quoted; // the DOM points into it until the next parse
        if (auto text = rawjson::quoteBigNumbers(json)) {
            quoted = std::move(*text);
            error = parser.parse(quoted.data(), quoted.size()).get(root);
            // Set only once the quoted text has parsed.
            bigNumbersQuoted = !error;
        }
    }
    if (error)
        throw DocumentError(std::string(documentName) + ": not valid JSON (" +
                            simdjson::error_message(error) + ")");
    if (root.type() != simdjson::dom::element_type::OBJECT)
        Path{nullptr, documentName}.fail("a JSON object");
    return root;
}

} // namespace codec
