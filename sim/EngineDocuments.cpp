#include "EngineDocuments.h"

#include "SimState.h"

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace sim {

using ojson = nlohmann::ordered_json;

namespace {

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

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
    std::snprintf(buf, sizeof buf, "fd7a:115c:a1e0::%zx:%zx", (index >> 16) & 0xffff, index & 0xffff);
    return buf;
}

// The engine writes several forms: the zero time, full nanoseconds, short fractions, offsets.
std::string timestamp(Rng& rng) {
    char buf[64];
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

ojson peer(std::size_t index, std::uint64_t seed, bool selfPeer, const std::string& selfIp4,
           const std::string& selfIp6) {
    static const std::array<const char*, 6> systems{"linux", "macOS", "windows", "iOS", "android", "freebsd"};
    static const std::array<const char*, 5> relays{"fra", "nyc", "sfo", "sin", "syd"};
    static const std::array<const char*, 6> names{"laptop", "build-server", "nas",
                                                  "phone",  "office-pc",    "db"};
    Rng rng{mix(seed * 1000003 + index)};

    const bool online = selfPeer || rng.chance(60);
    const bool direct = online && rng.chance(55);
    const bool hasAddresses = selfPeer || !rng.chance(4);
    const std::string host =
        selfPeer ? "this-device" : std::string(names[rng.below(names.size())]) + "-" + std::to_string(index);
    const std::string ip4 = selfPeer ? selfIp4 : ipv4(index + 2);
    const std::string ip6 = selfPeer ? selfIp6 : ipv6(index + 2);

    ojson p;
    p["ID"] = std::to_string(1000 + index) + "CNTRL";
    p["PublicKey"] = "nodekey:" + hex(rng, 32);
    p["HostName"] = host;
    p["DNSName"] = host + ".corp.quorix.net.";
    p["OS"] = selfPeer ? "linux" : systems[rng.below(systems.size())];
    p["UserID"] = 100 + rng.below(20);
    if (!hasAddresses)
        p["TailscaleIPs"] = nullptr;
    else if (rng.chance(20))
        p["TailscaleIPs"] = {ip4};
    else
        p["TailscaleIPs"] = {ip4, ip6};
    p["Tags"] = rng.chance(30) ? ojson{"tag:server", "tag:prod"} : ojson(nullptr);
    p["PrimaryRoutes"] =
        rng.chance(10) ? ojson{"10.0." + std::to_string(index % 256) + ".0/24"} : ojson(nullptr);
    p["Addrs"] = online
                     ? ojson{"203.0.113." + std::to_string(index % 250 + 1) + ":41641", "[2001:db8::1]:41641"}
                     : ojson(nullptr);
    p["CurAddr"] = direct ? "203.0.113." + std::to_string(index % 250 + 1) + ":41641" : "";
    p["Relay"] = relays[rng.below(relays.size())];
    p["RxBytes"] = online ? rng.next() % 5000000000ULL : 0;
    p["TxBytes"] = online ? rng.next() % 5000000000ULL : 0;
    p["Created"] = timestamp(rng);
    p["LastWrite"] = timestamp(rng);
    p["LastSeen"] = timestamp(rng);
    p["LastHandshake"] = direct ? timestamp(rng) : "0001-01-01T00:00:00Z";
    p["Online"] = online;
    p["KeepAlive"] = rng.chance(10);
    p["ExitNode"] = false;
    p["ExitNodeOption"] = rng.chance(5);
    p["Active"] = direct;
    if (hasAddresses)
        p["PeerAPIURL"] = {"http://" + ip4 + ":45012", "http://[" + ip6 + "]:45012"};
    else
        p["PeerAPIURL"] = nullptr;
    p["InNetworkMap"] = true;
    p["InMagicSock"] = online;
    p["InEngine"] = online;
    p["Capabilities"] = rng.chance(50)
                            ? ojson{"https://quorix.net/cap/file-sharing", "https://quorix.net/cap/ssh"}
                            : ojson(nullptr);
    // Keys this client does not read.
    p["sshHostKeys"] = rng.chance(30) ? ojson{"ssh-ed25519 AAAAC3Nza" + hex(rng, 8)} : ojson(nullptr);
    p["Location"] = nullptr;
    return p;
}

} // namespace

std::string statusJson(const StatusOptions& o) {
    const bool running = o.backend == "Running";
    ojson doc;
    doc["Version"] = o.version;
    doc["TUN"] = true;
    doc["BackendState"] = o.backend;
    doc["AuthURL"] = o.authURL;
    doc["TailscaleIPs"] = running ? ojson{"100.64.0.1", "fd7a:115c:a1e0::1"} : ojson(nullptr);
    ojson self = peer(0, o.seed ^ 0x5e1f, true, "100.64.0.1", "fd7a:115c:a1e0::1");
    if (!running) {
        self["TailscaleIPs"] = nullptr;
        self["Online"] = false;
    }
    doc["Self"] = self;
    doc["Health"] = running ? ojson(nullptr) : ojson{"not logged in"};
    doc["MagicDNSSuffix"] = "corp.quorix.net";
    doc["CurrentTailnet"] =
        running
            ? ojson{{"Name", o.loginName}, {"MagicDNSSuffix", "corp.quorix.net"}, {"MagicDNSEnabled", true}}
            : ojson(nullptr);
    doc["CertDomains"] = running ? ojson{"this-device.corp.quorix.net"} : ojson(nullptr);
    doc["Peer"] = nullptr; // written by hand below: a large ordered object is built in one pass
    doc["User"] = running ? ojson{{"1",
                                   {{"ID", 1},
                                    {"LoginName", o.loginName},
                                    {"DisplayName", "Demo User"},
                                    {"ProfilePicURL", ""},
                                    {"Roles", ojson::array()}}},
                                  {"7", {{"ID", 7}, {"LoginName", "tagged-devices"}}}}
                          : ojson(nullptr);
    doc["ClientVersion"] = nullptr;
    doc["HaveNodeKey"] = running;

    std::string peers = "null";
    if (running) {
        peers = "{";
        for (std::size_t i = 0; i < o.peers; ++i) {
            const ojson p = peer(i + 1, o.seed, false, {}, {});
            if (i)
                peers += ',';
            peers += ojson(p["PublicKey"]).dump();
            peers += ':';
            peers += p.dump();
        }
        peers += '}';
    }
    std::string text = doc.dump();
    const std::string marker = "\"Peer\":null";
    text.replace(text.find(marker), marker.size(), "\"Peer\":" + peers);
    return text;
}

StatusOptions statusOptions(const SimState& state) {
    StatusOptions o;
    o.backend = state.backend();
    o.peers = state.data.value("peers", 0);
    o.seed = state.data.value("seed", 1);
    o.version = state.data.value("version", "1.82.0-sim");
    o.loginName = state.data.value("login_name", "");
    const auto& web = state.data["web"];
    if (o.backend == "NeedsLogin" && web.value("pending", false))
        o.authURL = web.value("url", "");
    return o;
}

std::string prefsJson(const SimState& state) {
    const auto& prefs = state.data["prefs"];
    auto get = [&](const char* key, ojson fallback) {
        auto it = prefs.find(key);
        return it != prefs.end() ? ojson(*it) : fallback;
    };
    const bool loggedIn = !state.data.value("login_name", "").empty();
    ojson doc;
    doc["ControlURL"] = get("ControlURL", "https://controlplane.quorix.net");
    doc["RouteAll"] = get("RouteAll", false);
    doc["AllowSingleHosts"] = true;
    doc["ExitNodeID"] = "";
    doc["ExitNodeIP"] = "";
    doc["InternalExitNodePrior"] = "";
    doc["ExitNodeAllowLANAccess"] = false;
    doc["CorpDNS"] = get("CorpDNS", true);
    doc["RunSSH"] = false;
    doc["RunWebClient"] = false;
    doc["WantRunning"] = get("WantRunning", true);
    doc["LoggedOut"] = !loggedIn;
    doc["ShieldsUp"] = false;
    doc["AdvertiseTags"] = get("AdvertiseTags", nullptr);
    doc["Hostname"] = get("Hostname", "");
    doc["NotepadURLs"] = false;
    doc["ForceDaemon"] = false;
    doc["Egg"] = false;
    doc["AdvertiseRoutes"] = get("AdvertiseRoutes", nullptr);
    doc["NoSNAT"] = false;
    doc["NoStatefulFiltering"] = true;
    doc["NetfilterMode"] = 2;
    doc["AutoUpdate"] = {{"Check", true}, {"Apply", nullptr}};
    doc["AppConnector"] = {{"Advertise", false}};
    doc["PostureChecking"] = false;
    if (loggedIn) {
        doc["Config"] = {
            {"PrivateMachineKey", "privkey:" + std::string(64, '1')},
            {"PrivateNodeKey", "privkey:" + std::string(64, '2')},
            {"OldPrivateNodeKey", "privkey:" + std::string(64, '0')},
            {"Provider", ""},
            {"LoginName", state.data.value("login_name", "")},
            {"UserProfile",
             {{"ID", 1},
              {"LoginName", state.data.value("login_name", "")},
              {"DisplayName", "Demo User"},
              {"ProfilePicURL", ""},
              {"Roles", ojson::array()}}},
            {"NetworkLockKey", "nlpriv:" + std::string(64, '3')},
            {"NodeID", "1000CNTRL"},
            {"DisallowedTKAStateIDs", nullptr},
        };
    } else {
        doc["Config"] = nullptr;
    }
    return doc.dump();
}

} // namespace sim
