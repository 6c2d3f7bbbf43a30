#pragma once
// The other devices, keyed as the engine keys them: read in place, one allocation for the
// duplicate-key check whatever the network's size.

#include "RecordCodec.h"
#include "SeenKeys.h"
#include "core/PeerMap.h"

#include <functional>
#include <string>

namespace codec {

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

} // namespace codec
