#pragma once
// JSON values carried as the exact text the engine wrote, for what the client hands back to the
// engine without interpreting it: nothing is reformatted, no number is rounded or dropped.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct RawJson {
    std::string text; // one complete JSON value

    bool operator==(const RawJson&) const = default;
};

// Keys of a record that the client does not name, in the order read, the first of duplicates
// only. The key is the decoded key; the value its text as read.
using UnnamedKeys = std::vector<std::pair<std::string, RawJson>>;

namespace rawjson {

struct Member {
    std::string_view key;   // as written, quotes included
    std::string_view value; // as written
};

// The members of the JSON object `text`, in order, duplicates included. `text` must be well
// formed apart from the range of its numbers; anything else gives an empty list.
std::vector<Member> members(std::string_view text);

// The elements of the JSON array `text`, in order, each as written; nothing when `text` is not a
// well-formed array (as for members).
std::optional<std::vector<std::string_view>> elements(std::string_view text);

// `text` with every number that is well formed but beyond what the reader holds (an integer
// beyond 64 bits, a float beyond double range) turned into a string that begins with
// bigNumberMark and goes on with the number's text. Nothing when there is no such number.
std::optional<std::string> quoteBigNumbers(std::string_view text);

// The first two characters of a string that quoteBigNumbers made.
inline constexpr std::string_view bigNumberMark{"\0\1", 2};

} // namespace rawjson
