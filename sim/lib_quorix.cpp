// The simulated engine's core library: the seven C exports over the state in SimState.
// Every returned text stays owned by the library; each export keeps its own last text, which
// stays valid until that export is called again, so memory does not grow with the calls.

#include "EngineDocuments.h"
#include "SimState.h"
#include "core/CoreAbi.h"

#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#define QUORIX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct ReturnedText {
    std::string text;
    char* keep(const std::string& value) {
        text.assign(value); // reuses the buffer when it is large enough
        return text.data();
    }
};

// The prefs exports append their name to calls.log, a line each, for the tests to count: the
// client reads the prefs once per refresh, and sends them once per switch it flips.
void recordCall(const char* exportName) {
    std::ofstream(sim::stateDir() + "/calls.log", std::ios::binary | std::ios::app) << exportName << '\n';
}

// Applies a failure mode requested with `quorix-sim fail`; false when no failure is set.
bool injectFailure(const sim::SimState& state, const char* exportName, ReturnedText& slot, CoreResult& out) {
    const std::string mode = state.failMode(exportName);
    if (mode.empty())
        return false;
    if (mode == "null")
        out = {nullptr, 0};
    else if (mode == "malformed")
        out = {slot.keep("{\"BackendState\": \"Running\", \"Peer\": {"), 0};
    else if (mode == "badutf8")
        out = {slot.keep("{\"BackendState\": \"Run\xff\xfening\"}"), 0};
    else
        out = {slot.keep("{\"error\": \"simulated failure of " + std::string(exportName) + "\"}"), 5};
    return true;
}

// "[a, b, c]" → {"a", "b", "c"}; items are separated by ", " and carry no quoting.
std::vector<std::string> parseArgList(const std::string& text) {
    std::vector<std::string> items;
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return items;
    const std::string inner = text.substr(1, text.size() - 2);
    if (inner.empty())
        return items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t sep = inner.find(", ", start);
        items.push_back(inner.substr(start, sep - start));
        if (sep == std::string::npos)
            break;
        start = sep + 2;
    }
    return items;
}

std::string optionValue(const std::vector<std::string>& items, const std::string& name) {
    for (const auto& item : items)
        if (item.rfind(name, 0) == 0)
            return item.substr(name.size());
    return {};
}

void goRunning(sim::SimState& state, const std::string& loginName) {
    state.data["backend"] = "Running";
    state.data["login_name"] = loginName;
    state.data["web"] = {{"pending", false},
                         {"approved", false},
                         {"polls", 0},
                         {"approve_after_polls", state.data["web"].value("approve_after_polls", 0)}};
}

} // namespace

QUORIX_EXPORT char* GetVersion() {
    static ReturnedText slot;
    auto state = sim::SimState::load();
    CoreResult r{};
    if (injectFailure(state, "GetVersion", slot, r))
        return r.text;
    return slot.keep(state.data.value("version", "1.82.0-sim"));
}

QUORIX_EXPORT CoreResult GetStatus() {
    static ReturnedText slot;
    auto state = sim::SimState::load();
    CoreResult r{};
    static std::optional<sim::StatusOptions> cachedFor; // the options the slot's text was built for
    if (injectFailure(state, "GetStatus", slot, r)) {
        cachedFor.reset();
        return r;
    }
    // A pending web login completes when approved or after the configured number of polls.
    auto& web = state.data["web"];
    if (state.backend() == "NeedsLogin" && web.value("pending", false)) {
        const int polls = web.value("polls", 0) + 1;
        web["polls"] = polls;
        const int after = web.value("approve_after_polls", 0);
        if (web.value("approved", false) || (after > 0 && polls >= after))
            goRunning(state, "web-user@example.com");
        state.save();
    }
    // A real engine answers from memory; the same state gives the same text without building
    // it again (large simulated networks would otherwise measure the generator).
    const sim::StatusOptions options = sim::statusOptions(state);
    if (!cachedFor || !(*cachedFor == options)) {
        slot.keep(sim::statusJson(options));
        cachedFor = options;
    }
    return {slot.text.data(), 0};
}

