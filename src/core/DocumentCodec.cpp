// Conversion between the engine's JSON and the document records. Each record kind has a table
// of fields (key and member, in the engine's order) from which reading, writing and hashing are
// derived, so the three can never disagree about keys or order.

#include "CoreError.h"
#include "JsonValue.h"
#include "PrefsDocument.h"
#include "RawJson.h"
#include "StatusDocument.h"

#include <algorithm>
#include <array>
#include <functional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace codec {

// The key path of a value, kept on the stack while reading and spelt out only for an error.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;
    bool isMapKey = false;

    [[noreturn]] void fail(const char* expected) const;
};

// Parses `json` into a DOM that lives until `parser` parses again; throws DocumentError unless
// it is a JSON object.
simdjson::dom::element parseObject(simdjson::dom::parser& parser, std::string_view json,
                                   const char* documentName);

using simdjson::dom::element;
using simdjson::dom::element_type;

void Path::fail(const char* expected) const {
    std::vector<const Path*> chain;
    for (const Path* p = this; p && p->parent; p = p->parent)
        chain.push_back(p);
    std::string where;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->isMapKey)
            where.append("[\"").append((*it)->key).append("\"]");
        else
            where.append(where.empty() ? "" : ".").append((*it)->key);
    }
    const Path* root = this;
    while (root->parent)
        root = root->parent;
    throw DocumentError(std::string(root->key) + (where.empty() ? "" : ": " + where) + ": expected " +
                        expected);
}

// Set while the document read holds numbers that quoteBigNumbers turned into marked strings.
thread_local bool bigNumbersQuoted = false;

simdjson::dom::element parseObject(simdjson::dom::parser& parser, std::string_view json,
                                   const char* documentName) {
    element root;
    bigNumbersQuoted = false;
    auto error = parser.parse(json.data(), json.size()).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        // A number beyond 64 bits or double range: carried as its text, so that it costs the
        // document only where a named field needs a number it cannot hold.
        thread_local std::string quoted;
        if (auto text = rawjson::quoteBigNumbers(json)) {
            quoted = std::move(*text);
            error = parser.parse(quoted.data(), quoted.size()).get(root);
            bigNumbersQuoted = !error;
        }
    }
    if (error)
        throw DocumentError(std::string(documentName) + ": not valid JSON (" +
                            simdjson::error_message(error) + ")");
    if (root.type() != element_type::OBJECT)
        Path{nullptr, documentName}.fail("a JSON object");
    return root;
}

