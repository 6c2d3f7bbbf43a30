#pragma once

#include "JsonValue.h"
#include "RawJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A user of the network; read from the status document's "User" entry and from the persisted
// login of the preferences. Every field is optional: absent when missing or null.
struct UserProfile {
    std::optional<int64_t> id;                // "ID"
    std::optional<std::string> loginName;     // "LoginName"
    std::optional<std::string> displayName;   // "DisplayName"
    std::optional<std::string> profilePicURL; // "ProfilePicURL"
    std::optional<JsonListAsRead> roles;      // "Roles"
    // Only where the profile goes back to the engine (the persisted login); empty in a status.
    UnnamedKeys unnamed;

    bool operator==(const UserProfile&) const = default;
};
