#pragma once
// The key path of a value being read: kept on the stack while reading, spelt out only for an
// error ("status document: Peer["nodekey:1"].Online: expected a boolean").

#include <string_view>

namespace codec {

struct Path {
    const Path* parent = nullptr;
    std::string_view key; // the document's name at the root
    bool isMapKey = false;

    // Throws DocumentError naming the document, the path and what was expected there.
    [[noreturn]] void fail(const char* expected) const;
};

} // namespace codec
