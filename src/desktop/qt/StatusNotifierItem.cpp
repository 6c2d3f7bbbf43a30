/*
 * Presents the application's tray icon on D-Bus as an org.kde.StatusNotifierItem. setIcon() and
 * setToolTip() store the new state first and then send a signal that carries no value; a host that
 * hears it reads the properties again. handleMessage() answers those reads from the map that
 * properties() builds for each call, and turns the activating methods into the `activated`
 * callback. The menu is only named here, by its object path.
 */
#include "StatusNotifierItem.h"

#include "desktop/Tray.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

namespace {

const QString sni = QString::fromLatin1(StatusNotifierItem::interfaceName);

// Written by hand, so it has to agree with the keys and types in properties() and with the methods
// handleMessage() takes. The type a(iiay) is a list of images, each a width, a height and the
// pixel bytes.
const char* const introspection = R"xml(  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="Activate">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="SecondaryActivate">
      <arg name="x" type="i" direction="in"/>
      <arg name="y" type="i" direction="in"/>
    </method>
    <method name="Scroll">
      <arg name="delta" type="i" direction="in"/>
      <arg name="orientation" type="s" direction="in"/>
    </method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus">
      <arg name="status" type="s"/>
    </signal>
  </interface>
)xml";

SniPixmap pixmapOf(const QString& resource) {
    // Fixes the layout to one 32-bit 0xAARRGGBB value a pixel, which the copy below relies on. An
    // image that did not load stays null through the conversion.
    const QImage image = QImage(resource).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    SniPixmap p{image.width(), image.height(), QByteArray()};
    // Four bytes a pixel: 22 by 22 takes 1936. The cast comes first so that the product is not
    // computed in int.
    p.argb.resize(qsizetype(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<quint32*>(p.argb.data());
    for (int y = 0; y < image.height(); ++y) {
        // Rows are fetched one at a time, while the output runs on without gaps between them.
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        // The bytes must leave in the order A, R, G, B whatever the machine: 0xFF102030 becomes FF
        // 10 20 30.
        for (int x = 0; x < image.width(); ++x)
            *out++ = qToBigEndian(line[x]);
    }
    return p;
}

} // namespace

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus) : m_bus(std::move(bus)) {
    // The image and tooltip structures have to be known to QtDBus before a reply can carry them.
    registerTrayDBusTypes();
}

QList<SniPixmap> StatusNotifierItem::pixmaps(const QString& assetPath) {
    QList<SniPixmap> out;
    // Offers the normal and the double size together, leaving the choice to the host. A size that
    // is absent or does not load is skipped, so the list may be empty.
    for (const QString& asset : {assetPath, doubleSizeAsset(assetPath)}) {
        const QString resource = QStringLiteral(":/") + asset;
        if (QFileInfo::exists(resource))
            if (SniPixmap p = pixmapOf(resource); p.width > 0)
                out << p;
    }
    return out;
}

void StatusNotifierItem::setIcon(const QString& assetPath) {
    // The same path again costs neither a decoding nor a signal.
    if (assetPath == m_icon)
        return;
    m_icon = assetPath;
    // Decoded once here rather than at every property read, and stored before the signal, so a
    // host that reads at once gets the new image.
    m_pixmaps = pixmaps(assetPath);
    signal("NewIcon");
}

void StatusNotifierItem::setToolTip(const QString& text) {
    if (text == m_toolTip)
        return;
    // Stored before the signal for the same reason as the icon.
    m_toolTip = text;
    signal("NewToolTip");
}

void StatusNotifierItem::signal(const char* name, const QVariantList& args) {
    QDBusMessage s = QDBusMessage::createSignal(QString::fromLatin1(path), sni, QString::fromLatin1(name));
    s.setArguments(args);
    // Sent without waiting for anyone; a signal has no reply.
    m_bus.send(s);
}

QVariantMap StatusNotifierItem::properties() const {
    // The tooltip's title is plain text for every host; it carries no markup of ours.
    const SniToolTip tip{QString(), {}, m_toolTip, QString()};
    // The icon names stay empty because the icon travels as pixels. Values of our own types are
    // wrapped with fromValue, the empty lists too, so that they keep the declared type a(iiay);
    // the menu path needs QDBusObjectPath to go out as "o" and not as a string.
    return {{QStringLiteral("Category"), QStringLiteral("ApplicationStatus")},
            {QStringLiteral("Id"), QStringLiteral("quorix")},
            {QStringLiteral("Title"), QStringLiteral("Quorix")},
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

// The path asked about is ignored: the same interface is described for any.
QString StatusNotifierItem::introspect(const QString&) const {
    return QString::fromLatin1(introspection);
}

bool StatusNotifierItem::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // Comes before the interface check below, which would turn property calls away.
    if (message.interface() == dbusPropertiesInterface)
        return answerProperties(message, connection, sni, properties());
    // D-Bus lets a caller leave the interface out, so an empty one is matched by the member name
    // alone.
    if (!message.interface().isEmpty() && message.interface() != sni)
        return false;
    const QString member = message.member();
    if (member == QLatin1String("Activate") || member == QLatin1String("SecondaryActivate") ||
        member == QLatin1String("ContextMenu")) {
        // Replies first, so the host does not wait for whatever the callback does. The coordinates
        // sent along are not used.
        connection.send(message.createReply());
        if (activated)
            activated();
        return true;
    }
    // Acknowledged without any effect, so that a scroll over the icon gives the host no error.
    if (member == QLatin1String("Scroll"))
        return connection.send(message.createReply());
    // False leaves the message to QtDBus.
    return false;
}
