#include "LinuxTray.h"

#include "QtTray.h"
#include "StatusNotifierWatcherProxy.h"
#include "sni/DBusInterface.h"
#include "sni/DBusMenuExporter.h"
#include "sni/StatusNotifierItem.h"
#include "sni/TrayDBusTypes.h"

#include <QCursor>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QSystemTrayIcon>
#include <algorithm>

Q_LOGGING_CATEGORY(lcLinuxTray, "quorix.tray.linux")

namespace {
// The watcher owns the bus name of its interface, at this path.
const QString watcherService = QString::fromLatin1(StatusNotifierWatcherProxy::staticInterfaceName());
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
// Where libdbus tells a connection's own events.
const QString localPath = QStringLiteral("/org/freedesktop/DBus/Local");
const QString localInterface = QStringLiteral("org.freedesktop.DBus.Local");
// Plasma's shell, which shows the item's menu itself when Activate fails.
const QString plasmaShell = QStringLiteral("org.kde.plasmashell");
} // namespace

LinuxTray::LinuxTray(QDBusConnection bus, bool xembedAllowed, std::function<QDBusConnection()> reconnect)
    : m_bus(std::move(bus)), m_xembedAllowed(xembedAllowed), m_reconnect(std::move(reconnect)) {
    // A watcher that leaves and is not back by then has gone for good (a restart takes a second
    // or two): the icon goes into an X11 tray, if there is one.
    m_watcherGone.setSingleShot(true);
    m_watcherGone.setInterval(watcherGraceMs);
    connect(&m_watcherGone, &QTimer::timeout, this, [this] {
        if (m_shown == Shown::StatusNotifierItem && m_xembedAllowed) {
            qCDebug(lcLinuxTray, "the StatusNotifierItem host went away");
            useXEmbed();
        }
    });
    m_askAgain.setSingleShot(true);
    connect(&m_askAgain, &QTimer::timeout, this, &LinuxTray::askForHost);
    m_trayMissing.setSingleShot(true);
    m_trayMissing.setInterval(10000);
    connect(&m_trayMissing, &QTimer::timeout, this, [this] {
        const bool inATray = m_shown == Shown::StatusNotifierItem || inXEmbedTray();
        if (!inATray && !m_removed && trayMissing) {
            qCDebug(lcLinuxTray, "no tray has shown the icon yet");
            trayMissing();
        }
    });
    m_reconnectAgain.setSingleShot(true);
    m_reconnectAgain.setInterval(5000);
    connect(&m_reconnectAgain, &QTimer::timeout, this, &LinuxTray::reconnect);
    attach();
}

void LinuxTray::attach() {
    m_item = std::make_unique<StatusNotifierItem>(m_bus);
    m_item->activated = [this] { pressed(); };
    m_item->activatedAt = [this](const QPoint& at, const QString& caller) { return activatedAt(at, caller); };
    if (!m_icon.isEmpty())
        m_item->setIcon(m_icon);
    if (!m_toolTip.isEmpty())
        m_item->setToolTip(m_toolTip);
    const TrayMenu menu = m_menu ? m_menu->menu() : TrayMenu();
    m_menu = std::make_unique<DBusMenuExporter>(m_bus, QString::fromLatin1(StatusNotifierItem::menuPath));
    m_menu->aboutToShow = [this] {
        qCDebug(lcLinuxTray, "the host opens the menu");
        pressed();
    };
    if (!menu.empty())
        m_menu->setMenu(menu);
    if (!m_bus.isConnected()) {
        if (m_reconnect)
            m_reconnectAgain.start(); // the bus is not there (yet): tried again later
        return;
    }
    // The connection's end is told by the connection itself (libdbus's local signal, when its
    // socket closes): nothing is asked on a clock, so an idle client sleeps.
    if (m_reconnect)
        m_bus.connect(QString(), localPath, localInterface, QStringLiteral("Disconnected"), this,
                      SLOT(reconnect()));
    m_bus.registerVirtualObject(QString::fromLatin1(StatusNotifierItem::path), m_item.get());
    m_bus.registerVirtualObject(QString::fromLatin1(StatusNotifierItem::menuPath), m_menu.get());
    m_watcher = std::make_unique<QDBusServiceWatcher>(watcherService, m_bus,
                                                      QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceRegistered, this, &LinuxTray::askForHost);
    connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, &LinuxTray::watcherLeft);
    m_watcherProxy = std::make_unique<StatusNotifierWatcherProxy>(watcherService, watcherPath, m_bus);
    connect(m_watcherProxy.get(), &StatusNotifierWatcherProxy::StatusNotifierHostRegistered, this,
            &LinuxTray::askForHost);
    followPlasmaShell();
}

