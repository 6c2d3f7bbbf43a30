#pragma once
// Status and preferences documents in the engine's shape: every key the client reads, plus
// keys it does not know, as a real engine sends them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

struct SimState;

struct StatusOptions {
    std::string backend = "Running";
    std::size_t peers = 0;
    std::uint64_t seed = 1;
    std::string authURL;
    std::string version = "1.82.0-sim";
    std::string loginName = "demo@example.com";
    // Host names given to peers by their position (from 1), instead of generated ones: other
    // members of a network choose their names, line breaks and look-alike letters included.
    std::map<std::size_t, std::string> names;
    // The prefs' ExitNodeID: the peer with this ID is marked as the exit node in use.
    std::string exitNodeID;
    // The engine's warnings while it runs.
    std::vector<std::string> health;

    bool operator==(const StatusOptions&) const = default;
};

// Peers are generated deterministically from (seed, index): online and offline, direct and
// relayed, IPv4 and IPv6, some without addresses, several operating systems.
std::string statusJson(const StatusOptions& options);

StatusOptions statusOptions(const SimState& state);
std::string prefsJson(const SimState& state);

} // namespace sim
