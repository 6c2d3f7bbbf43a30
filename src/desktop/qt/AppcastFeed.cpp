/*
 * Turns the bytes of an RSS feed into the single item with the highest version. newest() walks the
 * XML once as a stream, fills a working item between an item's start and end tags, and at the end
 * tag keeps it if compareVersions() ranks it above the best so far. Nothing is returned until the
 * whole text has been read, so an error late in the feed also discards the items already found.
 */
#include "AppcastFeed.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <stdexcept>

namespace AppcastFeed {

namespace {

const QString sparkle = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// Tries the appcast namespace first and then the bare name, so an enclosure whose attributes lack
// the prefix still yields its version.
QString attribute(const QXmlStreamAttributes& attributes, const QString& name) {
    QString value = attributes.value(sparkle, name).toString();
    if (value.isEmpty())
        value = attributes.value(QString(), name).toString();
    return value;
}

} // namespace

int compareVersions(const QString& a, const QString& b) {
    static const QRegularExpression separators(QStringLiteral("[.\\-+ ]"));
    const QStringList pa = a.trimmed().split(separators, Qt::SkipEmptyParts);
    const QStringList pb = b.trimmed().split(separators, Qt::SkipEmptyParts);
    // The shorter list is padded with "0": "1.2" equals "1.2.0", and "1.10" is above "1.9" because
    // 10 > 9 is decided on numbers, not text.
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const QString x = i < pa.size() ? pa[i] : QStringLiteral("0");
        const QString y = i < pb.size() ? pb[i] : QStringLiteral("0");
        bool xNumber = false, yNumber = false;
        const qulonglong xn = x.toULongLong(&xNumber), yn = y.toULongLong(&yNumber);
        if (xNumber && yNumber) {
            if (xn != yn)
                return xn < yn ? -1 : 1;
        } else if (const int c = x.compare(y); c != 0) {
            return c < 0 ? -1 : 1;
        }
    }
    return 0;
}

std::optional<AppcastItem> newest(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    std::optional<AppcastItem> best;
    std::optional<AppcastItem> item;
    bool sawRss = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == QLatin1String("rss"))
                sawRss = true;
            else if (name == QLatin1String("item"))
                item = AppcastItem{};
            else if (item && name == QLatin1String("enclosure")) {
                const auto attrs = reader.attributes();
                // The enclosure fills only fields that are still empty, while the elements below
                // overwrite. A non-empty element therefore wins over the attribute whichever comes
                // first in the item.
                if (item->version.isEmpty())
                    item->version = attribute(attrs, QStringLiteral("version"));
                if (item->shortVersion.isEmpty())
                    item->shortVersion = attribute(attrs, QStringLiteral("shortVersionString"));
                if (item->page.isEmpty())
                    item->page = QUrl(attrs.value(QStringLiteral("url")).toString());
            } else if (item && name == QLatin1String("version")) {
                // readElementText() also consumes the closing tag. A child element inside it
                // raises a reader error, which ends the loop and makes newest() throw.
                item->version = reader.readElementText().trimmed();
            } else if (item && name == QLatin1String("shortVersionString")) {
                item->shortVersion = reader.readElementText().trimmed();
            } else if (item && name == QLatin1String("title")) {
                item->title = reader.readElementText().trimmed();
            } else if (item && name == QLatin1String("link")) {
                item->page = QUrl(reader.readElementText().trimmed());
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && item) {
            if (!item->version.isEmpty()) {
                if (item->shortVersion.isEmpty())
                    item->shortVersion = item->version;
                // The strict comparison keeps the earlier of two items with equal versions.
                if (!best || compareVersions(item->version, best->version) > 0)
                    best = item;
            }
            item.reset();
        }
    }
    if (reader.hasError())
        throw std::runtime_error("the update feed is not well-formed XML: " +
                                 reader.errorString().toStdString());
    if (!sawRss)
        throw std::runtime_error("the update feed is not an RSS document");
    return best;
}

} // namespace AppcastFeed
