#pragma once
// A session bus of the test's own, started from tests/session-bus.conf: it starts none of the
// machine's services, so a desktop's notification daemon (say) cannot answer in place of the
// test's own server. It ends with the object.

#include <QProcess>
#include <QString>

class PrivateBus {
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // Starts the bus and returns its address; empty when it did not start.
    QString start() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=" QUORIX_SOURCE_DIR "/tests/session-bus.conf"),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForReadyRead(5000))
            return {};
        return QString::fromUtf8(m_daemon.readLine().trimmed());
    }

private:
    QProcess m_daemon;
};
