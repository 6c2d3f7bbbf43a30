#pragma once
// State of the simulated engine, kept as one JSON file in a directory that the simulator's own
// environment variable names, so that the library, the CLI and the stand-in daemon share it.

#include <nlohmann/json.hpp>
#include <string>

namespace sim {

// QUORIX_SIM_DIR, else $XDG_STATE_HOME/quorix-sim, else $HOME/.local/state/quorix-sim.
std::string stateDir();

struct SimState {
    nlohmann::json data;

    static SimState load();
    void save() const;

    std::string backend() const { return data.value("backend", "NeedsLogin"); }
    // Failure mode requested for one export: "", "code", "malformed", "badutf8" or "null".
    std::string failMode(const std::string& exportName) const;
};

// The documented rule for authorization keys: "qrx-auth-" followed by at least eight
// characters from [A-Za-z0-9_-].
bool acceptsAuthKey(const std::string& key);

} // namespace sim