namespace {

inline std::size_t combine(std::size_t seed, std::size_t h) {
    return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// A number too big for the reader, carried as a marked string (see parseObject).
bool isBigNumber(std::string_view s) {
    return bigNumbersQuoted && s.starts_with(rawjson::bigNumberMark);
}

// A string value, failing with `expected` for any other value and for a big number.
std::string_view readString(element e, const Path& p, const char* expected) {
    std::string_view s;
    if (e.get_string().get(s) || isBigNumber(s))
        p.fail(expected);
    return s;
}

// Hashes as JsonValue's equality compares: numbers by value whatever their representation
// (1, 1.0 and 2e0 - 1 alike), objects and arrays member by member in order.
std::size_t hashJson(const JsonValue& v) {
    switch (v.type()) {
    case JsonValue::value_t::object: {
        std::size_t h = 0x0b1ec7 + v.size();
        for (const auto& [key, value] : v.items())
            h = combine(combine(h, std::hash<std::string>{}(key)), hashJson(value));
        return h;
    }
    case JsonValue::value_t::array: {
        std::size_t h = 0xa77a4 + v.size();
        for (const auto& item : v)
            h = combine(h, hashJson(item));
        return h;
    }
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float: {
        // Equality compares an integer with a float through double: hash the double.
        const double d = v.get<double>();
        return std::hash<double>{}(d == 0 ? 0.0 : d);
    }
    case JsonValue::value_t::string:
        return std::hash<std::string>{}(v.get_ref<const std::string&>());
    case JsonValue::value_t::boolean:
        return v.get<bool>() ? 0x51ed27 : 0x2f9b3;
    default:
        return 0x6e11;
    }
}

// --- values -------------------------------------------------------------------------------

JsonValue anyValue(element e) {
    switch (e.type()) {
    case element_type::ARRAY: {
        JsonValue out = JsonValue::array();
        const simdjson::dom::array items = e.get_array().value_unsafe();
        for (element item : items)
            out.push_back(anyValue(item));
        return out;
    }
    case element_type::OBJECT: {
        JsonValue out = JsonValue::object();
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
        if (isBigNumber(text))
            return std::string(text.substr(rawjson::bigNumberMark.size()));
        return std::string(text);
    }
    case element_type::BOOL:
        return e.get_bool().value_unsafe();
    case element_type::NULL_VALUE:
        break;
    }
    return nullptr;
}

template <typename R> void readRecordInto(R& r, element e, const Path& path, std::string_view raw = {});
template <typename R> R readRecord(element e, const Path& path, std::string_view raw = {}) {
    R r{};
    readRecordInto(r, e, path, raw);
    return r;
}
template <typename R> JsonValue writeRecord(const R& r);
template <typename R> void writeRecordText(const R& r, std::string& out);
template <typename R> std::size_t hashRecord(const R& r);

// Records by default: their own table of fields (see Fields below). `raw` is the record's text
// as read, where its unnamed keys are to be kept.
template <typename T> struct Codec {
    static T readRaw(element e, std::string_view raw, const Path& p) { return readRecord<T>(e, p, raw); }
    static JsonValue write(const T& v) { return writeRecord(v); }
    static void writeText(const T& v, std::string& out) { writeRecordText(v, out); }
    static std::size_t hash(const T& v) { return hashRecord(v); }
};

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
    static std::size_t hash(bool v) { return v ? 0x51ed27 : 0x2f9b3; }
};

template <> struct Codec<int64_t> {
    static int64_t read(element e, const Path& p) {
        std::string_view s;
        if (!e.get_string().get(s) && isBigNumber(s))
            p.fail("an integer within 64-bit range");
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
        std::size_t h = v.size();
        for (const auto& item : v)
            h = combine(h, hashJson(item));
        return h;
    }
};

template <> struct Codec<SecretText> {
    static SecretText read(element e, const Path& p) { return SecretText(Codec<std::string>::read(e, p)); }
    static JsonValue write(const SecretText& v) { return v.reveal(); }
};

// Kept as the engine wrote it, for writing back; only records read with their text hold one.
template <> struct Codec<RawJson> {
    static RawJson readRaw(element e, std::string_view raw, const Path&) {
        return RawJson{raw.empty() ? anyValue(e).dump() : std::string(raw)};
    }
    static JsonValue write(const RawJson& v) { return JsonValue::parse(v.text, nullptr, false); }
    static void writeText(const RawJson& v, std::string& out) { out += v.text; }
};

// --- records ------------------------------------------------------------------------------

template <typename R> struct Field {
    std::string_view key;
    void (*read)(R&, element, std::string_view raw, const Path&);
    JsonValue (*write)(const R&);
    void (*writeText)(const R&, std::string&);
    std::size_t (*hash)(const R&);
};

template <typename T> T readValue(element e, std::string_view raw, const Path& p) {
    if constexpr (requires { Codec<T>::readRaw(e, raw, p); })
        return Codec<T>::readRaw(e, raw, p);
    else
        return Codec<T>::read(e, p);
}

template <typename T> void writeValueText(const T& v, std::string& out) {
    if constexpr (requires { Codec<T>::writeText(v, out); })
        Codec<T>::writeText(v, out);
    else
        out += Codec<T>::write(v).dump();
}

template <typename> struct MemberOf;
template <typename R, typename T> struct MemberOf<std::optional<T> R::*> {
    using Record = R;
    using Value = T;
};

template <auto Member> constexpr auto field(std::string_view key) {
    using R = typename MemberOf<decltype(Member)>::Record;
    using T = typename MemberOf<decltype(Member)>::Value;
    Field<R> f{
        key,
        [](R& r, element e, std::string_view raw, const Path& p) { r.*Member = readValue<T>(e, raw, p); },
        [](const R& r) -> JsonValue {
            const auto& v = r.*Member;
            return v ? Codec<T>::write(*v) : JsonValue(nullptr);
        },
        [](const R& r, std::string& out) {
            const auto& v = r.*Member;
            if (v)
                writeValueText(*v, out);
            else
                out += "null";
        },
        nullptr};
    if constexpr (requires(const T& v) { Codec<T>::hash(v); })
        f.hash = [](const R& r) -> std::size_t {
            const auto& v = r.*Member;
            return v ? Codec<T>::hash(*v) : 0x6b43a9b5;
        };
    return f;
}

// The persisted login holds device keys: it is carried, never hashed or compared.
template <> struct Codec<PersistInfo> {
    static PersistInfo readRaw(element e, std::string_view raw, const Path& p) {
        return readRecord<PersistInfo>(e, p, raw);
    }
    static JsonValue write(const PersistInfo& v) { return writeRecord(v); }
    static void writeText(const PersistInfo& v, std::string& out) { writeRecordText(v, out); }
};

// The keys of a large object seen so far, to keep the first of duplicate keys: open addressing
// over the keys' hashes in one table sized for the object, so that a network of any size costs
// one allocation and no second walk over the document. Slots hold a fragment of the hash and the
// index of the stored key, which `keyAt` gives back to tell keys with equal fragments apart. The
// table starts sized for at most 2^16 keys and doubles as more come (the parser counts the members
// of an object only up to 2^24 anyway).
template <typename KeyAt> class SeenKeys {
public:
    SeenKeys(std::size_t count, KeyAt keyAt) : m_keyAt(std::move(keyAt)) {
        resize(std::min<std::size_t>(count, std::size_t(1) << 16));
    }

    // True the first time `key` is offered, which then stands at `index`.
    bool insert(std::string_view key, uint32_t index) {
        if (2 * (m_used + 1) > m_slots.size())
            resize(m_slots.size());
        const std::size_t hash = std::hash<std::string_view>{}(key);
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot& slot = m_slots[i];
            if (slot.tag == 0) {
                slot = {tagOf(hash), index};
                ++m_used;
                return true;
            }
            if (slot.tag == tagOf(hash) && m_keyAt(slot.index) == key)
                return false;
        }
    }

private:
    struct Slot {
        uint32_t tag = 0; // 0: empty
        uint32_t index = 0;
    };
    static uint32_t tagOf(std::size_t hash) { return uint32_t(hash >> 32) | 1; }

