#include "DeviceSearch.h"

#include "DeviceText.h"

#include <utility>

namespace DeviceSearch {

namespace {
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
// The character at `text[i]` folded as the general matcher folds it, when that gives ASCII, and
// its length in bytes. Any other byte is returned as it is: it is not ASCII, so it matches no
// byte of a word of ASCII alone.
std::pair<char, std::size_t> foldedAt(std::string_view text, std::size_t i) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80)
        return {lower(c), 1};
    if (text.substr(i, 2) == "\xC5\xBF") // ſ U+017F
        return {'s', 2};
    if (text.substr(i, 3) == "\xE2\x84\xAA") // K U+212A
        return {'k', 3};
    return {c, 1};
}
bool containsFolded(std::string_view text, std::string_view folded) {
    if (folded.empty())
        return true;
    for (std::size_t start = 0; start < text.size(); ++start) {
        std::size_t i = start, j = 0;
        for (; j < folded.size() && i < text.size(); ++j) {
            const auto [c, length] = foldedAt(text, i);
            if (c != folded[j])
                break;
            i += length;
        }
        if (j == folded.size())
            return true;
    }
    return false;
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
