/*
 * Builds the two JSON texts the simulated engine answers with, its status and its preferences.
 * statusOptions reduces the stored state to plain options and statusJson turns those into text,
 * while prefsJson reads the state directly. Peers are not stored: peer draws each one from an Rng
 * seeded by the seed and the position, so equal options give equal text. The order and number of
 * draws are therefore part of the output. Documents use ordered_json, which keeps keys in the
 * order they are first assigned.
 */
#include "EngineDocuments.h"

#include "SimState.h"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace sim {

using ojson = nlohmann::ordered_json;

namespace {

// The SplitMix64 step, in unsigned arithmetic that wraps on overflow. Each operation can be
// undone, so different inputs never give the same output.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The state is the last number handed out, so a sequence depends on the starting state alone.
// below takes a remainder, which needs n above zero. chance spends one draw whatever its answer; 0
// is never true and 100 always is.
struct Rng {
    std::uint64_t state;
    std::uint64_t next() { return state = mix(state); }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }
};

std::string hex(Rng& rng, int bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < bytes; ++i) {
        const auto b = rng.below(256);
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

std::string ipv4(std::size_t index) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "100.%zu.%zu.%zu", 64 + (index >> 16) % 64, (index >> 8) & 255,
                  (index & 255) + 1 > 254 ? 254 : (index & 255) + 1);
    return buf;
}

std::string ipv6(std::size_t index) {
    char buf[64];
    // Two 16-bit groups in hex: 70000 is 0x11170 and ends in 1:1170.
    std::snprintf(buf, sizeof buf, "fd7a:115c:a1e0::%zx:%zx", (index >> 16) & 0xffff, index & 0xffff);
    return buf;
}

// The engine writes several forms: the zero time, full nanoseconds, short fractions, offsets.
std::string timestamp(Rng& rng) {
    char buf[64];
    // Drawn in this order before the form is chosen, so the zero time spends them too. Days stop
    // at 28, which exists in each month.
    const unsigned day = 1 + rng.below(28), hour = rng.below(24), minute = rng.below(60),
                   second = rng.below(60);
    switch (rng.below(5)) {
    case 0:
        return "0001-01-01T00:00:00Z";
    case 1:
        std::snprintf(buf, sizeof buf, "2024-10-%02uT%02u:%02u:%02u.%09uZ", day, hour, minute, second,
                      rng.below(1000000000));
        break;
    case 2:
        std::snprintf(buf, sizeof buf, "2025-07-%02uT%02u:%02u:%02u.%uZ", day, hour, minute, second,
                      rng.below(10));
        break;
    case 3:
        std::snprintf(buf, sizeof buf, "2023-05-%02uT%02u:%02u:%02u.%09u-07:00", day, hour, minute, second,
                      rng.below(1000000000));
        break;
    default:
        std::snprintf(buf, sizeof buf, "2026-01-%02uT%02u:%02u:%02uZ", day, hour, minute, second);
        break;
    }
    return buf;
}

// Users of the network, keyed by their numeric ID as the engine keys them.
const std::array<std::uint64_t, 4> userIDs{6215845923112847ULL, 3811492276645128ULL, 7204117392834471ULL,
                                           5104882039410572ULL};

// A host name as people give them: mostly plain, some with blanks, '&', '_' or other scripts.
std::string hostName(Rng& rng, std::size_t index) {
    static const std::array<const char*, 10> names{
        "laptop", "build-server",         "nas",     "phone",  "office-pc",
        "db",     "Ana's MacBook & iPad", "büro-pc", "测试机", "my_host & co"};
    // Below 6 are the plain names, 6 to 9 the other four. Both ways take two draws.
    const unsigned pick = rng.chance(85) ? rng.below(6) : 6 + rng.below(4);
    return std::string(names[pick]) + "-" + std::to_string(index);
}

ojson location(Rng& rng) {
    static const std::array<std::array<const char*, 4>, 4> places{
        {{"Deutschland", "DE", "München", "MUC"},
         {"日本", "JP", "東京", "TYO"},
         {"Brasil", "BR", "São Paulo", "SAO"},
         {"United States", "US", "New York", "NYC"}}};
    const auto& p = places[rng.below(places.size())];
    return ojson{{"Country", p[0]},
                 {"CountryCode", p[1]},
                 {"City", p[2]},
                 {"CityCode", p[3]},
                 {"Priority", rng.below(100)}};
}

