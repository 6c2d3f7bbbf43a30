// Arbitrary bytes into the status and preferences readers. A reader either converts or throws
// DocumentError; whatever converts must survive a write and a second read unchanged.

#include "core/DocumentError.h"
#include "core/PrefsDocument.h"
#include "core/StatusDocument.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Aborting, rather than returning or throwing, makes the fuzzer record the current input as a
// crash.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "document round trip broken: %s\n", what);
    std::abort();
}

void status(std::string_view text) {
    StatusDocument doc;
    try {
        doc = readStatusDocument(text);
    } catch (const DocumentError&) {
        // Rejected input ends the check here; an exception of another type is not caught and stops
        // the run.
        return;
    }
    const std::string written = toJson(doc).dump();
    // Outside the try on purpose: a DocumentError here means the reader refused the writer's own
    // output, and must escape as a failure.
    const StatusDocument again = readStatusDocument(written);
    if (!(again == doc))
        broken("status document differs after writing and reading it again");
    // Reached only when the two documents compare equal, so differing hashes break the rule that
    // equality implies equal hashes.
    if (hashValue(again) != hashValue(doc))
        broken("equal status documents hash differently");
}

void prefs(std::string_view text) {
    PrefsDocument doc;
    try {
        doc = readPrefsDocument(text);
    } catch (const DocumentError&) {
        return;
    }
    const std::string written = writePrefsDocument(doc);
    // Compares the two written texts, not the input, whose formatting may differ from the
    // writer's.
    if (writePrefsDocument(readPrefsDocument(written)) != written)
        broken("preferences differ after writing and reading them again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    status(text);
    prefs(text);
    return 0;
}
