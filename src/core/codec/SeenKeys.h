#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace codec {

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

} // namespace codec
