/*
 * Ties each record's JSON keys to its members, in one table per record kind that RecordCodec.h
 * walks to read, write and hash. A key's place matters: reading tries the entry after the last
 * match first, writing follows the table, and the hash folds the fields in that order. A key
 * outside the table is dropped, or kept as text where the record has an `unnamed` member and its
 * raw text was passed along.
 */
#pragma once
// The engine's keys of each record, in the order the engine writes them.

#include "PeerMapCodec.h"
#include "RecordCodec.h"
#include "core/PrefsDocument.h"
#include "core/StatusDocument.h"

#include <array>

namespace codec {

// The persisted login holds device keys: it is carried, never hashed or compared.
template <> struct Codec<PersistInfo> {
    // Passes the raw text on, since unnamed keys can be kept only from it. With no hash function
    // in this codec, field() leaves the hash pointer of a PersistInfo member null, so hashRecord
    // must not be called on a record that holds one.
    static PersistInfo readRaw(element e, std::string_view raw, const Path& p) {
        return readRecord<PersistInfo>(e, p, raw);
    }
    static JsonValue write(const PersistInfo& v) { return writeRecord(v); }
    // writeValueText prefers this to dumping the result of write, which covers the table's fields
    // alone; the text form also puts back unnamed keys as they were read.
    static void writeText(const PersistInfo& v, std::string& out) { writeRecordText(v, out); }
};

// `unnamed` has no entry here: readRecordInto fills it with the keys this table lacks, and
// writeRecordText appends them after "Roles".
template <> struct Fields<UserProfile> {
    // The array size must match the entries. One too large still compiles and leaves a Field with
    // null function pointers, which reading skips but writing would call.
    static constexpr std::array<Field<UserProfile>, 5> table{
        field<&UserProfile::id>("ID"),
        field<&UserProfile::loginName>("LoginName"),
        field<&UserProfile::displayName>("DisplayName"),
        field<&UserProfile::profilePicURL>("ProfilePicURL"),
        field<&UserProfile::roles>("Roles"),
    };
};

// A key that is null or missing leaves its member empty, and both are written as null.
template <> struct Fields<TailnetInfo> {
    static constexpr std::array<Field<TailnetInfo>, 3> table{
        field<&TailnetInfo::name>("Name"),
        field<&TailnetInfo::magicDNSSuffix>("MagicDNSSuffix"),
        field<&TailnetInfo::magicDNSEnabled>("MagicDNSEnabled"),
    };
};

// Codec<PeerMap> hashes each device through hashRecord, which calls every field's hash without a
// null check, so a member added here needs a codec with a hash.
template <> struct Fields<PeerStatus> {
    // Should "Tags" be missing, "PrimaryRoutes" fails the guess at index 7, the scan finds it at
    // 8, and "Addrs" is then guessed right at 9. A table may hold at most 64 fields, one bit each
    // in the mask of seen keys.
    static constexpr std::array<Field<PeerStatus>, 28> table{
        field<&PeerStatus::id>("ID"),
        field<&PeerStatus::publicKey>("PublicKey"),
        field<&PeerStatus::hostName>("HostName"),
        field<&PeerStatus::dnsName>("DNSName"),
        field<&PeerStatus::os>("OS"),
        field<&PeerStatus::userID>("UserID"),
        field<&PeerStatus::tailscaleIPs>("TailscaleIPs"),
        field<&PeerStatus::tags>("Tags"),
        field<&PeerStatus::primaryRoutes>("PrimaryRoutes"),
        field<&PeerStatus::addrs>("Addrs"),
        field<&PeerStatus::curAddr>("CurAddr"),
        field<&PeerStatus::relay>("Relay"),
        field<&PeerStatus::rxBytes>("RxBytes"),
        field<&PeerStatus::txBytes>("TxBytes"),
        field<&PeerStatus::created>("Created"),
        field<&PeerStatus::lastWrite>("LastWrite"),
        field<&PeerStatus::lastSeen>("LastSeen"),
        field<&PeerStatus::lastHandshake>("LastHandshake"),
        field<&PeerStatus::online>("Online"),
        field<&PeerStatus::keepAlive>("KeepAlive"),
        field<&PeerStatus::exitNode>("ExitNode"),
        field<&PeerStatus::exitNodeOption>("ExitNodeOption"),
        field<&PeerStatus::active>("Active"),
        field<&PeerStatus::peerAPIURL>("PeerAPIURL"),
        field<&PeerStatus::inNetworkMap>("InNetworkMap"),
        field<&PeerStatus::inMagicSock>("InMagicSock"),
        field<&PeerStatus::inEngine>("InEngine"),
        field<&PeerStatus::capabilities>("Capabilities"),
    };
};

// The single entry is the object key "1", not a position; entries under other keys count as
// unnamed.
template <> struct Fields<UserMap> {
    static constexpr std::array<Field<UserMap>, 1> table{field<&UserMap::profile>("1")};
};

// Reordering entries does not break reading, as the scan finds a key anywhere, but it changes the
// written order and the hash.
template <> struct Fields<StatusDocument> {
    static constexpr std::array<Field<StatusDocument>, 12> table{
        field<&StatusDocument::version>("Version"),
        field<&StatusDocument::tun>("TUN"),
        field<&StatusDocument::backendState>("BackendState"),
        field<&StatusDocument::authURL>("AuthURL"),
        field<&StatusDocument::tailscaleIPs>("TailscaleIPs"),
        field<&StatusDocument::self>("Self"),
        field<&StatusDocument::health>("Health"),
        field<&StatusDocument::magicDNSSuffix>("MagicDNSSuffix"),
        field<&StatusDocument::currentTailnet>("CurrentTailnet"),
        field<&StatusDocument::certDomains>("CertDomains"),
        field<&StatusDocument::peer>("Peer"),
        field<&StatusDocument::user>("User"),
    };
};

// These keys are written even when their members are empty, then as null.
template <> struct Fields<PersistInfo> {
    static constexpr std::array<Field<PersistInfo>, 8> table{
        field<&PersistInfo::privateMachineKey>("PrivateMachineKey"),
        field<&PersistInfo::privateNodeKey>("PrivateNodeKey"),
        field<&PersistInfo::oldPrivateNodeKey>("OldPrivateNodeKey"),
        field<&PersistInfo::provider>("Provider"),
        field<&PersistInfo::loginName>("LoginName"),
        field<&PersistInfo::userProfile>("UserProfile"),
        field<&PersistInfo::networkLockKey>("NetworkLockKey"),
        field<&PersistInfo::nodeID>("NodeID"),
    };
};

// Naming a further key here moves it out of the unnamed ones on the next read, so it is still
// written once, now at its place in the table.
template <> struct Fields<PrefsDocument> {
    static constexpr std::array<Field<PrefsDocument>, 19> table{
        field<&PrefsDocument::controlURL>("ControlURL"),
        field<&PrefsDocument::routeAll>("RouteAll"),
        field<&PrefsDocument::allowSingleHosts>("AllowSingleHosts"),
        field<&PrefsDocument::exitNodeID>("ExitNodeID"),
        field<&PrefsDocument::exitNodeIP>("ExitNodeIP"),
        field<&PrefsDocument::exitNodeAllowLANAccess>("ExitNodeAllowLANAccess"),
        field<&PrefsDocument::corpDNS>("CorpDNS"),
        field<&PrefsDocument::runSSH>("RunSSH"),
        field<&PrefsDocument::wantRunning>("WantRunning"),
        field<&PrefsDocument::loggedOut>("LoggedOut"),
        field<&PrefsDocument::shieldsUp>("ShieldsUp"),
        field<&PrefsDocument::advertiseTags>("AdvertiseTags"),
        field<&PrefsDocument::hostname>("Hostname"),
        field<&PrefsDocument::notepadURLs>("NotepadURLs"),
        field<&PrefsDocument::forceDaemon>("ForceDaemon"),
        field<&PrefsDocument::advertiseRoutes>("AdvertiseRoutes"),
        field<&PrefsDocument::noSNAT>("NoSNAT"),
        field<&PrefsDocument::netfilterMode>("NetfilterMode"),
        field<&PrefsDocument::config>("Config"),
    };
};

} // namespace codec
