/*
 * Shows notifications through the session bus and brings a pressed action back to its callback.
 * show() sends at once when it is known whether the server reads markup; otherwise the
 * notification waits in m_held while askCapabilities asks. The answer sets m_bodyMarkup and passes
 * the held ones to send(). The id in the server's reply to Notify is the key under which the
 * callback waits in m_callbacks for actionInvoked.
 */
#include "LinuxNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNotifications, "quorix.app.notifications")

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

LinuxNotifications::LinuxNotifications()
    : m_server(service, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange) {
    // The slot is found by its text at run time, so its name and parameter types must stay in step
    // with the declaration in the header.
    QDBusConnection::sessionBus().connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                                          SLOT(actionInvoked(uint, QString)));
    connect(&m_server, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { m_bodyMarkup.reset(); });
}

void LinuxNotifications::setUp(const QString& applicationName) {
    m_applicationName = applicationName;
}

void LinuxNotifications::show(Notification n) {
    // Tests whether an answer is there, not what it says: a known false sends at once too.
    if (m_bodyMarkup) {
        send(std::move(n));
        return;
    }
    m_held << std::move(n);
    askCapabilities();
}

void LinuxNotifications::askCapabilities() {
    // One question serves all that are held; a second one would only repeat it.
    if (m_asking)
        return;
    m_asking = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> reply = *w;
        w->deleteLater();
        m_asking = false;
        // No answer (no server): sent as they are, to fail as without a server.
        m_bodyMarkup = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
        // m_bodyMarkup is set before this loop because send() reads it. The exchange leaves m_held
        // empty, so nothing is sent twice.
        for (Notification& n : std::exchange(m_held, {}))
            send(std::move(n));
    });
}

void LinuxNotifications::send(Notification n) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    QStringList actions;
    // The protocol wants one flat list of id and label in turn, so two actions make four strings.
    for (const NotificationAction& a : n.actions)
        actions << a.id << a.label;
    QVariantMap hints;
    if (n.silent)
        hints.insert(QStringLiteral("suppress-sound"), true);
    // Notify has no field for a subtitle, so it becomes the first line of the body; no line break
    // is added when either is empty.
    QString body = n.subtitle.isEmpty() ? n.body : n.body.isEmpty() ? n.subtitle : n.subtitle + '\n' + n.body;
    if (m_bodyMarkup.value_or(false))
        body = body.toHtmlEscaped();
    // The explicit uint and int fix the D-Bus types of the arguments, which must match the
    // signature of Notify. The empty string means no icon, and -1 leaves the display time to the
    // server.
    call << m_applicationName << uint(0) << QString() << n.title << body << actions << hints << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // The callback travels with the pending call, as the id it is filed under is known only from
    // the reply.
    auto callback = std::move(n.actionInvoked);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, callback = std::move(callback)](QDBusPendingCallWatcher* w) {
                const QDBusPendingReply<uint> reply = *w;
                w->deleteLater();
                if (reply.isError()) {
                    qCDebug(lcNotifications, "notification not shown: %s",
                            qUtf8Printable(reply.error().message()));
                    return;
                }
                if (callback)
                    m_callbacks.insert(reply.value(), callback);
            });
}

void LinuxNotifications::actionInvoked(uint id, const QString& actionKey) {
    // Taking the entry out means a callback runs at most once per notification. An id not in the
    // table, such as that of another program's notification, gives an empty function and is
    // ignored.
    const auto callback = m_callbacks.take(id);
    if (callback)
        callback(actionKey);
}
