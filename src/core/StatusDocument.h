#pragma once
// The engine's status document (the text of GetStatus): this device, the network and the other
// devices. Records compare and hash by value, so storing an equal document changes nothing.

#include "JsonValue.h"
#include "PeerMap.h"
#include "PeerStatus.h"
#include "UserProfile.h"

#include <optional>
#include <string>
#include <string_view>

struct TailnetInfo {
    std::optional<std::string> name;           // "Name"
    std::optional<std::string> magicDNSSuffix; // "MagicDNSSuffix"
    std::optional<bool> magicDNSEnabled;       // "MagicDNSEnabled"

    bool operator==(const TailnetInfo&) const = default;
};

// The "User" object; only its entry under "1" is read.
struct UserMap {
    std::optional<UserProfile> profile; // "1"

    bool operator==(const UserMap&) const = default;
};

struct StatusDocument {
    std::optional<std::string> version;        // "Version"
    std::optional<bool> tun;                   // "TUN"
    std::optional<std::string> backendState;   // "BackendState"
    std::optional<std::string> authURL;        // "AuthURL"
    std::optional<TextList> tailscaleIPs;      // "TailscaleIPs"
    std::optional<PeerStatus> self;            // "Self"
    std::optional<TextList> health;            // "Health"
    std::optional<std::string> magicDNSSuffix; // "MagicDNSSuffix"
    std::optional<TailnetInfo> currentTailnet; // "CurrentTailnet"
    std::optional<JsonValue> certDomains;      // "CertDomains", kept as read
    std::optional<PeerMap> peer;               // "Peer"
    std::optional<UserMap> user;               // "User"

    bool operator==(const StatusDocument&) const = default;
    // The device runs: BackendState is exactly "Running".
    bool running() const { return backendState && *backendState == "Running"; }
};

// Reads a status document; throws DocumentError (naming the key path) when the text is not a
// JSON object or a value has the wrong type. Nothing is returned on failure.
StatusDocument readStatusDocument(std::string_view json);

// Every key of each record in the engine's order; absent fields as null.
JsonValue toJson(const StatusDocument& doc);
JsonValue toJson(const PeerStatus& peer);

std::size_t hashValue(const StatusDocument& doc);
std::size_t hashValue(const PeerStatus& peer);
std::size_t hashValue(const UserProfile& user);
std::size_t hashValue(const TailnetInfo& tailnet);
std::size_t hashValue(const UserMap& users);

template <> struct std::hash<StatusDocument> {
    std::size_t operator()(const StatusDocument& d) const { return hashValue(d); }
};
template <> struct std::hash<PeerStatus> {
    std::size_t operator()(const PeerStatus& p) const { return hashValue(p); }
};