void LinuxTray::followPlasmaShell() {
    // Followed, not asked for at every Activate: a caller that repeats Activate would otherwise
    // cost a blocking question to the bus each time.
    m_plasmaOwner.reset();
    m_plasmaWatcher =
        std::make_unique<QDBusServiceWatcher>(plasmaShell, m_bus, QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_plasmaWatcher.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { m_plasmaOwner = owner; });
    auto* pending = new QDBusPendingCallWatcher(
        m_bus.interface()->asyncCall(QStringLiteral("GetNameOwner"), plasmaShell), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QString> reply = *call;
        if (!m_plasmaOwner) // else the watcher has told a newer owner
            m_plasmaOwner = reply.isError() ? QString() : reply.value();
    });
}

void LinuxTray::reconnect() {
    if (m_removed || !m_reconnect)
        return;
    qCDebug(lcLinuxTray, "the tray's bus connection is lost: connecting again");
    const QString old = m_bus.name();
    m_bus.disconnect(QString(), localPath, localInterface, QStringLiteral("Disconnected"), this,
                     SLOT(reconnect()));
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(QString::fromLatin1(StatusNotifierItem::path));
        m_bus.unregisterObject(QString::fromLatin1(StatusNotifierItem::menuPath));
    }
    m_watcher.reset();
    m_watcherProxy.reset();
    m_plasmaWatcher.reset();
    QDBusConnection::disconnectFromBus(old);
    m_bus = m_reconnect();
    if (m_shown == Shown::StatusNotifierItem)
        m_shown = Shown::Nothing; // the watcher dropped the item with its connection
    attach();
    askForHost();
}

LinuxTray::~LinuxTray() {
    if (m_bus.isConnected()) {
        m_bus.unregisterObject(QString::fromLatin1(StatusNotifierItem::path));
        m_bus.unregisterObject(QString::fromLatin1(StatusNotifierItem::menuPath));
    }
}

void LinuxTray::registerItem() {
    if (m_watcherProxy)
        m_watcherProxy->RegisterStatusNotifierItem(QString::fromLatin1(StatusNotifierItem::path));
}

void LinuxTray::watcherLeft() {
    if (!m_removed)
        m_watcherGone.start();
}

void LinuxTray::askForHost() {
    m_watcherGone.stop();
    m_askAgain.stop();
    if (m_removed || !m_started)
        return;
    if (!m_bus.isConnected()) {
        useNoHost();
        return;
    }
    // Asked without blocking (the proxy's property reads block): start-up and the menu never wait
    // for a panel. No watcher: an error.
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcherService, watcherPath, DBusInterface::propertiesInterface, QStringLiteral("Get"));
    get << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(get, hostQuestionTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!reply.isError()) {
            m_hostRetries = 0;
            if (reply.value().variant().toBool())
                useItem();
            else
                useNoHost();
            return;
        }
        // No watcher: no host. A watcher that did not answer in time, or answered with an error,
        // leaves it unknown: asked again, ever later, before the icon goes elsewhere.
        const QDBusError::ErrorType error = reply.error().type();
        if (error == QDBusError::ServiceUnknown || error == QDBusError::UnknownObject ||
            m_hostRetries >= maxHostRetries) {
            m_hostRetries = 0;
            useNoHost();
            return;
        }
        const int delay = std::min(1000 << m_hostRetries, 30000);
        ++m_hostRetries;
        qCDebug(lcLinuxTray, "the watcher did not say whether a host runs (%s): asking again in %d ms",
                qUtf8Printable(reply.error().name()), delay);
        m_askAgain.start(delay);
    });
}

void LinuxTray::useItem() {
    if (m_removed)
        return;
    if (m_shown == Shown::XEmbed) {
        m_xembed->remove();
        qCDebug(lcLinuxTray, "a StatusNotifierItem host appeared: it takes over from the XEmbed icon");
    }
    if (m_shown != Shown::StatusNotifierItem)
        qCDebug(lcLinuxTray, "the icon is a StatusNotifierItem (%s)", qUtf8Printable(m_bus.baseService()));
    m_shown = Shown::StatusNotifierItem;
    registerItem(); // again after a watcher restarts
}

