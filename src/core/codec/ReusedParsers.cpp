/*
 * Keeps one parser per document kind and thread, and replaces it after three much smaller
 * documents in a row.
 */
#include "ReusedParsers.h"

namespace codec {

namespace {

struct ReusedParser {
    simdjson::dom::parser parser;
    int smallInARow = 0;
};

} // namespace

simdjson::dom::parser& reusedParser(DocumentKind kind, std::size_t size) {
    thread_local ReusedParser status, prefs;
    ReusedParser& reused = kind == DocumentKind::Status ? status : prefs;
    constexpr std::size_t keptAnyway = std::size_t(1) << 20;
    // A 16 MiB capacity counts as oversized for texts under 2 MiB; up to 1 MiB is kept regardless.
    const bool small = reused.parser.capacity() > keptAnyway && reused.parser.capacity() > 8 * size;
    reused.smallInARow = small ? reused.smallInARow + 1 : 0;
    if (reused.smallInARow >= 3) {
        reused.parser = simdjson::dom::parser{};
        reused.smallInARow = 0;
    }
    return reused.parser;
}

} // namespace codec
