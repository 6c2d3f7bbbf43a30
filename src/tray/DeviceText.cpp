#include "DeviceText.h"

#include "TrayTexts.h"

#include <QUrl>

namespace T = TrayTexts;

namespace DeviceText {

bool isOnline(const PeerStatus& peer) {
    return peer.online && *peer.online;
}

QString address(const PeerStatus& peer) {
    if (peer.tailscaleIPs && !peer.tailscaleIPs->empty())
        return QString::fromUtf8(peer.tailscaleIPs->front());
    if (peer.peerAPIURL && !peer.peerAPIURL->empty()) {
        // QUrl gives an IPv6 host without its brackets.
        const QUrl url(QString::fromUtf8(peer.peerAPIURL->front()));
        return url.isValid() ? url.host() : QString();
    }
    return QString();
}

QString oneLine(QString text) {
    for (QChar& c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return text;
}

QString name(const PeerStatus& peer) {
    if (peer.hostName && !peer.hostName->empty())
        return oneLine(QString::fromStdString(*peer.hostName));
    if (peer.dnsName) {
        const std::string_view dns = *peer.dnsName;
        const std::string_view first = dns.substr(0, dns.find('.'));
        if (!first.empty())
            return oneLine(QString::fromUtf8(first.data(), qsizetype(first.size())));
    }
    return address(peer);
}

QString kind(const PeerStatus& peer) {
    if (!isOnline(peer))
        return T::kindOffline();
    if (peer.curAddr && !peer.curAddr->empty())
        return T::kindDirect();
    if (!peer.curAddr)
        return T::kindIdle();
    if (peer.rxBytes && *peer.rxBytes > 0)
        return T::kindRelayed();
    return T::kindIdle();
}

QString engineText(const std::optional<std::string>& text) {
    return text ? oneLine(QString::fromStdString(*text)) : QStringLiteral("null");
}

QString label(const PeerStatus& peer, const QString& address) {
    return name(peer) + " [" + address + "] (" + engineText(peer.os) + ") [" + kind(peer) + "]";
}

} // namespace DeviceText
