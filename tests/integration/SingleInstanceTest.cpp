// The lock of one client per session where there is no session bus: a local socket, only in a
// folder nobody else may enter, answered only by the user's own processes.

#include "desktop/qt/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

class SingleInstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir root;

    QString folder(const QString& name, mode_t mode) {
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

private Q_SLOTS:
    void initTestCase() {
        // No session bus: the lock is the socket.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    }

    void onlyAPrivateFolderHoldsTheLock_data() {
        QTest::addColumn<QStringList>("folders"); // names under the test's root, with their modes
        QTest::addColumn<QString>("chosen");
        QTest::newRow("private") << QStringList{"own:0700"} << "own";
        QTest::newRow("shared like /tmp, then private") << QStringList{"tmp:01777", "own:0700"} << "own";
        QTest::newRow("others may enter") << QStringList{"read:0755", "group:0710"} << "";
        QTest::newRow("missing, then private") << QStringList{"missing:", "own:0700"} << "own";
        QTest::newRow("another user's") << QStringList{"theirs:0700"} << "";
    }
    void onlyAPrivateFolderHoldsTheLock() {
        QFETCH(QStringList, folders);
        QFETCH(QString, chosen);
        QStringList paths;
        for (const QString& entry : folders) {
            const QString name = entry.section(':', 0, 0);
            const QString mode = entry.section(':', 1);
            paths << (mode.isEmpty() ? root.filePath(name) : folder(name, mode_t(mode.toUInt(nullptr, 8))));
            if (name == "theirs") {
                if (::getuid() != 0)
                    QSKIP("giving a folder to another user needs root");
                QCOMPARE(::chown(QFile::encodeName(paths.last()).constData(), 65534, 65534), 0);
            }
        }
        QCOMPARE(SingleInstance::privateFolder(paths), chosen.isEmpty() ? QString() : root.filePath(chosen));
    }

    // Without a private folder the client runs, and without a lock: a second one runs too.
    void withoutAPrivateFolderEachRuns() {
        qputenv("XDG_RUNTIME_DIR", folder("shared-runtime", 01777).toLocal8Bit());
        qputenv("TMPDIR", folder("shared-tmp", 01777).toLocal8Bit());
        QCOMPARE(SingleInstance::socketPath(), QString());
        SingleInstance first, second;
        QVERIFY(first.claim());
        QVERIFY(second.claim());
    }

    // In a private folder: the second start finds the first, which is asked to show itself. A
    // burst of starts is one; a start after the burst is another.
    void aSecondStartActivatesTheFirst() {
        qputenv("XDG_RUNTIME_DIR", folder("runtime", 0700).toLocal8Bit());
        QCOMPARE(SingleInstance::socketPath(), root.filePath("runtime/quorix-client.sock"));
        SingleInstance first;
        int activated = 0;
        first.activated = [&] { ++activated; };
        QVERIFY(first.claim());
        for (int i = 0; i < 30; ++i) {
            SingleInstance again;
            QVERIFY(!again.claim());
            QTest::qWait(10); // spread, as starts from a launcher are
        }
        QTRY_COMPARE(activated, 1);
        QTest::qWait(SingleInstance::burstMs + 200);
        QCOMPARE(activated, 1);
        SingleInstance later;
        QVERIFY(!later.claim());
        QTRY_COMPARE(activated, 2);
    }

    // A lock held by another user's process (its socket moved into the private folder) is not
    // taken for this user's client: the start runs, and sends that process nothing.
    void anotherUsersLockIsNotOurs() {
        if (::getuid() != 0)
            QSKIP("a process of another user needs root");
        QCOMPARE(::chmod(QFile::encodeName(root.path()).constData(), 0711),
                 0); // their process reaches its folder
        const QString runtime = folder("runtime-theirs", 0700);
        const QString theirs = folder("theirs-folder", 0700);
        QCOMPARE(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        QProcess listener;
        listener.start("setpriv",
                       {"--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/python3", "-c",
                        "import socket,sys\n"
                        "s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(1)\n"
                        "print('up', flush=True)\n"
                        "c,_=s.accept(); c.settimeout(3)\n"
                        "try: d=c.recv(100)\n"
                        "except Exception: d=b''\n"
                        "print('got', d if d else 'nothing', flush=True)\n",
                        theirs + "/s"});
        QVERIFY(listener.waitForReadyRead(10000));
        QCOMPARE(listener.readLine().trimmed(), QByteArray("up"));
        QVERIFY(QFile::rename(theirs + "/s", runtime + "/quorix-client.sock"));
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
        SingleInstance ours;
        QVERIFY(ours.claim());
        QVERIFY(listener.waitForFinished(10000));
        QCOMPARE(listener.readAll().trimmed(), QByteArray("got nothing"));
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
