#pragma once
// How another device of the network reads, the same in the menu and in the devices view: its
// name, address, connection kind and the menu entry's label.

#include "core/PeerStatus.h"

#include "core/PeerMap.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace DeviceText {

bool isOnline(const PeerStatus& peer);
// The device can serve as the exit node.
bool canServeAsExitNode(const PeerStatus& peer);
// `text` on one line: line and paragraph separators and other control characters become
// spaces, and the controls of the text's direction (embeddings, overrides, isolates, marks) are
// dropped. Every engine text an entry shows goes through it, so that a name cannot break an
// entry in two, or turn the text after it around, and pose as another.
QString oneLine(QString text);
// Text that holds right-to-left characters, isolated from what follows it (Arabic or Hebrew
// letters would otherwise draw an address after them to their left); other text as it is.
QString isolated(const QString& text);
// The address an entry shows and copies: the device's first address, else the host of its first
// peer API URL; empty when it has neither.
QString address(const PeerStatus& peer);
// Its host name; without one (absent or empty), the first label of its DNS name, else its
// address. Other members of the network choose these names: shown as plain text, on one line,
// isolated.
QString name(const PeerStatus& peer);
// 离线, 直连, 空闲 or 中继.
QString kind(const PeerStatus& peer);
// The engine's text as an entry shows it (on one line, isolated), or null when absent (a device's OS).
QString engineText(const std::optional<std::string>& text);
// "name [address] (OS) [kind]".
QString label(const PeerStatus& peer, const QString& address);
// The DNS name without its trailing dot, on one line; empty when it has none.
QString dnsName(const PeerStatus& peer);
// The positions in `peers` of the devices `include` takes, as every list of devices shows them:
// online ones first, then by name in the user's collation (numbers by value: web-2 before
// web-10); ties keep the engine's order.
std::vector<int> ordered(const PeerMap& peers, const std::function<bool(const PeerStatus&)>& include);

} // namespace DeviceText
