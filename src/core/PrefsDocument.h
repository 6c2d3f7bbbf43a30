#pragma once
// The engine's preferences (the text of GetPrefs) with the persisted login. The client changes
// CorpDNS and RouteAll and hands the whole document back with StartPrefs. Keys of the engine's
// document that are not named here are carried as read and written back after the named ones,
// so that settings of newer engines survive a switch made in the client.

#include "JsonValue.h"
#include "RawJson.h"
#include "SecretText.h"
#include "UserProfile.h"

#include <optional>
#include <string>
#include <string_view>

struct PersistInfo {
    std::optional<SecretText> privateMachineKey; // "PrivateMachineKey"
    std::optional<SecretText> privateNodeKey;    // "PrivateNodeKey"
    std::optional<SecretText> oldPrivateNodeKey; // "OldPrivateNodeKey"
    std::optional<std::string> provider;         // "Provider"
    std::optional<std::string> loginName;        // "LoginName"
    std::optional<UserProfile> userProfile;      // "UserProfile"
    std::optional<SecretText> networkLockKey;    // "NetworkLockKey"
    std::optional<std::string> nodeID;           // "NodeID"
    UnnamedKeys unnamed;                         // may hold keys too: never shown or logged
};

struct PrefsDocument {
    std::optional<std::string> controlURL;      // "ControlURL"
    std::optional<bool> routeAll;               // "RouteAll"
    std::optional<bool> allowSingleHosts;       // "AllowSingleHosts"
    std::optional<std::string> exitNodeID;      // "ExitNodeID"
    std::optional<std::string> exitNodeIP;      // "ExitNodeIP"
    std::optional<bool> exitNodeAllowLANAccess; // "ExitNodeAllowLANAccess"
    std::optional<bool> corpDNS;                // "CorpDNS"
    std::optional<bool> runSSH;                 // "RunSSH"
    std::optional<bool> wantRunning;            // "WantRunning"
    std::optional<bool> loggedOut;              // "LoggedOut"
    std::optional<bool> shieldsUp;              // "ShieldsUp"
    std::optional<RawJson> advertiseTags;       // "AdvertiseTags", kept as read
    std::optional<std::string> hostname;        // "Hostname"
    std::optional<bool> notepadURLs;            // "NotepadURLs"
    std::optional<bool> forceDaemon;            // "ForceDaemon"
    std::optional<RawJson> advertiseRoutes;     // "AdvertiseRoutes", kept as read
    std::optional<bool> noSNAT;                 // "NoSNAT"
    std::optional<int64_t> netfilterMode;       // "NetfilterMode"
    std::optional<PersistInfo> config;          // "Config"
    UnnamedKeys unnamed;

    // Logged out when the persisted login or its login name is absent.
    bool loggedIn() const { return config && config->loginName; }
};

PrefsDocument readPrefsDocument(std::string_view json);
// The text handed to StartPrefs: in each record the named keys in table order (absent ones as
// null), then the unnamed keys as they were read.
std::string writePrefsDocument(const PrefsDocument& prefs);
