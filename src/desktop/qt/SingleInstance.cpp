#include "SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcInstance, "quorix.app.instance")

namespace {
const QString objectPath = QStringLiteral("/org/quorix/Client");
} // namespace

QString SingleInstance::socketPath() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/quorix-client.sock");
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
    bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    const auto reply = bus.interface()->registerService(QString::fromLatin1(busName),
                                                        QDBusConnectionInterface::DontQueueService,
                                                        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    bus.unregisterObject(objectPath);
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(busName), objectPath, QString::fromLatin1(busName), QStringLiteral("Activate"));
    const QDBusMessage answer = bus.call(call, QDBus::Block, 2000);
    if (answer.type() == QDBusMessage::ErrorMessage)
        qCDebug(lcInstance, "the running client did not answer: %s", qUtf8Printable(answer.errorMessage()));
    return false;
}

bool SingleInstance::claimSocket() {
    const QString path = socketPath();
    QLocalSocket other;
    other.connectToServer(path);
    if (other.waitForConnected(500)) {
        other.write("activate\n");
        other.waitForBytesWritten(500);
        other.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket left by a client that crashed is taken over.
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path)) {
        qCDebug(lcInstance, "cannot listen on %s: %s", qUtf8Printable(path),
                qUtf8Printable(m_server.errorString()));
        return true; // without a lock the client still runs
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server.nextPendingConnection()) {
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
    if (activated)
        activated();
}
