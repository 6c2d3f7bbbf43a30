/*
 * Maps C++ value types to JSON through specialisations of one template, chosen at compile time.
 * read checks a DOM element and reports a mismatch through the Path, write builds a JsonValue, and
 * hash works on the stored value. The two kinds that keep source text have readRaw and writeText
 * in place of read, so that text can go out again unparsed. Code after a p.fail call uses the
 * value just checked, so it relies on fail not returning.
 */
#pragma once
// How each kind of value in a record is read from the DOM, written back and hashed. Records
// themselves are the primary template's case (RecordCodec.h).

#include "JsonHash.h"
#include "KeyPath.h"
#include "ParseObject.h"
#include "core/JsonValue.h"
#include "core/RawJson.h"
#include "core/SecretText.h"
#include "core/TextList.h"
#include "core/Timestamp.h"

#include <cstdint>
#include <functional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <vector>

namespace codec {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Any JSON value as it stands: objects keep their order and duplicate keys.
JsonValue anyValue(element e);

// A string value, failing with `expected` for any other value and for a big number.
inline std::string_view readString(element e, const Path& p, const char* expected) {
    // The view points into the parsed document's string storage, so it must be used or copied
    // before that document goes away or its parser is reused.
    std::string_view s;
    if (e.get_string().get(s) || isBigNumber(s))
        p.fail(expected);
    return s;
}

template <typename T> struct Codec;

template <> struct Codec<std::string> {
    static std::string read(element e, const Path& p) { return std::string(readString(e, p, "a string")); }
    static JsonValue write(const std::string& v) { return v; }
    static std::size_t hash(const std::string& v) { return std::hash<std::string>{}(v); }
};

template <> struct Codec<bool> {
    static bool read(element e, const Path& p) {
        bool b;
        if (e.get_bool().get(b))
            p.fail("a boolean");
        return b;
    }
    static JsonValue write(bool v) { return v; }
    static std::size_t hash(bool v) { return hashBool(v); }
};

template <> struct Codec<int64_t> {
    static int64_t read(element e, const Path& p) {
        std::string_view s;
        // Big numbers arrive as marked strings, so they are tested before the type; otherwise one
        // would be reported as not an integer. An ordinary string falls through to the next check.
        if (!e.get_string().get(s) && isBigNumber(s))
            p.fail("an integer within 64-bit range");
        // The DOM uses UINT64 for integers above the signed maximum: 9223372036854775808 gets the
        // range message, while 1.0 is a DOUBLE and gets the other one.
        if (e.type() != element_type::INT64)
            p.fail(e.type() == element_type::UINT64 ? "an integer within 64-bit range" : "an integer");
        return e.get_int64().value_unsafe();
    }
    static JsonValue write(int64_t v) { return v; }
    static std::size_t hash(int64_t v) { return std::hash<int64_t>{}(v); }
};

template <> struct Codec<TextList> {
    static TextList read(element e, const Path& p) {
        simdjson::dom::array a;
        if (e.get_array().get(a))
            p.fail("a list of strings");
        // A first pass checks the elements and sizes the block.
        std::size_t count = 0, chars = 0;
        for (element item : a) {
            chars += readString(item, p, "a list of strings (without null elements)").size();
            ++count;
        }
        // The first pass has proved each item a string, which is what allows value_unsafe in the
        // second. For ["ab", "c"] the builder is given 2 items and 3 bytes.
        TextList::Builder list(count, chars);
        for (element item : a)
            list.add(item.get_string().value_unsafe());
        return list.finish();
    }
    static JsonValue write(const TextList& v) {
        JsonValue out = JsonValue::array();
        for (std::string_view item : v)
            out.push_back(std::string(item));
        return out;
    }
    static std::size_t hash(const TextList& v) { return v.hash(); }
};

template <> struct Codec<Timestamp> {
    static Timestamp read(element e, const Path& p) {
        auto t = Timestamp::parse(readString(e, p, "an ISO 8601 date-time string"));
        if (!t)
            p.fail("an ISO 8601 date-time");
        return *t;
    }
    static JsonValue write(const Timestamp& v) { return v.toString(); }
    static std::size_t hash(const Timestamp& v) { return v.hash(); }
};

template <> struct Codec<JsonValue> {
    static JsonValue read(element e, const Path&) { return anyValue(e); }
    static JsonValue write(const JsonValue& v) { return v; }
    static std::size_t hash(const JsonValue& v) { return hashJson(v); }
};

template <> struct Codec<std::vector<JsonValue>> {
    static std::vector<JsonValue> read(element e, const Path& p) {
        simdjson::dom::array a;
        if (e.get_array().get(a))
            p.fail("a list");
        std::vector<JsonValue> out;
        for (element item : a)
            out.push_back(anyValue(item));
        return out;
    }
    static JsonValue write(const std::vector<JsonValue>& v) { return JsonValue(v); }
    static std::size_t hash(const std::vector<JsonValue>& v) {
        // Starting from the length makes an empty list hash to 0 and gives lists of different
        // lengths different starting values.
        std::size_t h = v.size();
        for (const auto& item : v)
            h = combine(h, hashJson(item));
        return h;
    }
};

template <> struct Codec<JsonListAsRead> {
    static JsonListAsRead readRaw(element e, std::string_view raw, const Path& p) {
        return {Codec<std::vector<JsonValue>>::read(e, p), std::string(raw)};
    }
    static JsonValue write(const JsonListAsRead& v) { return JsonValue(v.items); }
    static void writeText(const JsonListAsRead& v, std::string& out) {
        // Text kept from reading goes out byte for byte; a list without it is serialised from its
        // items. Code that changes the items must therefore clear the text too, or the old text is
        // written.
        out += v.text.empty() ? write(v).dump() : v.text;
    }
    // The text takes no part, so [1,2] and [1, 2] hash alike.
    static std::size_t hash(const JsonListAsRead& v) { return Codec<std::vector<JsonValue>>::hash(v.items); }
};

// Secrets are carried, never hashed or compared.
template <> struct Codec<SecretText> {
    static SecretText read(element e, const Path& p) { return SecretText(Codec<std::string>::read(e, p)); }
    static JsonValue write(const SecretText& v) { return v.reveal(); }
};

// Kept as the engine wrote it, for writing back; only records read with their text hold one.
template <> struct Codec<RawJson> {
    static RawJson readRaw(element e, std::string_view raw, const Path&) {
        // An empty raw means no source text was supplied; the value is then serialised anew, so
        // the text is not left empty.
        return RawJson{raw.empty() ? anyValue(e).dump() : std::string(raw)};
    }
    static JsonValue write(const RawJson& v) { return JsonValue::parse(v.text, nullptr, false); }
    static void writeText(const RawJson& v, std::string& out) { out += v.text; }
};

} // namespace codec