// One device. Like a real engine, a peer leaves out the keys whose values are empty.
ojson peer(std::size_t index, std::uint64_t seed, bool selfPeer, const std::string& selfIp4,
           const std::string& selfIp6) {
    static const std::array<const char*, 6> systems{"linux", "macOS", "windows", "iOS", "android", "freebsd"};
    static const std::array<const char*, 5> relays{"fra", "nyc", "sfo", "sin", "syd"};
    // Each device has its own generator, so its content does not depend on how many others exist:
    // going from 12 to 20 peers leaves the first 12 as they were.
    Rng rng{mix(seed * 1000003 + index)};

    // Every other exit-capable device (the 3rd, 23rd, …) is a server that is always on.
    const bool online = selfPeer || rng.chance(60) || index % 20 == 3;
    // Offline devices skip this draw, so their later fields come from a different point in the
    // sequence than they would online.
    const bool direct = online && rng.chance(55);
    const unsigned addressing = selfPeer ? 0 : rng.below(100); // <3 none, <6 empty list, <26 v4 only
    const std::string host = selfPeer ? "this-device" : hostName(rng, index);
    const std::string ip4 = selfPeer ? selfIp4 : ipv4(index + 2);
    const std::string ip6 = selfPeer ? selfIp6 : ipv6(index + 2);

    ojson p;
    // The third peer is 1003CNTRL. This device, at position 0, is 1000CNTRL, the NodeID that
    // prefsJson reports.
    p["ID"] = std::to_string(1000 + index) + "CNTRL";
    p["PublicKey"] = "nodekey:" + hex(rng, 32);
    p["HostName"] = host;
    p["DNSName"] = "host-" + std::to_string(index) + ".corp.quorix.net.";
    p["OS"] = selfPeer ? "linux" : systems[rng.below(systems.size())];
    p["UserID"] = selfPeer ? userIDs[0] : userIDs[rng.below(userIDs.size())];
    if (addressing >= 6)
        p["TailscaleIPs"] = addressing < 26 ? ojson{ip4} : ojson{ip4, ip6};
    else if (addressing >= 3)
        p["TailscaleIPs"] = ojson::array();
    // An optional key spends its draw even when it is left out. Adding, removing or moving a draw
    // changes the generated fields after it.
    if (rng.chance(30))
        p["Tags"] = {"tag:server", "tag:prod"};
    if (rng.chance(10))
        p["PrimaryRoutes"] = {"10.0." + std::to_string(index % 256) + ".0/24"};
    if (online)
        p["Addrs"] = {"203.0.113." + std::to_string(index % 250 + 1) + ":41641", "[2001:db8::1]:41641"};
    if (direct)
        p["CurAddr"] = "203.0.113." + std::to_string(index % 250 + 1) + ":41641";
    p["Relay"] = relays[rng.below(relays.size())];
    if (rng.chance(20))
        p["PeerRelay"] = "";
    // Can exceed 4294967295, so a reader needs 64-bit counters. Offline devices have 0 and spend
    // no draw.
    p["RxBytes"] = online ? rng.next() % 5000000000ULL : 0;
    p["TxBytes"] = online ? rng.next() % 5000000000ULL : 0;
    p["Created"] = timestamp(rng);
    p["LastWrite"] = timestamp(rng);
    p["LastSeen"] = timestamp(rng);
    p["LastHandshake"] = direct ? timestamp(rng) : "0001-01-01T00:00:00Z";
    p["Online"] = online;
    if (rng.chance(10))
        p["KeepAlive"] = true;
    // One device in ten can serve as the exit node (the 3rd, 13th, …). The draw that used to
    // decide it stays, so that the later fields of the other devices stay as they were.
    rng.chance(5);
    // Set here to fix the key's place; statusJson later turns it true for the peer named by
    // exitNodeID.
    p["ExitNode"] = false;
    p["ExitNodeOption"] = !selfPeer && index % 10 == 3;
    p["Active"] = direct;
    if (addressing >= 6) {
        // An IPv6 address needs brackets in a URL, or its colons would run into the port.
        const std::string v4 = "http://" + ip4 + ":45012", v6 = "http://[" + ip6 + "]:45012";
        // Some engines list the IPv6 address first.
        p["PeerAPIURL"] = rng.chance(15) ? ojson{v6, v4} : ojson{v4, v6};
    }
    p["InNetworkMap"] = true;
    p["InMagicSock"] = online;
    p["InEngine"] = online;
    if (rng.chance(50))
        p["Capabilities"] = {"https://quorix.net/cap/file-sharing", "https://quorix.net/cap/ssh"};
    // Keys this client does not read.
    if (rng.chance(30))
        p["sshHostKeys"] = {"ssh-ed25519 AAAAC3Nza" + hex(rng, 8)};
    if (rng.chance(25))
        p["Location"] = location(rng);
    if (rng.chance(10))
        p["KeyExpiry"] = "2027-03-0" + std::to_string(1 + rng.below(9)) + "T08:15:00Z";
    return p;
}

