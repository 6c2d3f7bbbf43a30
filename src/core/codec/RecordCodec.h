#pragma once
// Records (the status, a device, the preferences, …) are read, written and hashed from one table
// of fields per record kind (key and member, in the engine's order; FieldTables.h), so that the
// three can never disagree about keys or order.

#include "ValueCodecs.h"
#include "core/RawJson.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace codec {

// The table of a record kind: `static constexpr std::array<Field<R>, N> table`.
template <typename R> struct Fields;

// `raw` is the record's text as read, where its unnamed keys are to be kept.
template <typename R> void readRecordInto(R& r, element e, const Path& path, std::string_view raw = {});
template <typename R> R readRecord(element e, const Path& path, std::string_view raw = {}) {
    R r{};
    readRecordInto(r, e, path, raw);
    return r;
}
template <typename R> JsonValue writeRecord(const R& r);
template <typename R> void writeRecordText(const R& r, std::string& out);
template <typename R> std::size_t hashRecord(const R& r);

// A record nested in a record.
template <typename T> struct Codec {
    static T readRaw(element e, std::string_view raw, const Path& p) { return readRecord<T>(e, p, raw); }
    static JsonValue write(const T& v) { return writeRecord(v); }
    static void writeText(const T& v, std::string& out) { writeRecordText(v, out); }
    static std::size_t hash(const T& v) { return hashRecord(v); }
};

template <typename R> struct Field {
    std::string_view key;
    void (*read)(R&, element, std::string_view raw, const Path&);
    JsonValue (*write)(const R&);
    void (*writeText)(const R&, std::string&);
    std::size_t (*hash)(const R&); // null for values that are never hashed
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

// The field of `key`, held in the optional member `Member`.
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

} // namespace codec
