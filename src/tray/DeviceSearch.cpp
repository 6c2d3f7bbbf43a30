#include "DeviceSearch.h"

#include "DeviceText.h"

#include <algorithm>

namespace DeviceSearch {

namespace {
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
bool containsFolded(std::string_view text, std::string_view folded) {
    return std::search(text.begin(), text.end(), folded.begin(), folded.end(),
                       [](char a, char b) { return lower(a) == b; }) != text.end();
}
} // namespace

bool matches(const QString& word, const PeerStatus& peer, const QString& address) {
    if (address.startsWith(word, Qt::CaseInsensitive))
        return true;
    if (DeviceText::name(peer).contains(word, Qt::CaseInsensitive))
        return true;
    return peer.os && QString::fromStdString(*peer.os).contains(word, Qt::CaseInsensitive);
}

bool matchesAscii(std::string_view folded, const PeerStatus& peer) {
    const bool named = peer.hostName && !peer.hostName->empty();
    if ((named && containsFolded(*peer.hostName, folded)) || (peer.os && containsFolded(*peer.os, folded)))
        return true;
    // A name made from the DNS name or the address: rare enough to be made as text.
    if (!named && containsFolded(DeviceText::name(peer).toStdString(), folded))
        return true;
    if (peer.tailscaleIPs && !peer.tailscaleIPs->empty()) {
        const std::string_view address = peer.tailscaleIPs->front();
        return address.size() >= folded.size() && containsFolded(address.substr(0, folded.size()), folded);
    }
    // An address from the peer API URL: rare enough to be made as text.
    return DeviceText::address(peer).startsWith(QLatin1String(folded.data(), qsizetype(folded.size())),
                                                Qt::CaseInsensitive);
}

} // namespace DeviceSearch
