/*
 * Keeps the simulator's state as one JSON file. load merges that file over the built-in defaults,
 * callers change the data in memory, and save replaces the file whole, so a change lasts only once
 * it is saved. A missing or damaged file counts as the defaults. The check of authorization keys
 * stands apart and touches no state.
 */
#include "SimState.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sim {

namespace fs = std::filesystem;

std::string stateDir() {
    // An empty variable counts as unset, here and below.
    if (const char* d = std::getenv("QUORIX_SIM_DIR"); d && *d)
        return d;
    if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x)
        return std::string(x) + "/quorix-sim";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/state/quorix-sim";
}

static nlohmann::json defaults() {
    return {
        {"version", "1.82.0-sim"},
        {"backend", "NeedsLogin"},
        {"peers", 12},
        {"seed", 1},
        {"login_name", ""},
        {"prefs", {{"CorpDNS", true}, {"RouteAll", false}, {"WantRunning", true}}},
        {"web", {{"pending", false}, {"approved", false}, {"polls", 0}, {"approve_after_polls", 0}}},
        {"fail", nlohmann::json::object()},
    };
}

SimState SimState::load() {
    SimState s{defaults()};
    std::ifstream in(stateDir() + "/state.json");
    if (!in)
        return s;
    auto stored = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    // Merges nested objects key by key, so a file holding just prefs.RouteAll keeps the default
    // CorpDNS.
    if (stored.is_object())
        s.data.update(stored, /*merge_objects=*/true);
    return s;
}

void SimState::save() const {
    const fs::path dir = stateDir();
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Written aside and renamed, so a reader never sees half a file.
    const fs::path tmp = dir / ("state.json." + std::to_string(::getpid()));
    {
        // The block ends the stream, so the text is written out before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << data.dump(2) << '\n';
    }
    fs::rename(tmp, dir / "state.json", ec);
}

std::string SimState::failMode(const std::string& exportName) const {
    const auto& fail = data["fail"];
    if (!fail.is_object())
        return {};
    auto it = fail.find(exportName);
    // A mode that is not text counts as no failure.
    return it != fail.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool acceptsAuthKey(const std::string& key) {
    static const std::string prefix = "qrx-auth-";
    // Nine characters of prefix and eight more, so 17 at least.
    if (key.rfind(prefix, 0) != 0 || key.size() < prefix.size() + 8)
        return false;
    for (size_t i = prefix.size(); i < key.size(); ++i) {
        const char c = key[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace sim