    // Room for at least `count` keys at half load; the keys already in move over.
    void resize(std::size_t count) {
        std::size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
        m_mask = size - 1;
        for (const Slot& slot : old) {
            if (slot.tag == 0)
                continue;
            std::size_t i = std::hash<std::string_view>{}(m_keyAt(slot.index)) & m_mask;
            while (m_slots[i].tag != 0)
                i = (i + 1) & m_mask;
            m_slots[i] = slot;
        }
    }

    KeyAt m_keyAt;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_used = 0;
};

template <> struct Codec<PeerMap> {
    static PeerMap read(element e, const Path& p) {
        simdjson::dom::object obj;
        if (e.get_object().get(obj))
            p.fail("an object");
        PeerMap map;
        map.entries.reserve(obj.size());
        SeenKeys seen(obj.size(), [&map](uint32_t i) -> std::string_view { return map.entries[i].first; });
        for (auto member : obj) {
            if (!seen.insert(member.key, uint32_t(map.entries.size())))
                continue; // the first of duplicate keys counts
            const Path child{&p, member.key, true};
            if (member.value.is_null())
                child.fail("a device object, not null");
            // Read in place: a large network moves no device record.
            auto& entry = map.entries.emplace_back(std::string(member.key), PeerStatus{});
            readRecordInto(entry.second, member.value, child);
        }
        return map;
    }
    static JsonValue write(const PeerMap& map) {
        JsonValue out = JsonValue::object();
        auto& members = out.get_ref<JsonValue::object_t&>();
        members.reserve(map.size());
        for (const auto& [key, peer] : map)
            members.emplace_back(key, writeRecord(peer)); // keys are unique: no search needed
        return out;
    }
    static std::size_t hash(const PeerMap& map) {
        std::size_t h = map.size();
        for (const auto& [key, peer] : map) // order-independent, as equality is
            h += combine(std::hash<std::string>{}(key), hashRecord(peer));
        return h;
    }
};

