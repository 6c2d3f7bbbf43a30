#pragma once
// Reading an appcast: an RSS feed whose items carry a version in the appcast namespace's
// "version" / "shortVersionString" attributes, on the item's enclosure or as elements of the item.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

struct AppcastItem {
    QString version;      // machine version, compared component by component
    QString shortVersion; // shown to people; the version when absent
    QString title;
    QUrl page; // the item's link, or the enclosure's address: where the user downloads it
};

namespace AppcastFeed {

// The newest item of the feed; nothing for a feed without versioned items. Throws
// std::runtime_error for text that is not a well-formed RSS document.
std::optional<AppcastItem> newest(const QByteArray& xml);

// Negative, zero or positive as a is older than, as old as, or newer than b. Components are
// compared as numbers where both are numbers, else as text; missing components count as 0.
int compareVersions(const QString& a, const QString& b);

} // namespace AppcastFeed