ojson users(const std::string& loginName) {
    ojson out = ojson::object();
    static const std::array<const char*, 4> names{"Demo User", "Ana Müller", "李雷", "tagged-devices"};
    for (std::size_t i = 0; i < userIDs.size(); ++i) {
        const std::string login = i == 0 ? loginName : "user" + std::to_string(i) + "@example.com";
        // get_ref reaches the vector beneath the ordered object and throws unless out already is
        // an object, hence its explicit start. Appending skips the check for an existing key, so
        // the IDs in userIDs must differ.
        out.get_ref<ojson::object_t&>().emplace_back(std::to_string(userIDs[i]),
                                                     ojson{{"ID", userIDs[i]},
                                                           {"LoginName", login},
                                                           {"DisplayName", names[i]},
                                                           {"ProfilePicURL", ""},
                                                           {"Roles", ojson::array()}});
    }
    return out;
}

} // namespace

// The text must depend on the options alone: GetStatus compares them with those its last text was
// built for and reuses that text when they are equal. A new input therefore has to become a field
// of StatusOptions.
std::string statusJson(const StatusOptions& o) {
    ojson doc;
    doc["Version"] = o.version;
    doc["TUN"] = true;
    doc["BackendState"] = o.backend;
    // Stopped (WantRunning false): the engine keeps its network and shows it, without traffic.
    if (o.backend != "Running" && o.backend != "Stopped") {
        // Before a login the engine knows little: a sparse self, no network, no peers.
        doc["AuthURL"] = o.authURL;
        doc["TailscaleIPs"] = ojson::array();
        doc["Self"] = {
            {"ID", ""},
            {"PublicKey", "nodekey:0000000000000000000000000000000000000000000000000000000000000000"},
            {"HostName", "this-device"},
            {"DNSName", ""},
            {"OS", "linux"},
            {"UserID", 0},
            {"TailscaleIPs", ojson::array()},
            {"Online", false}};
        doc["Health"] = {"not logged in"};
        doc["MagicDNSSuffix"] = "";
        // Null here, but an object once logged in, as are the next two, even with no peers: a
        // reader has to handle both forms.
        doc["CurrentTailnet"] = nullptr;
        doc["Peer"] = nullptr;
        doc["User"] = nullptr;
        return doc.dump(2);
    }
    doc["AuthURL"] = "";
    doc["TailscaleIPs"] = {"100.64.0.1", "fd7a:115c:a1e0::1"};
    doc["Self"] = peer(0, o.seed ^ 0x5e1f, true, "100.64.0.1", "fd7a:115c:a1e0::1");
    // peer reports this device as online, so its traffic fields are taken back here. CurAddr is
    // present only for a direct connection; erasing a missing key does nothing. The peers below
    // stay as generated.
    if (o.backend == "Stopped") {
        doc["Self"]["Online"] = false;
        doc["Self"]["RxBytes"] = 0;
        doc["Self"]["TxBytes"] = 0;
        doc["Self"].erase("CurAddr");
    }
    doc["Health"] = o.health;
    doc["MagicDNSSuffix"] = "corp.quorix.net";
    doc["CurrentTailnet"] = {
        {"Name", o.loginName}, {"MagicDNSSuffix", "corp.quorix.net"}, {"MagicDNSEnabled", true}};
    doc["CertDomains"] = {"this-device.corp.quorix.net"};
    // Appended, not inserted: a lookup by key would make a large network quadratic.
    ojson peers = ojson::object();
    auto& members = peers.get_ref<ojson::object_t&>();
    members.reserve(o.peers);
    for (std::size_t i = 0; i < o.peers; ++i) {
        ojson p = peer(i + 1, o.seed, false, {}, {});
        // Replaces the name after the draws are done, so the peer's other fields do not change. A
        // position beyond the number of peers has no effect.
        if (const auto named = o.names.find(i + 1); named != o.names.end())
            p["HostName"] = named->second;
        // An ID that matches no peer leaves all of them unmarked.
        if (!o.exitNodeID.empty() && p["ID"] == o.exitNodeID)
            p["ExitNode"] = true;
        std::string key = p["PublicKey"].get<std::string>();
        members.emplace_back(std::move(key), std::move(p));
    }
    doc["Peer"] = std::move(peers);
    doc["User"] = users(o.loginName);
    doc["ClientVersion"] = {{"RunningLatest", true}};
    // dump throws when a string is not valid UTF-8, which a given host name may not be.
    return doc.dump(2);
}