void LinuxTray::useNoHost() {
    if (m_removed || m_shown != Shown::Nothing)
        return; // a watcher going away or coming back: the item registers when it is back
    if (m_xembedAllowed) {
        qCDebug(lcLinuxTray, "no StatusNotifierItem host: the icon goes into the X11 tray");
        useXEmbed();
    } else if (!m_waitLogged) {
        m_waitLogged = true;
        qCDebug(lcLinuxTray, "waiting for a StatusNotifierItem host (a panel or bar with a tray)");
    }
}

void LinuxTray::useXEmbed() {
    m_xembed = std::make_unique<QtTray>();
    m_xembed->iconPressed = [this] { pressed(); };
    m_xembed->setToolTip(m_toolTip);
    m_xembed->setContextMenu(m_menu->menu());
    m_xembed->setIcon(m_icon);
    m_shown = Shown::XEmbed;
}

bool LinuxTray::activatedAt(const QPoint& at, const QString& caller) {
    // Only X11 lets the client place a menu of its own at a point; Plasma opens the item's menu
    // itself, in its own style, when Activate fails.
    if (!m_xembedAllowed || m_removed ||
        (m_plasmaOwner && !m_plasmaOwner->isEmpty() && caller == *m_plasmaOwner))
        return false;
    // A burst of calls is one press: none while one is pending or its menu is open (a caller
    // that repeats Activate would otherwise read the engine once per call, and bring the menu
    // back after the user closed it).
    if (m_activationPending || (m_popUp && m_popUp->menuShown()))
        return true;
    qCDebug(lcLinuxTray, "the host asks for the menu at %d, %d", at.x(), at.y());
    // After the answer: the press reads the engine, then opens the menu there.
    m_activationPending = true;
    QTimer::singleShot(0, this, [this, at] {
        m_activationPending = false;
        m_activatedAt = at;
        pressed();
        m_activatedAt.reset();
    });
    return true;
}

void LinuxTray::pressed() {
    if (iconPressed)
        iconPressed();
}

void LinuxTray::setIcon(const QString& assetPath) {
    m_icon = assetPath;
    m_item->setIcon(assetPath);
    if (m_shown == Shown::XEmbed)
        m_xembed->setIcon(assetPath);
    if (!m_started) {
        m_started = true;
        m_trayMissing.start();
        askForHost();
    }
}

void LinuxTray::setToolTip(const QString& text) {
    m_toolTip = text;
    m_item->setToolTip(text);
    if (m_shown == Shown::XEmbed)
        m_xembed->setToolTip(text);
}

void LinuxTray::setContextMenu(const TrayMenu& menu) {
    m_menu->setMenu(menu);
    if (m_popUp)
        m_popUp->setContextMenu(menu);
    if (m_shown == Shown::XEmbed)
        m_xembed->setContextMenu(menu);
}

bool LinuxTray::popUpContextMenu() {
    if (m_activatedAt) {
        if (!m_popUp) {
            m_popUp = std::make_unique<QtTray>();    // for its menu alone: its icon is never shown
            m_popUp->setContextMenu(m_menu->menu()); // kept current by setContextMenu from now on
        }
        // Where the host says, unless that is away from the pointer that just clicked: MATE's
        // notification area names the panel's left end (x 0) wherever its icon is.
        constexpr int nearby = 64;
        const QPoint pointer = QCursor::pos();
        m_popUp->popUpAt((*m_activatedAt - pointer).manhattanLength() <= nearby ? *m_activatedAt : pointer);
        return true;
    }
    // Otherwise a StatusNotifierItem host shows the menu itself; nothing of ours opens (on
    // Wayland a menu without a parent window would be a toplevel window of its own).
    return inXEmbedTray() && m_xembed->popUpContextMenu();
}

bool LinuxTray::inXEmbedTray() const {
    return m_shown == Shown::XEmbed && QSystemTrayIcon::isSystemTrayAvailable();
}

void LinuxTray::remove() {
    m_removed = true;
    if (m_shown == Shown::XEmbed)
        m_xembed->remove();
    if (m_bus.isConnected()) {
        // Watchers drop the item when its connection closes, as the process ends.
        m_bus.unregisterObject(QString::fromLatin1(StatusNotifierItem::path));
        m_bus.unregisterObject(QString::fromLatin1(StatusNotifierItem::menuPath));
    }
    m_shown = Shown::Nothing;
}