template <typename R> struct Fields;

template <> struct Fields<UserProfile> {
    static constexpr std::array<Field<UserProfile>, 5> table{
        field<&UserProfile::id>("ID"),
        field<&UserProfile::loginName>("LoginName"),
        field<&UserProfile::displayName>("DisplayName"),
        field<&UserProfile::profilePicURL>("ProfilePicURL"),
        field<&UserProfile::roles>("Roles"),
    };
};

template <> struct Fields<TailnetInfo> {
    static constexpr std::array<Field<TailnetInfo>, 3> table{
        field<&TailnetInfo::name>("Name"),
        field<&TailnetInfo::magicDNSSuffix>("MagicDNSSuffix"),
        field<&TailnetInfo::magicDNSEnabled>("MagicDNSEnabled"),
    };
};

template <> struct Fields<PeerStatus> {
    static constexpr std::array<Field<PeerStatus>, 28> table{
        field<&PeerStatus::id>("ID"),
        field<&PeerStatus::publicKey>("PublicKey"),
        field<&PeerStatus::hostName>("HostName"),
        field<&PeerStatus::dnsName>("DNSName"),
        field<&PeerStatus::os>("OS"),
        field<&PeerStatus::userID>("UserID"),
        field<&PeerStatus::tailscaleIPs>("TailscaleIPs"),
        field<&PeerStatus::tags>("Tags"),
        field<&PeerStatus::primaryRoutes>("PrimaryRoutes"),
        field<&PeerStatus::addrs>("Addrs"),
        field<&PeerStatus::curAddr>("CurAddr"),
        field<&PeerStatus::relay>("Relay"),
        field<&PeerStatus::rxBytes>("RxBytes"),
        field<&PeerStatus::txBytes>("TxBytes"),
        field<&PeerStatus::created>("Created"),
        field<&PeerStatus::lastWrite>("LastWrite"),
        field<&PeerStatus::lastSeen>("LastSeen"),
        field<&PeerStatus::lastHandshake>("LastHandshake"),
        field<&PeerStatus::online>("Online"),
        field<&PeerStatus::keepAlive>("KeepAlive"),
        field<&PeerStatus::exitNode>("ExitNode"),
        field<&PeerStatus::exitNodeOption>("ExitNodeOption"),
        field<&PeerStatus::active>("Active"),
        field<&PeerStatus::peerAPIURL>("PeerAPIURL"),
        field<&PeerStatus::inNetworkMap>("InNetworkMap"),
        field<&PeerStatus::inMagicSock>("InMagicSock"),
        field<&PeerStatus::inEngine>("InEngine"),
        field<&PeerStatus::capabilities>("Capabilities"),
    };
};

template <> struct Fields<UserMap> {
    static constexpr std::array<Field<UserMap>, 1> table{field<&UserMap::profile>("1")};
};

template <> struct Fields<StatusDocument> {
    static constexpr std::array<Field<StatusDocument>, 12> table{
        field<&StatusDocument::version>("Version"),
        field<&StatusDocument::tun>("TUN"),
        field<&StatusDocument::backendState>("BackendState"),
        field<&StatusDocument::authURL>("AuthURL"),
        field<&StatusDocument::tailscaleIPs>("TailscaleIPs"),
        field<&StatusDocument::self>("Self"),
        field<&StatusDocument::health>("Health"),
        field<&StatusDocument::magicDNSSuffix>("MagicDNSSuffix"),
        field<&StatusDocument::currentTailnet>("CurrentTailnet"),
        field<&StatusDocument::certDomains>("CertDomains"),
        field<&StatusDocument::peer>("Peer"),
        field<&StatusDocument::user>("User"),
    };
};