// Needs the prefs and web sections to exist, because indexing a const JSON object cannot add a
// missing key. SimState::load supplies both from its defaults.
StatusOptions statusOptions(const SimState& state) {
    StatusOptions o;
    o.backend = state.backend();
    // Switching WantRunning off shows a running engine as Stopped; the stored backend stays
    // Running, so switching it on again is enough to bring it back.
    if (o.backend == "Running" && !state.data["prefs"].value("WantRunning", true))
        o.backend = "Stopped";
    o.peers = state.data.value("peers", 0);
    o.seed = state.data.value("seed", 1);
    o.version = state.data.value("version", "1.82.0-sim");
    o.loginName = state.data.value("login_name", "");
    // Held in a local because items() refers to the object it walks, which must outlive the loop.
    const auto names = state.data.value("names", nlohmann::json::object());
    for (const auto& [position, name] : names.items())
        o.names[std::stoul(position)] = name.get<std::string>();
    o.exitNodeID = state.data["prefs"].value("ExitNodeID", "");
    o.health = state.data.value("health", std::vector<std::string>{});
    const auto& web = state.data["web"];
    // The pending flag decides, since Logout clears it but leaves the old url stored.
    if (o.backend == "NeedsLogin" && web.value("pending", false))
        o.authURL = web.value("url", "");
    return o;
}

std::string prefsJson(const SimState& state) {
    const auto& prefs = state.data["prefs"];
    // The fallback stands in for a missing key only; a stored null, false or empty list is
    // returned as stored.
    auto get = [&](const char* key, ojson fallback) {
        auto it = prefs.find(key);
        return it != prefs.end() ? ojson(*it) : fallback;
    };
    // The login name decides, not the backend: LoginByWeb sets NeedsLogin but keeps an earlier
    // name.
    const bool loggedIn = !state.data.value("login_name", "").empty();
    ojson doc;
    doc["ControlURL"] = get("ControlURL", "https://controlplane.quorix.net");
    doc["RouteAll"] = get("RouteAll", false);
    doc["AllowSingleHosts"] = true;
    doc["ExitNodeID"] = get("ExitNodeID", "");
    doc["ExitNodeIP"] = get("ExitNodeIP", "");
    doc["InternalExitNodePrior"] = "";
    doc["ExitNodeAllowLANAccess"] = get("ExitNodeAllowLANAccess", false);
    doc["CorpDNS"] = get("CorpDNS", true);
    doc["RunSSH"] = false;
    doc["RunWebClient"] = false;
    doc["WantRunning"] = get("WantRunning", true);
    doc["LoggedOut"] = !loggedIn;
    doc["ShieldsUp"] = false;
    doc["AdvertiseTags"] = get("AdvertiseTags", ojson{"tag:ci", "tag:prod"});
    doc["Hostname"] = get("Hostname", "");
    doc["NotepadURLs"] = false;
    doc["ForceDaemon"] = false;
    doc["Egg"] = false;
    doc["AdvertiseRoutes"] = get("AdvertiseRoutes", ojson{"10.20.0.0/16", "fd00:1::/64"});
    doc["AdvertiseServices"] = ojson::array();
    doc["NoSNAT"] = false;
    doc["NoStatefulFiltering"] = true;
    doc["NetfilterMode"] = 2;
    doc["OperatorUser"] = "";
    doc["AutoUpdate"] = {{"Check", true}, {"Apply", nullptr}};
    doc["AppConnector"] = {{"Advertise", false}};
    doc["PostureChecking"] = false;
    doc["NetfilterKind"] = "";
    doc["DriveShares"] = {{{"Name", "Dokumente für alle"}, {"Path", "/srv/share"}, {"As", "demo"}}};
    doc["RelayServerPort"] = nullptr;
    doc["AllowedSuggestedExitNodes"] = nullptr;
    if (loggedIn) {
        // The profile's ID and the NodeID repeat the UserID and ID of Self in the status, so both
        // documents describe the same user and device.
        doc["Config"] = {
            {"PrivateMachineKey", "privkey:" + std::string(64, '1')},
            {"PrivateNodeKey", "privkey:" + std::string(64, '2')},
            {"OldPrivateNodeKey", "privkey:" + std::string(64, '0')},
            {"Provider", ""},
            {"LoginName", state.data.value("login_name", "")},
            {"UserProfile",
             {{"ID", userIDs[0]},
              {"LoginName", state.data.value("login_name", "")},
              {"DisplayName", "Demo User"},
              {"ProfilePicURL", ""},
              {"Roles", ojson::array()}}},
            {"NetworkLockKey", "nlpriv:" + std::string(64, '3')},
            {"NodeID", "1000CNTRL"},
            {"DisallowedTKAStateIDs", nullptr},
            {"AttestationKey", {{"Private", "attestkey:" + std::string(64, '4')}}},
            {"LastLogin", "2026-12-01T09:14:27.482913004Z"},
        };
    } else {
        doc["Config"] = nullptr;
    }
    return doc.dump(1, '\t');
}

} // namespace sim
