/*
 * Compares entries pairwise first, which settles maps in equal order without allocating, and
 * hashes only what follows the first difference.
 */
#include "PeerMap.h"

#include <string_view>
#include <unordered_map>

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
    // With a, b, c against a, c, b, only b and c are looked up. One direction suffices because the
    // sizes match and keys are taken as unique.
    for (std::size_t j = i; j < entries.size(); ++j) {
        auto it = rest.find(entries[j].first);
        if (it == rest.end() || !(*it->second == entries[j].second))
            return false;
    }
    return true;
}