template <> struct Fields<PersistInfo> {
    static constexpr std::array<Field<PersistInfo>, 8> table{
        field<&PersistInfo::privateMachineKey>("PrivateMachineKey"),
        field<&PersistInfo::privateNodeKey>("PrivateNodeKey"),
        field<&PersistInfo::oldPrivateNodeKey>("OldPrivateNodeKey"),
        field<&PersistInfo::provider>("Provider"),
        field<&PersistInfo::loginName>("LoginName"),
        field<&PersistInfo::userProfile>("UserProfile"),
        field<&PersistInfo::networkLockKey>("NetworkLockKey"),
        field<&PersistInfo::nodeID>("NodeID"),
    };
};

template <> struct Fields<PrefsDocument> {
    static constexpr std::array<Field<PrefsDocument>, 19> table{
        field<&PrefsDocument::controlURL>("ControlURL"),
        field<&PrefsDocument::routeAll>("RouteAll"),
        field<&PrefsDocument::allowSingleHosts>("AllowSingleHosts"),
        field<&PrefsDocument::exitNodeID>("ExitNodeID"),
        field<&PrefsDocument::exitNodeIP>("ExitNodeIP"),
        field<&PrefsDocument::exitNodeAllowLANAccess>("ExitNodeAllowLANAccess"),
        field<&PrefsDocument::corpDNS>("CorpDNS"),
        field<&PrefsDocument::runSSH>("RunSSH"),
        field<&PrefsDocument::wantRunning>("WantRunning"),
        field<&PrefsDocument::loggedOut>("LoggedOut"),
        field<&PrefsDocument::shieldsUp>("ShieldsUp"),
        field<&PrefsDocument::advertiseTags>("AdvertiseTags"),
        field<&PrefsDocument::hostname>("Hostname"),
        field<&PrefsDocument::notepadURLs>("NotepadURLs"),
        field<&PrefsDocument::forceDaemon>("ForceDaemon"),
        field<&PrefsDocument::advertiseRoutes>("AdvertiseRoutes"),
        field<&PrefsDocument::noSNAT>("NoSNAT"),
        field<&PrefsDocument::netfilterMode>("NetfilterMode"),
        field<&PrefsDocument::config>("Config"),
    };
};

// Records that keep the keys they do not name (those that go back to the engine).
template <typename R>
concept KeepsUnnamed = requires(R& r) {
    r.unnamed;
};

template <typename R> void readRecordInto(R& r, element e, const Path& path, std::string_view raw) {
    simdjson::dom::object obj;
    if (e.get_object().get(obj))
        path.fail("an object");
    const auto& table = Fields<R>::table;
    static_assert(std::tuple_size_v<std::decay_t<decltype(table)>> <= 64);
    // The members' text, in the order the parser gives them, where unnamed keys are kept.
    std::vector<rawjson::Member> rawMembers;
    std::unordered_set<std::string_view> unnamedSeen;
    if constexpr (KeepsUnnamed<R>) {
        if (!raw.empty())
            rawMembers = rawjson::members(raw);
        if (rawMembers.size() != obj.size())
            rawMembers.clear();
    }
    uint64_t seen = 0;
    std::size_t next = 0; // the engine writes keys in table order: try the expected one first
    std::size_t index = 0;
    for (auto member : obj) {
        const std::string_view memberRaw = rawMembers.empty() ? std::string_view() : rawMembers[index].value;
        ++index;
        std::size_t i = next < table.size() && table[next].key == member.key ? next : table.size();
        if (i == table.size()) {
            for (std::size_t j = 0; j < table.size(); ++j)
                if (table[j].key == member.key) {
                    i = j;
                    break;
                }
            if (i == table.size()) {
                if constexpr (KeepsUnnamed<R>) {
                    if (!rawMembers.empty() && unnamedSeen.insert(member.key).second)
                        r.unnamed.emplace_back(std::string(member.key), RawJson{std::string(memberRaw)});
                }
                continue; // a key the client does not name
            }
        }
        next = i + 1;
        if (seen & (uint64_t(1) << i))
            continue; // the first of duplicate keys counts, as a lookup by key would find it
        seen |= uint64_t(1) << i;
        if (member.value.is_null())
            continue;
        const Path child{&path, member.key};
        table[i].read(r, member.value, memberRaw, child);
    }
}

