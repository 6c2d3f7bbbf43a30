/*
 * Scans JSON text without building a tree, so values can be handed on exactly as written. A
 * bounds-checked Cursor steps over strings, nested values and numbers; elements() and members()
 * use it to slice one level of an array or object, and quoteBigNumbers() to find the numbers a
 * parser could not hold. The slices are views into the caller's text, which must outlive them.
 */
#include "RawJson.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace rawjson {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A cursor over JSON text; every step checks the bounds, so malformed text ends a scan early
// instead of reading past it.
struct Cursor {
    std::string_view s;
    std::size_t i = 0;

    bool atEnd() const { return i >= s.size(); }
    void skipBlanks() {
        while (!atEnd() && isBlank(s[i]))
            ++i;
    }
    // At a '"': past the closing quote. False when the string does not end.
    bool skipString() {
        // Starts after the opening quote. A backslash also skips the character behind it, so an
        // escaped quote does not end the string. That skip can carry i beyond the end, which is
        // why atEnd() tests with >=.
        for (++i; !atEnd();) {
            const char c = s[i++];
            if (c == '\\')
                ++i;
            else if (c == '"')
                return true;
        }
        return false;
    }
    // Past one value of any kind.
    bool skipValue() {
        skipBlanks();
        if (atEnd())
            return false;
        if (s[i] == '"')
            return skipString();
        if (s[i] == '{' || s[i] == '[') {
            // One counter serves both bracket kinds, which is enough for well-formed text. Strings
            // are skipped whole, so a bracket inside one does not change the depth.
            int depth = 0;
            while (!atEnd()) {
                const char c = s[i];
                if (c == '"') {
                    if (!skipString())
                        return false;
                    continue;
                }
                ++i;
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        const std::size_t start = i;
        while (!atEnd() && !isBlank(s[i]) && s[i] != ',' && s[i] != '}' && s[i] != ']')
            ++i;
        // An empty token is no value; this is how elements() rejects [1,], where the scan meets
        // the closing bracket straight after the comma.
        return i > start;
    }
    // The length of a number token of JSON's grammar at i, or 0.
    std::size_t numberLength() const {
        std::size_t j = i;
        auto digits = [&] {
            const std::size_t from = j;
            while (j < s.size() && isDigit(s[j]))
                ++j;
            return j > from;
        };
        if (j < s.size() && s[j] == '-')
            ++j;
        // A leading zero is the whole integer part, so 01 gives length 1 and the 1 is left for the
        // next scan.
        if (j < s.size() && s[j] == '0')
            ++j;
        else if (!digits())
            return 0;
        if (j < s.size() && s[j] == '.') {
            ++j;
            if (!digits())
                return 0;
        }
        if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
            ++j;
            if (j < s.size() && (s[j] == '+' || s[j] == '-'))
                ++j;
            if (!digits())
                return 0;
        }
        return j - i;
    }
};

// Whether the reader holds the number: a 64-bit integer (signed or not) or a finite double.
bool fits(std::string_view number) {
    const char* first = number.data();
    const char* last = first + number.size();
    if (number.find_first_of(".eE") == std::string_view::npos) {
        // The unsigned attempt covers 9223372036854775808 up to 18446744073709551615; one more
        // fits neither type. Negative numbers can only pass as signed.
        int64_t i;
        uint64_t u;
        return std::from_chars(first, last, i).ec == std::errc() ||
               std::from_chars(first, last, u).ec == std::errc();
    }
    // strtod needs a terminating null, which a view into the middle of the text does not have.
    const std::string copy(number);
    errno = 0;
    const double d = std::strtod(copy.c_str(), nullptr);
    // Only overflow counts as not fitting: 1e400 becomes infinite, while 1e-400 underflows to a
    // finite value and is left alone.
    return std::isfinite(d);
}

} // namespace

std::optional<std::vector<std::string_view>> elements(std::string_view text) {
    std::vector<std::string_view> out;
    Cursor c{text};
    c.skipBlanks();
    if (c.atEnd() || text[c.i] != '[')
        return std::nullopt;
    ++c.i;
    c.skipBlanks();
    // The empty array is settled here because the loop below demands a value before each closing
    // bracket.
    if (!c.atEnd() && text[c.i] == ']')
        return out;
    for (;;) {
        c.skipBlanks();
        const std::size_t start = c.i;
        if (!c.skipValue())
            return std::nullopt;
        out.push_back(text.substr(start, c.i - start));
        c.skipBlanks();
        if (c.atEnd())
            return std::nullopt;
        if (text[c.i] == ']')
            return out;
        if (text[c.i] != ',')
            return std::nullopt;
        ++c.i;
    }
}

// Any failure drops the members already collected, so a caller cannot tell malformed text from an
// empty object by the result.
std::vector<Member> members(std::string_view text) {
    std::vector<Member> out;
    Cursor c{text};
    c.skipBlanks();
    if (c.atEnd() || text[c.i] != '{')
        return {};
    ++c.i;
    for (;;) {
        c.skipBlanks();
        if (c.atEnd())
            return {};
        if (text[c.i] == '}')
            return out;
        const std::size_t keyStart = c.i;
        if (text[c.i] != '"' || !c.skipString())
            return {};
        const std::string_view key = text.substr(keyStart, c.i - keyStart);
        c.skipBlanks();
        if (c.atEnd() || text[c.i] != ':')
            return {};
        ++c.i;
        c.skipBlanks();
        const std::size_t valueStart = c.i;
        if (!c.skipValue())
            return {};
        out.push_back({key, text.substr(valueStart, c.i - valueStart)});
        c.skipBlanks();
        if (c.atEnd())
            return {};
        if (text[c.i] == ',')
            ++c.i;
        else if (text[c.i] != '}')
            return {};
    }
}

std::optional<std::string> quoteBigNumbers(std::string_view text) {
    std::string out;
    bool changed = false;
    Cursor c{text};
    // Everything before this offset is already in out. Text is copied only when a number is
    // replaced, so input without big numbers costs no copy.
    std::size_t copied = 0;
    while (!c.atEnd()) {
        const char ch = text[c.i];
        if (ch == '"') {
            // Digits inside strings must stay untouched. If a string never ends, the scan stops
            // and the remainder is still appended unchanged after the loop.
            if (!c.skipString())
                break;
            continue;
        }
        if (ch != '-' && !isDigit(ch)) {
            ++c.i;
            continue;
        }
        const std::size_t length = c.numberLength();
        if (length == 0) {
            ++c.i;
            continue;
        }
        const std::string_view number = text.substr(c.i, length);
        if (!fits(number)) {
            out.append(text.substr(copied, c.i - copied));
            out.append("\"\\u0000\\u0001").append(number).append("\"");
            copied = c.i + length;
            changed = true;
        }
        c.i += length;
    }
    if (!changed)
        return std::nullopt;
    out.append(text.substr(copied));
    return out;
}

} // namespace rawjson
