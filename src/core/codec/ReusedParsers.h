#pragma once
// Parsers reused across reads: a fresh parser's buffers (several times the text) cost more in
// page faults than the whole conversion of a large status.

#include <cstddef>
#include <simdjson.h>

namespace codec {

// Each kind has a parser of its own, so that the small preferences read between two statuses
// does not shrink the status buffers.
enum class DocumentKind { Status, Preferences };

// The parser for documents of `kind`, about to read one of `size` bytes. Three documents in a
// row much smaller than its buffers (a client that left a large network) give them back; a
// network whose size swings keeps them.
simdjson::dom::parser& reusedParser(DocumentKind kind, std::size_t size);

} // namespace codec
