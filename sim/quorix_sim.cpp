// quorix-sim: inspects and sets the state of the simulated engine.

#include "EngineDocuments.h"
#include "SimState.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

namespace {

const char* usage = R"(usage: quorix-sim COMMAND [ARGS]

  dir                         print the state directory (QUORIX_SIM_DIR, else a per-user default)
  show                        print the stored state
  status | prefs              print the status or preferences document as the library returns it
  reset                       forget everything: logged out, 12 peers, no failures
  state NeedsLogin|Running|Stopped
  login [NAME]                log in directly as NAME (default demo@example.com)
  peers N [SEED]              generate N peers (deterministic for a seed)
  name N TEXT                 the N-th peer (from 1) is named TEXT, whatever it holds
  approve                     complete a pending web login
  approve-after N             complete web logins after N status polls (0: only on approve)
  health [TEXT...]            the engine's warnings while it runs (none: no warning)
  fail EXPORT MODE            make EXPORT fail; MODE is code, malformed, badutf8 or null
  fail clear                  stop all failures
  version TEXT                set the core version that GetVersion answers

Authorization keys are accepted when they read "qrx-auth-" followed by at least eight
characters from [A-Za-z0-9_-]; others are rejected with a non-zero code.
)";

// Returns the exit code for misuse, so that callers can return its result directly, and leaves
// standard output to the documents.
int fail(const std::string& message) {
    std::cerr << "quorix-sim: " << message << "\n";
    return 2;
}

long number(const std::string& text) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // strtol also ends at the terminator for empty text, so that case is tested apart. "12x" stops
    // at the x and is refused.
    if (text.empty() || *end != '\0' || n < 0)
        throw std::invalid_argument("not a non-negative number: " + text);
    return n;
}

} // namespace

// The handler covers the whole body, so an exception from number or the JSON library ends in a
// message and exit code 2.
int main(int argc, char** argv) try {
    if (argc < 2) {
        std::cerr << usage;
        return 2;
    }
    const std::string cmd = argv[1];
    // A missing argument becomes empty text, which number refuses.
    const std::string a1 = argc > 2 ? argv[2] : "";
    const std::string a2 = argc > 3 ? argv[3] : "";
    // Commands change this copy and save last, so one that is refused on the way leaves the file
    // as it was.
    auto state = sim::SimState::load();

    if (cmd == "dir") {
        std::cout << sim::stateDir() << "\n";
    } else if (cmd == "show") {
        std::cout << state.data.dump(2) << "\n";
    } else if (cmd == "status") {
        // Unlike GetStatus, this neither counts as a poll of a pending login nor applies a
        // requested failure.
        std::cout << sim::statusJson(sim::statusOptions(state)) << "\n";
    } else if (cmd == "prefs") {
        std::cout << sim::prefsJson(state) << "\n";
    } else if (cmd == "reset") {
        // Removed before loading, because load would merge the old file into the defaults and keep
        // what it held.
        std::remove((sim::stateDir() + "/state.json").c_str());
        sim::SimState::load().save();
    } else if (cmd == "state") {
        if (a1 != "NeedsLogin" && a1 != "Running" && a1 != "Stopped")
            return fail("state must be NeedsLogin, Running or Stopped");
        state.data["backend"] = a1;
        // A running engine needs a login name, or prefsJson would report it as logged out. An
        // existing name is kept.
        if (a1 == "Running" && state.data.value("login_name", "").empty())
            state.data["login_name"] = "demo@example.com";
        state.save();
    } else if (cmd == "login") {
        state.data["backend"] = "Running";
        state.data["login_name"] = a1.empty() ? "demo@example.com" : a1;
        state.save();
    } else if (cmd == "peers") {
        state.data["peers"] = number(a1);
        // Without SEED the stored one stays, so the peers that remain keep their content.
        if (!a2.empty())
            state.data["seed"] = number(a2);
        state.save();
    } else if (cmd == "name") {
        if (number(a1) < 1)
            return fail("name N TEXT: N counts peers from 1");
        // Goes through number so that "007" and "7" store one key, in the form that statusOptions
        // reads back.
        state.data["names"][std::to_string(number(a1))] = a2;
        state.save();
    } else if (cmd == "health") {
        // Takes what follows the command word; with nothing there the range is empty and the
        // warnings are cleared.
        state.data["health"] = std::vector<std::string>(argv + 2, argv + argc);
        state.save();
    } else if (cmd == "approve") {
        if (!state.data["web"].value("pending", false))
            return fail("no web login is pending");
        // Marks the login only; the next GetStatus that finds it pending completes it.
        state.data["web"]["approved"] = true;
        state.save();
    } else if (cmd == "approve-after") {
        // With 3, the third GetStatus after LoginByWeb completes the login. goRunning carries the
        // number over to later logins.
        state.data["web"]["approve_after_polls"] = number(a1);
        state.save();
    } else if (cmd == "fail") {
        static const std::set<std::string> exports{"GetVersion", "GetStatus",      "GetPrefs", "StartPrefs",
                                                   "LoginByWeb", "LoginByAuthKey", "Logout"};
        static const std::set<std::string> modes{"code", "malformed", "badutf8", "null"};
        if (a1 == "clear") {
            state.data["fail"] = nlohmann::json::object();
        } else {
            // Checked here because injectFailure treats a mode it does not know as "code".
            if (!exports.count(a1) || !modes.count(a2))
                return fail("fail EXPORT MODE: unknown export or mode");
            state.data["fail"][a1] = a2;
        }
        state.save();
    } else if (cmd == "version") {
        state.data["version"] = a1;
        state.save();
    } else {
        std::cerr << usage;
        return 2;
    }
    return 0;
} catch (const std::exception& e) {
    return fail(e.what());
}