template <typename R> JsonValue writeRecord(const R& r) {
    JsonValue out = JsonValue::object();
    auto& members = out.get_ref<JsonValue::object_t&>();
    for (const auto& f : Fields<R>::table)
        members.emplace_back(std::string(f.key), f.write(r));
    return out;
}

template <typename R> void writeRecordText(const R& r, std::string& out) {
    auto key = [&out](std::string_view k) {
        out += JsonValue(k).dump();
        out += ':';
    };
    out += '{';
    bool first = true;
    for (const auto& f : Fields<R>::table) {
        if (!first)
            out += ',';
        first = false;
        key(f.key);
        f.writeText(r, out);
    }
    if constexpr (KeepsUnnamed<R>) {
        for (const auto& [name, value] : r.unnamed) {
            out += ',';
            key(name);
            out += value.text;
        }
    }
    out += '}';
}

template <typename R> std::size_t hashRecord(const R& r) {
    std::size_t h = Fields<R>::table.size();
    for (const auto& f : Fields<R>::table)
        h = combine(h, f.hash(r));
    return h;
}

} // namespace
} // namespace codec

using namespace codec;

namespace {

// Reused across reads: a fresh parser's buffers (several times the text) cost more in page
// faults than the whole conversion of a large status. Status and preferences have a parser each,
// so that the small preferences read between two statuses does not shrink the status buffers.
// Three documents in a row much smaller than the buffers (a client that left a large network)
// give them back; a network whose size swings keeps them.
struct ReusedParser {
    simdjson::dom::parser parser;
    int smallInARow = 0;
};

simdjson::dom::parser& reusedParser(std::string_view document, std::size_t size) {
    thread_local ReusedParser status, prefs;
    ReusedParser& reused = document == "status document" ? status : prefs;
    constexpr std::size_t keptAnyway = std::size_t(1) << 20;
    const bool small = reused.parser.capacity() > keptAnyway && reused.parser.capacity() > 8 * size;
    reused.smallInARow = small ? reused.smallInARow + 1 : 0;
    if (reused.smallInARow >= 3) {
        reused.parser = simdjson::dom::parser{};
        reused.smallInARow = 0;
    }
    return reused.parser;
}

} // namespace

bool PeerMap::operator==(const PeerMap& other) const {
    if (entries.size() != other.entries.size())
        return false;
    std::size_t i = 0;
    while (i < entries.size() && entries[i] == other.entries[i])
        ++i;
    if (i == entries.size())
        return true;
    // Same keys in another order still compare equal.
    std::unordered_map<std::string_view, const PeerStatus*> rest;
    rest.reserve(other.entries.size() - i);
    for (std::size_t j = i; j < other.entries.size(); ++j)
        rest.emplace(other.entries[j].first, &other.entries[j].second);
    for (std::size_t j = i; j < entries.size(); ++j) {
        auto it = rest.find(entries[j].first);
        if (it == rest.end() || !(*it->second == entries[j].second))
            return false;
    }
    return true;
}

StatusDocument readStatusDocument(std::string_view json) {
    return readRecord<StatusDocument>(
        parseObject(reusedParser("status document", json.size()), json, "status document"),
        Path{nullptr, "status document"});
}

PrefsDocument readPrefsDocument(std::string_view json) {
    return readRecord<PrefsDocument>(
        parseObject(reusedParser("preferences", json.size()), json, "preferences"),
        Path{nullptr, "preferences"}, json);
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
