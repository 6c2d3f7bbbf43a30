#include "StatusNotifierItem.h"

#include "DBusInterface.h"
#include "core/ProductName.h"
#include "desktop/Tray.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QImage>
#include <QtEndian>

namespace {

const QString sni = QString::fromLatin1(StatusNotifierItem::interfaceName);

const DBusInterface& itemInterface() {
    static const DBusInterface interface(sni);
    return interface;
}

SniPixmap pixmapOf(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    SniPixmap p{image.width(), image.height(), QByteArray()};
    p.argb.resize(qsizetype(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<quint32*>(p.argb.data());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            *out++ = qToBigEndian(line[x]);
    }
    return p;
}

} // namespace

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus) : m_bus(std::move(bus)) {
    registerTrayDBusTypes();
}

QList<SniPixmap> StatusNotifierItem::pixmaps(const QString& assetPath) {
    // The sizes panels draw at (16 for GNOME and waybar, 22 for KDE and Xfce) and their double:
    // a host that picks the nearest larger one and scales it down blurs the glyph less.
    const QImage single(QStringLiteral(":/") + assetPath);
    const QImage twice(QStringLiteral(":/") + doubleSizeAsset(assetPath));
    const QImage largest = twice.isNull() ? single : twice;
    QList<SniPixmap> out;
    if (largest.isNull())
        return out;
    for (const int size : {16, 22, 32, 44}) {
        const QImage& exact = single.width() == size ? single : twice.width() == size ? twice : QImage();
        out << pixmapOf(!exact.isNull()
                            ? exact
                            : largest.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return out;
}

void StatusNotifierItem::setIcon(const QString& assetPath) {
    if (assetPath == m_icon)
        return;
    m_icon = assetPath;
    m_pixmaps = pixmaps(assetPath);
    signal("NewIcon");
}

void StatusNotifierItem::setToolTip(const QString& text) {
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    signal("NewToolTip");
}

void StatusNotifierItem::signal(const char* name, const QVariantList& args) {
    QDBusMessage s = QDBusMessage::createSignal(QString::fromLatin1(path), sni, QString::fromLatin1(name));
    s.setArguments(args);
    m_bus.send(s);
}

QVariantMap StatusNotifierItem::properties() const {
    // The title is plain text, but waybar and others render it as markup: escaped, the engine's
    // text shows as it is on those (a host that takes it as plain text shows the entities). The
    // first line is the title, further lines the description under it.
    const qsizetype lineEnd = m_toolTip.indexOf(u'\n');
    const SniToolTip tip{QString(),
                         {},
                         m_toolTip.left(lineEnd).toHtmlEscaped(),
                         lineEnd < 0 ? QString() : m_toolTip.mid(lineEnd + 1).toHtmlEscaped()};
    return {{QStringLiteral("Category"), QStringLiteral("ApplicationStatus")},
            {QStringLiteral("Id"), QStringLiteral("quorix")},
            {QStringLiteral("Title"), productName},
            {QStringLiteral("Status"), QStringLiteral("Active")},
            {QStringLiteral("WindowId"), 0},
            {QStringLiteral("IconThemePath"), QString()},
            {QStringLiteral("IconName"), QString()},
            {QStringLiteral("IconPixmap"), QVariant::fromValue(m_pixmaps)},
            {QStringLiteral("OverlayIconName"), QString()},
            {QStringLiteral("OverlayIconPixmap"), QVariant::fromValue(QList<SniPixmap>())},
            {QStringLiteral("AttentionIconName"), QString()},
            {QStringLiteral("AttentionIconPixmap"), QVariant::fromValue(QList<SniPixmap>())},
            {QStringLiteral("AttentionMovieName"), QString()},
            {QStringLiteral("ToolTip"), QVariant::fromValue(tip)},
            {QStringLiteral("ItemIsMenu"), true},
            {QStringLiteral("Menu"), QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(menuPath)))}};
}

QString StatusNotifierItem::introspect(const QString&) const {
    return itemInterface().introspection();
}

bool StatusNotifierItem::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (DBusInterface::answeredByQt(message))
        return false;
    if (message.interface() == DBusInterface::propertiesInterface) {
        itemInterface().answerProperties(message, connection, properties());
        return true;
    }
    if (message.member() == QLatin1String("Activate") && message.signature() == QLatin1String("ii") &&
        message.interface() == sni && activatedAt &&
        activatedAt(QPoint(message.arguments().value(0).toInt(), message.arguments().value(1).toInt()),
                    message.service())) {
        connection.send(message.createReply());
        return true;
    }
    if (!itemInterface().accepts(message)) {
        // Activate and SecondaryActivate among them: a menu-only item has neither, and hosts open
        // the menu when Activate fails (Plasma 5, which does not read ItemIsMenu) or without
        // waiting for a double click (GNOME's extension).
        DBusInterface::answerUnknownMethod(message, connection);
        return true;
    }
    // Scroll and ProvideXdgActivationToken need nothing: there is nothing to scroll, and no
    // window of ours opens on a click.
    connection.send(message.createReply());
    if (message.member() == QLatin1String("ContextMenu") && activated)
        activated();
    return true;
}
