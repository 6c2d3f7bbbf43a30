#pragma once

#include "PeerStatus.h"

#include <string>
#include <utility>
#include <vector>

// The other devices of the network, keyed as the engine keys them and in the engine's order.
// Two maps are equal when they hold the same keys with equal values, whatever their order.
class PeerMap {
public:
    using Entry = std::pair<std::string, PeerStatus>;

    std::vector<Entry> entries;

    std::size_t size() const { return entries.size(); }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    bool operator==(const PeerMap& other) const;
};
