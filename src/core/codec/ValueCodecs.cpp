/*
 * Copies a parsed DOM value recursively into a JsonValue with strings of its own, so the result
 * does not depend on the parser's buffers.
 */
#include "ValueCodecs.h"

namespace codec {

JsonValue anyValue(element e) {
    switch (e.type()) {
    case element_type::ARRAY: {
        JsonValue out = JsonValue::array();
        // The switch has settled the type, so value_unsafe cannot meet a type error here or in the
        // cases below.
        const simdjson::dom::array items = e.get_array().value_unsafe();
        for (element item : items)
            out.push_back(anyValue(item));
        return out;
    }
    case element_type::OBJECT: {
        JsonValue out = JsonValue::object();
        // Appending to the member list directly avoids a key lookup for each member.
        auto& members = out.get_ref<JsonValue::object_t&>();
        const simdjson::dom::object fields = e.get_object().value_unsafe();
        for (auto field : fields)
            members.emplace_back(std::string(field.key),
                                 anyValue(field.value)); // keeps order, duplicates too
        return out;
    }
    case element_type::INT64:
        return e.get_int64().value_unsafe();
    case element_type::UINT64:
        return e.get_uint64().value_unsafe();
    case element_type::DOUBLE:
        return e.get_double().value_unsafe();
    case element_type::STRING: {
        const std::string_view text = e.get_string().value_unsafe();
        // An oversized number loses its mark but stays a string, which keeps its digits exact.
        if (isBigNumber(text))
            return std::string(text.substr(rawjson::bigNumberMark.size()));
        return std::string(text);
    }
    case element_type::BOOL:
        return e.get_bool().value_unsafe();
    case element_type::NULL_VALUE:
        // Null leaves the switch for the final return.
        break;
    }
    return nullptr;
}

} // namespace codec
