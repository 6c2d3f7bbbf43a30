/*
 * Settles at start whether this process becomes the session's client or wakes the one already
 * running. claim() uses the session bus where it is connected and a local socket otherwise. On
 * both ways a later start ends up in Activate() of the running process, called by QtDBus or by the
 * socket's read handler. Activate() posts `activated` to the event loop, so nothing is shown until
 * that loop runs. Trouble in setting up the socket lock counts as a won claim.
 */
#include "SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcInstance, "quorix.app.instance")

namespace {
const QString objectPath = QStringLiteral("/org/quorix/Client");

// The user of the process at the other end of a connected local socket.
std::optional<uid_t> peerUid(const QLocalSocket& socket) {
    // Without a connection the descriptor is -1, the query fails and the result is empty.
    const int fd = int(socket.socketDescriptor());
#ifdef SO_PEERCRED
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0)
        return credentials.uid;
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(fd, &uid, &gid) == 0)
        return uid;
#endif
    return std::nullopt;
}

bool isOurs(const QLocalSocket& socket) {
    // An empty optional equals no uid, so a peer whose user cannot be read counts as a stranger.
    return peerUid(socket) == ::getuid();
}
} // namespace

QString SingleInstance::privateFolder(const QStringList& folders) {
    for (const QString& folder : folders) {
        struct stat st {};
        // The mask 077 picks the rights of group and others: mode 0700 leaves 0 and passes, 0755
        // leaves 055 and fails. stat follows a symbolic link, so the target is what gets judged.
        if (!folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &st) == 0 &&
            S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
            return folder;
    }
    return {};
}

QString SingleInstance::socketPath() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = privateFolder({runtime, QDir::tempPath()});
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/quorix-client.sock");
}

bool SingleInstance::claim() {
#ifndef __APPLE__
    if (QDBusConnection::sessionBus().isConnected())
        return claimOnBus();
#endif
    return claimSocket();
}

bool SingleInstance::claimOnBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is exported before the name is requested, so a later start that finds the name
    // taken also finds an object to call.
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    // Without queueing, a taken name is reported at once instead of being granted later, when this
    // process has already ended.
    const auto reply = bus.interface()->registerService(QString::fromLatin1(busName),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(objectPath);
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(busName), objectPath, QString::fromLatin1(busName), QStringLiteral("Activate"));
    // Waits two seconds at most; an error is only logged, and the result is false either way.
    const QDBusMessage answer = bus.call(call, QDBus::Block, 2000);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qCDebug(lcInstance, "the running client did not answer: %s", qUtf8Printable(answer.errorMessage()));
    return false;
}

bool SingleInstance::claimSocket() {
    const QString path = socketPath();
    if (path.isEmpty()) {
        qCDebug(lcInstance, "no private folder for the lock: running without one");
        return true;
    }
    QLocalSocket other;
    other.connectToServer(path);
    if (other.waitForConnected(500)) {
        if (!isOurs(other)) {
            qCDebug(lcInstance, "the lock %s is held by another user: running without one",
                    qUtf8Printable(path));
            return true;
        }
        other.write("activate\n");
        // write() only fills a buffer, and no event loop is there to empty it before the process
        // ends.
        other.waitForBytesWritten(500);
        other.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket left by a client that crashed is taken over.
    QLocalServer::removeServer(path);
    // Has to precede listen(), which creates the socket with these rights.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        qCDebug(lcInstance, "cannot listen on %s: %s", qUtf8Printable(path),
                qUtf8Printable(m_server.errorString()));
        return true; // without a lock the client still runs
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* s = m_server.nextPendingConnection()) {
            if (!isOurs(*s)) {
                s->abort();
                s->deleteLater();
                continue;
            }
            // One read settles a connection: it is closed afterwards whatever it held, and closing
            // it deletes the socket.
            connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (s->readAll().startsWith("activate"))
                    Activate();
                s->disconnectFromServer();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return true;
}

void SingleInstance::Activate() {
    // A burst of calls (a launcher that repeats itself, any caller on the bus) is one second
    // start: a call within burstMs of the one before joins it, and the start is taken once, from
    // the event loop.
    const bool inBurst = m_lastCall.isValid() && m_lastCall.elapsed() < burstMs;
    m_lastCall.start();
    if (inBurst || m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the callback, so that a call arriving while it runs can queue a new
        // start.
        m_pending = false;
        if (activated)
            activated();
    });
}
