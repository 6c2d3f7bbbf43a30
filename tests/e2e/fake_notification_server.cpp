// A desktop notification server for the end-to-end tests: it owns
// org.freedesktop.Notifications on the session bus and appends every notification it receives
// to a file, one JSON object a line. Its capabilities are "body" and "actions", or the
// comma-separated list given after the file.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

// Qt's meta-object system exports the slots, so their names and parameter types form the D-Bus
// signatures that clients call; changing a parameter changes the wire interface.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    NotificationServer(QString logPath, QStringList capabilities)
        : m_log(std::move(logPath)), m_capabilities(std::move(capabilities)) {}

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int expireTimeout) {
        Q_UNUSED(hints);
        // A non-zero replacesId is handed back as it is and the counter stays put: calls with 0,
        // 0, 1 return 1, 2, 1.
        const uint id = replacesId ? replacesId : ++m_lastId;
        QJsonObject entry{{"id", int(id)},
                          {"app_name", appName},
                          {"app_icon", appIcon},
                          {"summary", summary},
                          {"body", body},
                          {"actions", QJsonValue::fromVariant(actions)},
                          {"expire_timeout", expireTimeout}};
        // Opened and closed within each call, so a test can read the line once Notify has replied.
        QFile f(m_log);
        if (f.open(QIODevice::Append)) {
            // Compact JSON escapes line breaks inside the body, so each entry stays on a single
            // line.
            f.write(QJsonDocument(entry).toJson(QJsonDocument::Compact));
            f.write("\n");
        }
        return id;
    }
    QStringList GetCapabilities() { return m_capabilities; }
    // The returned string is the first D-Bus output; the non-const references become the second,
    // third and fourth.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = "quorix-tests";
        version = "1.0";
        specVersion = "1.2";
        return "fake-notification-server";
    }
    // Accepts the call and does nothing: no NotificationClosed signal follows.
    void CloseNotification(uint) {}

private:
    QString m_log;
    QStringList m_capabilities;
    // Incremented before use, so the first id is 1; 0 stays free to mean "replaces nothing".
    uint m_lastId = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: fake_notification_server LOGFILE [CAPABILITY,...]\n");
        return 2;
    }
    NotificationServer server(QString::fromLocal8Bit(argv[1]),
                              argc == 3 ? QString::fromLocal8Bit(argv[2]).split(',')
                                        : QStringList{"body", "actions"});
    auto bus = QDBusConnection::sessionBus();
    // The object goes up before the name, so a client that sees the name appear finds the object
    // already there. If the first step fails, the name is never requested.
    if (!bus.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "fake_notification_server: cannot own org.freedesktop.Notifications: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}

#include "fake_notification_server.moc"