QUORIX_EXPORT CoreResult GetPrefs() {
    static ReturnedText slot;
    recordCall("GetPrefs");
    auto state = sim::SimState::load();
    CoreResult r{};
    if (injectFailure(state, "GetPrefs", slot, r))
        return r;
    return {slot.keep(sim::prefsJson(state)), 0};
}

QUORIX_EXPORT CoreResult StartPrefs(char* prefs, char* /*reserved*/) {
    static ReturnedText slot;
    recordCall("StartPrefs");
    auto state = sim::SimState::load();
    CoreResult r{};
    if (injectFailure(state, "StartPrefs", slot, r))
        return r;
    // What the client sent, exactly, for the tests to inspect.
    std::ofstream(sim::stateDir() + "/received-prefs.json", std::ios::binary | std::ios::trunc)
        << (prefs ? prefs : "");
    auto doc = nlohmann::json::parse(prefs ? prefs : "", nullptr, false);
    if (!doc.is_object())
        return {slot.keep("{\"error\": \"preferences are not a JSON object\"}"), 3};
    auto& stored = state.data["prefs"];
    for (const char* key : {"CorpDNS", "RouteAll", "WantRunning", "Hostname", "ControlURL", "AdvertiseTags",
                            "AdvertiseRoutes", "ExitNodeID", "ExitNodeIP", "ExitNodeAllowLANAccess"}) {
        if (doc.contains(key) && !doc[key].is_null())
            stored[key] = doc[key];
    }
    state.save();
    return {slot.keep("{}"), 0};
}

QUORIX_EXPORT int32_t LoginByAuthKey(char* args) {
    auto state = sim::SimState::load();
    if (!state.failMode("LoginByAuthKey").empty())
        return 5;
    const auto items = parseArgList(args ? args : "");
    if (items.empty() || (items[0] != "up" && items[0] != "login"))
        return 1;
    const std::string key = optionValue(items, "--auth-key=");
    if (!sim::acceptsAuthKey(key))
        return 2;
    goRunning(state, "key-user@example.com");
    for (const auto& [option, pref] :
         {std::pair{"--accept-dns=", "CorpDNS"}, std::pair{"--accept-routes=", "RouteAll"}})
        if (const std::string value = optionValue(items, option); !value.empty())
            state.data["prefs"][pref] = value == "true";
    state.save();
    return 0;
}

QUORIX_EXPORT CoreResult LoginByWeb(char* args) {
    static ReturnedText slot;
    auto state = sim::SimState::load();
    CoreResult r{};
    if (injectFailure(state, "LoginByWeb", slot, r))
        return r;
    const auto items = parseArgList(args ? args : "");
    if (items.empty() || (items[0] != "up" && items[0] != "login"))
        return {slot.keep("{\"error\": \"expected up or login\"}"), 1};
    std::random_device rd;
    char token[17];
    std::snprintf(token, sizeof token, "%08x%08x", rd(), rd());
    const std::string url = "http://127.0.0.1:41999/a/" + std::string(token);
    state.data["backend"] = "NeedsLogin";
    state.data["web"]["pending"] = true;
    state.data["web"]["approved"] = false;
    state.data["web"]["polls"] = 0;
    state.data["web"]["url"] = url;
    state.save();
    return {slot.keep(url), 0};
}

#ifndef QUORIX_SIM_WITHOUT_LOGOUT
QUORIX_EXPORT int32_t Logout() {
    auto state = sim::SimState::load();
    if (!state.failMode("Logout").empty())
        return 5;
    state.data["backend"] = "NeedsLogin";
    state.data["login_name"] = "";
    state.data["web"]["pending"] = false;
    state.save();
    return 0;
}
#endif
