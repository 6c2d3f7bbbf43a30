// Conversion between the engine's JSON and the document records. The parts are in codec/: the
// key path of errors, the parse with its big-number fallback, the reused parsers, the value codecs,
// the record codec with its field tables, and the peer map's codec.

#include "PrefsDocument.h"
#include "StatusDocument.h"
#include "codec/FieldTables.h"
#include "codec/ParseObject.h"
#include "codec/ReusedParsers.h"

using namespace codec;

StatusDocument readStatusDocument(std::string_view json) {
    constexpr const char* name = "status document";
    return readRecord<StatusDocument>(
        parseObject(reusedParser(DocumentKind::Status, json.size()), json, name), Path{nullptr, name});
}

PrefsDocument readPrefsDocument(std::string_view json) {
    constexpr const char* name = "preferences";
    return readRecord<PrefsDocument>(
        parseObject(reusedParser(DocumentKind::Preferences, json.size()), json, name), Path{nullptr, name},
        json);
}

JsonValue toJson(const StatusDocument& doc) {
    return writeRecord(doc);
}
JsonValue toJson(const PeerStatus& peer) {
    return writeRecord(peer);
}
std::string writePrefsDocument(const PrefsDocument& prefs) {
    std::string out;
    writeRecordText(prefs, out);
    return out;
}

std::size_t hashValue(const StatusDocument& doc) {
    return hashRecord(doc);
}
std::size_t hashValue(const PeerStatus& peer) {
    return hashRecord(peer);
}
std::size_t hashValue(const UserProfile& user) {
    return hashRecord(user);
}
std::size_t hashValue(const TailnetInfo& tailnet) {
    return hashRecord(tailnet);
}
std::size_t hashValue(const UserMap& users) {
    return hashRecord(users);
}
