#pragma once

#include "JsonValue.h"
#include "Timestamp.h"

#include <cstdint>
#include <optional>
#include <string>

// One device as the engine sees it: this device ("Self") or another one (an entry of "Peer").
// Fields in the engine's key order; every field is optional.
struct PeerStatus {
    std::optional<std::string> id;          // "ID"
    std::optional<std::string> publicKey;   // "PublicKey"
    std::optional<std::string> hostName;    // "HostName"
    std::optional<std::string> dnsName;     // "DNSName"
    std::optional<std::string> os;          // "OS"
    std::optional<int64_t> userID;          // "UserID"
    std::optional<TextList> tailscaleIPs;   // "TailscaleIPs"
    std::optional<TextList> tags;           // "Tags"
    std::optional<TextList> primaryRoutes;  // "PrimaryRoutes"
    std::optional<TextList> addrs;          // "Addrs"
    std::optional<std::string> curAddr;     // "CurAddr"
    std::optional<std::string> relay;       // "Relay"
    std::optional<int64_t> rxBytes;         // "RxBytes"
    std::optional<int64_t> txBytes;         // "TxBytes"
    std::optional<Timestamp> created;       // "Created"
    std::optional<Timestamp> lastWrite;     // "LastWrite"
    std::optional<Timestamp> lastSeen;      // "LastSeen"
    std::optional<Timestamp> lastHandshake; // "LastHandshake"
    std::optional<bool> online;             // "Online"
    std::optional<bool> keepAlive;          // "KeepAlive"
    std::optional<bool> exitNode;           // "ExitNode"
    std::optional<bool> exitNodeOption;     // "ExitNodeOption"
    std::optional<bool> active;             // "Active"
    std::optional<TextList> peerAPIURL;     // "PeerAPIURL"
    std::optional<bool> inNetworkMap;       // "InNetworkMap"
    std::optional<bool> inMagicSock;        // "InMagicSock"
    std::optional<bool> inEngine;           // "InEngine"
    std::optional<TextList> capabilities;   // "Capabilities"

    bool operator==(const PeerStatus&) const = default;
};
