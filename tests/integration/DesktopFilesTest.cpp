// The files the client writes or reads in the user's folders, with real files in a temporary
// HOME: the settings stores, and the launch-at-login files compared with golden files.

#include "../fakes/AwaitTask.h"
#include "desktop/qt/FileLaunchAtLogin.h"
#include "desktop/qt/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as an empty array, so a match with non-empty bytes also
// proves that the file exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFile creates a file but not its folder, so the folder is made first. WriteOnly truncates:
// whatever the path held before is replaced whole.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Ends with a slash, so a bare file name can be appended. The macro has to expand to a string
// literal, since it is joined to the next one at compile time.
const QString golden = QStringLiteral(QUORIX_SOURCE_DIR "/tests/fixtures/launch_at_login/");

// An executable path holding every character with a meaning in either file format.
const QString hostilePath = QStringLiteral("/home/a b/Apps & <Tools>/\"Q\" 100%/$HOME/it's\\quorix");

} // namespace

// The tests share one temporary HOME, and init() resets just the two settings stores. A test that
// leaves anything else behind, such as a folder in place of a file, has to clear it away itself.
// SettingsStore objects are made afresh for each call, so the values checked come from state that
// outlives the object.
class DesktopFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    QString settingsFile;

private Q_SLOTS:
    void initTestCase() {
        // QSettings fixes its paths on first use: the temporary HOME comes first.
        qputenv("HOME", home.path().toLocal8Bit());
        // The folder is "config" and not the usual ".config", so code that ignored XDG_CONFIG_HOME
        // would arrive at another path and fail the comparisons.
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
        // With organisation and application both "Quorix", the preferences store is then
        // config/Quorix/Quorix.conf, the path that the tests below damage or block on purpose.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath("config"));
        settingsFile = home.filePath("config/Quorix/settings.json");
        QCoreApplication::setOrganizationName("Quorix");
        QCoreApplication::setApplicationName("Quorix");
    }
    // Qt Test calls this before each test and again before each data row, so no row starts with
    // the values of the one before.
    void init() {
        QFile::remove(settingsFile);
        QSettings("Quorix", "Quorix").clear();
    }

    void settingsFileIsFoundInTheConfigFolder() {
        QCOMPARE(SettingsStore::defaultSettingsFile(), settingsFile);
        // An empty path is an error; it does not fall back to the default file.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SettingsStore::initialise(QString()));
    }

    // Follows the setting through its three states: never set (nullopt), "on", then "off".
    void freshInstallThenToggleAndRestart() {
        SettingsStore::initialise(settingsFile);
        QCOMPARE(readAll(settingsFile), QByteArray("{}")); // created empty
        QCOMPARE(SettingsStore().autoUpdate(), std::nullopt);
        awaitTask([]() -> QCoro::Task<bool> {
            co_await SettingsStore().setAutoUpdate("on");
            co_return true;
        }());
        QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>("on"));
        awaitTask([]() -> QCoro::Task<bool> {
            co_await SettingsStore().setAutoUpdate("off");
            co_return true;
        }());
        // The file is never written after start-up; the preferences store persists.
        QCOMPARE(readAll(settingsFile), QByteArray("{}"));
        // The settings file still holds "{}", so the "off" read after this second initialise can
        // come from the preferences store alone.
        SettingsStore::initialise(settingsFile); // a restart
        QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>("off"));
    }

    // The two stores disagree at the start: preferences "on", file "off". The file wins until
    // setAutoUpdate("on"); from then on the written value wins, although the file still says
    // "off".
    void fileValueWinsUntilWritten() {
        QSettings("Quorix", "Quorix").setValue("quorix.auto_update", "on");
        write(settingsFile, R"({"auto_update": "off", "other": [1, 2]})");
        SettingsStore::initialise(settingsFile);
        QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>("off"));
        awaitTask([]() -> QCoro::Task<bool> {
            co_await SettingsStore().setAutoUpdate("on");
            co_return true;
        }());
        QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>("on"));
        QCOMPARE(readAll(settingsFile), QByteArray(R"({"auto_update": "off", "other": [1, 2]})"));
    }

    // A value the preferences store did not take is not read back as if it had.
    void failedWriteKeepsTheValue() {
        write(settingsFile, R"({"auto_update": "on"})");
        SettingsStore::initialise(settingsFile);
        // The file has to go first, as mkpath fails where a file has the name. A folder in its
        // place blocks writing even for root, which mere permission bits would not.
        QFile::remove(home.filePath("config/Quorix/Quorix.conf"));
        QVERIFY(QDir().mkpath(home.filePath("config/Quorix/Quorix.conf"))); // cannot be written
        // The value is taken by copy, so it lives in the coroutine's own frame for as long as the
        // coroutine does.
        const auto set = [](QString value) -> QCoro::Task<bool> {
            co_await SettingsStore().setAutoUpdate(value);
            co_return true;
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(set("off")));
        QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>("on"));
        // The folder has to go, or the preferences of the following tests could not be written
        // either.
        QVERIFY(QDir(home.filePath("config/Quorix/Quorix.conf")).removeRecursively());
    }

    // A preferences file with a line QSettings cannot read: each write is judged by itself (the
    // store's object keeps reporting that first error), and the line is kept.
    void unparsablePreferencesLineIsKept() {
        const QString conf = home.filePath("config/Quorix/Quorix.conf");
        QVERIFY(QDir().mkpath(QFileInfo(conf).path()));
        // The dot in the key makes no group: QSettings splits groups at slashes, so the key
        // belongs to [General].
        write(conf, "[General]\nquorix.auto_update=on\nnot a setting\n\x01\n[Other]\nkept=1\n");
        write(settingsFile, "{}");
        SettingsStore::initialise(settingsFile);
        QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>("on"));
        // The store starts at "on", so "off", "on", "off" changes the value at each step, and a
        // write that was lost would show at once.
        for (const QString value : {"off", "on", "off"}) {
            // The value is passed as a parameter, which is copied into the coroutine frame; a
            // capture would stay behind in the lambda object.
            awaitTask([](QString v) -> QCoro::Task<bool> {
                co_await SettingsStore().setAutoUpdate(v);
                co_return true;
            }(value));
            QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>(value));
        }
        // The comparison covers the whole file: one value has changed, while the unreadable lines
        // and the other group keep their bytes and their order.
        QCOMPARE(readAll(conf),
                 QByteArray("[General]\nquorix.auto_update=off\nnot a setting\n\x01\n[Other]\nkept=1\n"));
        SettingsStore::initialise(settingsFile); // a restart reads what was written
        QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>("off"));
        QFile::remove(conf);
    }

    // Each row fails at a different stage: an object that is never closed, valid JSON whose root
    // is an array, and a byte (0xff) that cannot occur in UTF-8.
    void unreadableFileIsLeftAsItIs_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("{\"auto_update\": \"off\",");
        QTest::newRow("not an object") << QByteArray("[\"auto_update\", \"off\"]");
        QTest::newRow("not UTF-8") << QByteArray("{\"auto_update\": \"o\xff\"}");
    }
    void unreadableFileIsLeftAsItIs() {
        QFETCH(QByteArray, content);
        // The preferences say "on" and no row's file does, so reading "on" shows that nothing was
        // taken from the broken file.
        QSettings("Quorix", "Quorix").setValue("quorix.auto_update", "on");
        write(settingsFile, content);
        SettingsStore::initialise(settingsFile);
        QCOMPARE(SettingsStore().autoUpdate(), std::optional<QString>("on")); // from the preferences store
        awaitTask([]() -> QCoro::Task<bool> {
            co_await SettingsStore().setAutoUpdate("off");
            co_return true;
        }());
        QCOMPARE(readAll(settingsFile), content);
    }

    void launchAtLoginFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("goldenFile");
        QTest::addColumn<QString>("expectedPath");
        QTest::newRow("macOS, plain") << "mac"
                                      << "/Applications/Quorix.app/Contents/MacOS/Quorix"
                                      << "plain.plist" << home.filePath("Library/LaunchAgents/Quorix.plist");
        QTest::newRow("macOS, hostile path")
            << "mac" << hostilePath << "hostile.plist" << home.filePath("Library/LaunchAgents/Quorix.plist");
        QTest::newRow("Linux, plain") << "linux"
                                      << "/opt/quorix/bin/quorix"
                                      << "plain.desktop" << home.filePath("config/autostart/Quorix.desktop");
        QTest::newRow("Linux, hostile path") << "linux" << hostilePath << "hostile.desktop"
                                             << home.filePath("config/autostart/Quorix.desktop");
    }
    void launchAtLoginFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, executable);
        QFETCH(QString, goldenFile);
        QFETCH(QString, expectedPath);
        // Both classes write plain files, so the macOS and the Linux form are tested through the
        // same base class on whichever system runs the test.
        std::unique_ptr<FileLaunchAtLogin> launch;
        if (kind == "mac")
            launch = std::make_unique<MacLaunchAgent>();
        else
            launch = std::make_unique<LinuxAutostart>();
        launch->setUp("Quorix", executable, {});
        // The rows of one kind share a folder and init() does not touch it, so it is removed here.
        // That also leaves enable() to create it.
        QDir(QFileInfo(expectedPath).absolutePath()).removeRecursively();

        QVERIFY(!awaitTask(launch->isEnabled()));
        QVERIFY(awaitTask(launch->disable())); // nothing to remove: true, nothing changes
        QVERIFY(awaitTask(launch->enable()));  // the folder is made
        QVERIFY(awaitTask(launch->isEnabled()));
        // Compared as strings so that a mismatch is printed as readable text.
        QCOMPARE(QString::fromUtf8(readAll(expectedPath)), QString::fromUtf8(readAll(golden + goldenFile)));
        if (kind == "linux") {
            QProcess validate;
            validate.start("desktop-file-validate", {expectedPath});
            QVERIFY(validate.waitForFinished());
            // Any output fails the check even when the exit code is 0, so a mere warning counts.
            QVERIFY2(validate.exitCode() == 0 && validate.readAll().isEmpty(),
                     "desktop-file-validate complains");
        }
        QVERIFY(awaitTask(launch->disable()));
        QVERIFY(!QFile::exists(expectedPath));
    }

    // An app run from a mounted disk image or a translocated copy is not registered: the path
    // would not exist at the next login.
    void launchAgentRefusedForAPassingPlace() {
        for (const QString exe :
             {"/Volumes/Quorix/Quorix.app/Contents/MacOS/Quorix",
              "/private/var/folders/x/T/AppTranslocation/A1B2/d/Quorix.app/Contents/MacOS/Quorix"}) {
            MacLaunchAgent launch;
            launch.setUp("Quorix", exe, {});
            QVERIFY_THROWS_EXCEPTION(LaunchAtLoginRefused, awaitTask(launch.enable()));
            // The refusal has to come before anything is written, so no file may be left at the
            // agent's path.
            QVERIFY(!QFile::exists(launch.filePath()));
        }
    }

    void launchAtLoginFailureIsAnError() {
        LinuxAutostart launch;
        launch.setUp("Quorix", "/opt/quorix/bin/quorix", {});
        const QString dir = home.filePath("config/autostart");
        // The folder may exist already, and write() cannot open a path that is a folder. With a
        // plain file there, enable() has no way to make its folder, whoever runs the test.
        QDir(dir).removeRecursively();
        write(dir, "a file where the folder should be");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(launch.enable()));
        QFile::remove(dir);
    }
};

// Creates a QCoreApplication before the test object, so no display is needed.
QTEST_GUILESS_MAIN(DesktopFilesTest)
#include "DesktopFilesTest.moc"
