#include "DeviceText.h"

#include "TrayTexts.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QUrl>
#include <algorithm>

namespace T = TrayTexts;

namespace DeviceText {

bool isOnline(const PeerStatus& peer) {
    return peer.online && *peer.online;
}

bool canServeAsExitNode(const PeerStatus& peer) {
    return peer.exitNodeOption && *peer.exitNodeOption;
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

namespace {

// The controls that set or override the direction of the text around them.
bool isBidiControl(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

} // namespace

QString oneLine(QString text) {
    qsizetype kept = 0;
    for (const QChar c : std::as_const(text)) {
        if (isBidiControl(c.unicode()))
            continue;
        const QChar::Category category = c.category();
        const bool breaks = category == QChar::Other_Control || category == QChar::Separator_Line ||
                            category == QChar::Separator_Paragraph;
        text[kept++] = breaks ? QChar(u' ') : c;
    }
    text.truncate(kept);
    return text;
}

QString isolated(const QString& text) {
    const bool rightToLeft = std::any_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Direction d = c.direction();
        return d == QChar::DirR || d == QChar::DirAL || d == QChar::DirAN;
    });
    // FIRST STRONG ISOLATE … POP DIRECTIONAL ISOLATE: the name keeps its own direction inside,
    // and the text after it keeps its place.
    return rightToLeft ? QChar(0x2068) + text + QChar(0x2069) : text;
}

QString name(const PeerStatus& peer) {
    if (peer.hostName && !peer.hostName->empty())
        return isolated(oneLine(QString::fromStdString(*peer.hostName)));
    if (peer.dnsName) {
        const std::string_view dns = *peer.dnsName;
        const std::string_view first = dns.substr(0, dns.find('.'));
        if (!first.empty())
            return isolated(oneLine(QString::fromUtf8(first.data(), qsizetype(first.size()))));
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
    return text ? isolated(oneLine(QString::fromStdString(*text))) : QStringLiteral("null");
}

QString label(const PeerStatus& peer, const QString& address) {
    return name(peer) + " [" + address + "] (" + engineText(peer.os) + ") [" + kind(peer) + "]";
}

QString dnsName(const PeerStatus& peer) {
    if (!peer.dnsName)
        return QString();
    QString text = oneLine(QString::fromStdString(*peer.dnsName));
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

namespace {

// A text whose numbers compare by value in a plain comparison: each run of digits becomes '0',
// its length without leading zeros, then those digits ("web-10" sorts after "web-2"). The '0'
// keeps a number where a digit was against the text around it.
QString numbersByValue(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size();) {
        if (!text[i].isDigit() || text[i].unicode() > 127) {
            out += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text[end].unicode() <= 127 && text[end].isDigit())
            ++end;
        while (i + 1 < end && text[i] == u'0')
            ++i;
        out += u'0';
        out += QChar(char16_t(std::min<qsizetype>(end - i, 0xFFFF)));
        out += QStringView(text).sliced(i, end - i);
        i = end;
    }
    return out;
}

} // namespace

std::vector<int> ordered(const PeerMap& peers, const std::function<bool(const PeerStatus&)>& include) {
    struct Sorted {
        int at;
        bool online;
        QCollatorSortKey name;
    };
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // The C locale (C.UTF-8 included) has no collation: its keys are the text itself, whatever
    // the case and numeric settings. There the names are folded and their numbers made to sort
    // by value here.
    const bool plain = collator.locale().language() == QLocale::C;
    std::vector<Sorted> sorted;
    sorted.reserve(peers.entries.size());
    for (std::size_t i = 0; i < peers.entries.size(); ++i) {
        const PeerStatus& peer = peers.entries[i].second;
        if (!include(peer))
            continue;
        const QString shown = name(peer);
        sorted.push_back(
            {int(i), isOnline(peer), collator.sortKey(plain ? numbersByValue(shown.toCaseFolded()) : shown)});
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
        if (a.online != b.online)
            return a.online;
        return a.name.compare(b.name) < 0;
    });
    std::vector<int> out;
    out.reserve(sorted.size());
    for (const Sorted& s : sorted)
        out.push_back(s.at);
    return out;
}

} // namespace DeviceText
