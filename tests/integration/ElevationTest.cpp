// Elevation with recording stand-ins for osascript and pkexec: the command runs in its directory
// with its environment, and nothing else runs, whatever the bundle's path.

#include "../fakes/AwaitTask.h"
#include "../fakes/FakeProcessRunner.h"
#include "desktop/CommandError.h"
#include "desktop/ConsentPrompt.h"
#include "desktop/qt/LinuxElevation.h"
#include "desktop/qt/MacElevation.h"
#include "desktop/qt/QtProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ScriptedPrompt : public ConsentPrompt {
public:
    bool answer = true;
    QCoro::Task<bool> ask() override { co_return answer; }
};

// Has no trailing slash: users append "/osascript", "/pkexec" or "/qrx".
const QString standIns = QStringLiteral(QUORIX_SOURCE_DIR "/tests/fixtures/elevation");

} // namespace

class ElevationTest : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString bundle;
    QString log;
    QtProcessRunner runner;
    ScriptedPrompt prompt;

    // A log that was never written gives an empty list, which is how tests see that nothing ran.
    // Blank lines are dropped, so indexes count the lines with text.
    QStringList logLines() {
        QFile f(log);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Any kind other than "mac" gives the Linux form. The returned object uses the runner and
    // prompt of this test object, so it must not outlive them.
    std::unique_ptr<Elevation> make(const QString& kind) {
        if (kind == "mac")
            return std::make_unique<MacElevation>(runner, standIns + "/osascript");
        // The empty ServiceHelper means that no installed helper is known, so every command takes
        // the general pkexec form.
        return std::make_unique<LinuxElevation>(runner, prompt, LinuxElevation::ServiceHelper{},
                                                standIns + "/pkexec");
    }

private Q_SLOTS:
    void initTestCase() {
        // A bundle whose path holds blanks, both quotes, a command substitution and backslashes.
        bundle = root.filePath("Quo rix 'q' \"dq\" $(touch PWNED) `touch PWNED2` back\\slash/share/quorix");
        QVERIFY(QDir().mkpath(bundle));
        log = root.filePath("elevation.log");
        // Each folder gets its own copy of the tool: the hostile bundle, one with '=' in its path,
        // and one whose name looks like an option.
        for (const QString& dir : {bundle, root.filePath("a=b"), root.filePath("-P")}) {
            QVERIFY(QDir().mkpath(dir));
            // QFile::copy carries the permissions over, so the copy stays executable.
            QVERIFY(QFile::copy(standIns + "/qrx", dir + "/qrx"));
            // ELEVATION_LOG must not get through to the elevated tool, so the path of the log is
            // put in a file beside each copy of it.
            QFile logPath(dir + "/log-path");
            QVERIFY(logPath.open(QIODevice::WriteOnly));
            logPath.write(log.toLocal8Bit());
        }
        // Sourced by any bash that still sees the client's environment (the stand-ins for
        // osascript and pkexec do; the tool must not).
        const QString bashEnv = root.filePath("bash_env");
        QFile f(bashEnv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[ \"${0##*/}\" = qrx ] && echo 'BASH_ENV sourced by qrx' >>\"$ELEVATION_LOG\"\n");
        f.close();
        qputenv("BASH_ENV", bashEnv.toLocal8Bit());
        qputenv("ELEVATION_LOG", log.toLocal8Bit());
    }
    // qputenv changes the whole process, so a status left by one row would decide the outcome of
    // the next.
    void init() {
        QFile::remove(log);
        qunsetenv("CONSENT_STATUS");
        qunsetenv("PASSWORD_STATUS");
        prompt.answer = true;
    }

    void consent_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("mac, confirmed") << "mac" << true;
        QTest::newRow("mac, refused") << "mac" << false;
        QTest::newRow("linux, confirmed") << "linux" << true;
        QTest::newRow("linux, refused") << "linux" << false;
    }
    void consent() {
        QFETCH(QString, kind);
        QFETCH(bool, confirmed);
        qputenv("CONSENT_STATUS", confirmed ? "0" : "1");
        prompt.answer = confirmed;
        QCOMPARE(awaitTask(make(kind)->askConsent()), confirmed);
        // The number after argv counts the arguments without the program: "-e" and the script make
        // 2. The script is compared word for word, so a change to the dialog's text has to be made
        // here too.
        if (kind == "mac")
            QCOMPARE(logLines(),
                     QStringList({"osascript argv 2", "-e",
                                  "display dialog \"Quorix 需要管理员权限,是否继续?\" with title \"Quorix "
                                  "需要授权\" with icon caution buttons {\"取消\", \"确定\"} default "
                                  "button \"确定\" cancel button \"取消\""}));
    }

    // The expected directory is absolute even where the given one is relative: "-P" has to end up
    // as the folder of that name below the root.
    void hostilePathsRunExactlyTheTool_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("program");   // relative to the working directory, or absolute
        QTest::addColumn<QString>("directory"); // relative ones are relative to the test's root
        QTest::addColumn<QString>("expectedPwd");
        const QString eq = root.filePath("a=b");
        const QString dash = root.filePath("-P");
        for (const QString kind : {"mac", "linux"}) {
            QTest::addRow("%s, hostile bundle", qPrintable(kind)) << kind << "./qrx" << bundle << bundle;
            // env would take a program word holding '=' for an assignment.
            QTest::addRow("%s, program path with =", qPrintable(kind))
                << kind << eq + "/qrx" << bundle << bundle;
            // A relative directory that reads as an option of cd.
            QTest::addRow("%s, relative directory -P", qPrintable(kind)) << kind << "./qrx"
                                                                         << "-P" << dash;
        }
    }
    void hostilePathsRunExactlyTheTool() {
        QFETCH(QString, kind);
        QFETCH(QString, program);
        QFETCH(QString, directory);
        QFETCH(QString, expectedPwd);
        const QString previous = QDir::currentPath();
        // Gives the relative directory "-P" its meaning, since it is resolved against the current
        // directory of this process.
        QDir::setCurrent(root.path());
        const CommandResult result =
            awaitTask(make(kind)->runAsAdministrator({program, "install"}, directory, {{"debug", "no"}}));
        // Restored before the first check, because a failed check returns from the function and
        // would leave later tests in the wrong directory.
        QDir::setCurrent(previous);
        QCOMPARE(result.exitCode, 0);

        const QStringList lines = logLines();
        const qsizetype tool = lines.indexOf("qrx argv 1");
        QVERIFY2(tool > 0, qPrintable(lines.join('\n')));
        // The log would hold this line if BASH_ENV had reached the tool, since initTestCase()
        // points that variable at a file that writes it.
        QVERIFY(!lines.contains("BASH_ENV sourced by qrx"));
        // Nothing of the client's environment arrives (BASH_ENV would have been sourced as root).
        QCOMPARE(lines.mid(tool),
                 QStringList({"qrx argv 1", "install", "pwd " + expectedPwd, "debug no", "env PATH debug"}));
        QCOMPARE(lines.first(),
                 kind == "mac" ? QStringLiteral("osascript argv 2") : QStringLiteral("pkexec argv 11"));
        // A substitution that was carried out would leave PWNED or PWNED2 in the directory of the
        // shell that ran it. The pattern matches both names, and the three places are the root,
        // the bundle and the test's own directory.
        QVERIFY(QDir(root.path()).entryList({"PWNED*"}).isEmpty());
        QVERIFY(QDir(bundle).entryList({"PWNED*"}).isEmpty());
        QVERIFY(QDir::current().entryList({"PWNED*"}).isEmpty());
    }

    // The tools are run by their absolute paths: an empty entry of the inherited PATH (the current
    // directory) or another folder before the system's never chooses them.
    void toolsByAbsolutePath() {
        FakeProcessRunner recorded;
        LinuxElevation onLinux(recorded, prompt);
        awaitTask(onLinux.runAsAdministrator({"./qrx", "install"}, bundle, {}));
        MacElevation onMac(recorded);
        awaitTask(onMac.askConsent());
        awaitTask(onMac.runAsAdministrator({"./qrx", "install"}, bundle, {}));
        // Three runs in the order of the calls: one of pkexec, then two of osascript, which serves
        // on macOS for the question as well as for the command.
        QCOMPARE(recorded.runs.size(), 3);
        QCOMPARE(recorded.runs[0].program, QStringLiteral("/usr/bin/pkexec"));
        QCOMPARE(recorded.runs[1].program, QStringLiteral("/usr/bin/osascript"));
        QCOMPARE(recorded.runs[2].program, QStringLiteral("/usr/bin/osascript"));
    }

    // The general form runs nothing that another user could have changed: the tool, its folder or
    // a folder above, writable by others or theirs. A folder with the sticky bit (as /tmp, where
    // this test's root is) is fine.
    void refusesWhatOthersMayChange_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("change"); // relative to the bundle
        QTest::addColumn<QString>("how");    // group-write, other-write, sticky, owner
        QTest::addColumn<bool>("runs");
        for (const QString kind : {"mac", "linux"}) {
            QTest::addRow("%s, the tool group-writable", qPrintable(kind)) << kind << "qrx"
                                                                           << "group-write" << false;
            QTest::addRow("%s, its folder writable by all", qPrintable(kind)) << kind << "."
                                                                              << "other-write" << false;
            // "../.." leads from the bundle past share to the folder with the hostile name, so the
            // check has to climb beyond the tool's own folder.
            QTest::addRow("%s, a folder above writable by all", qPrintable(kind)) << kind << "../.."
                                                                                  << "other-write" << false;
            // In a sticky folder others may add entries but cannot rename or delete those of
            // another owner, so the path to the tool cannot be swapped.
            QTest::addRow("%s, a folder above writable by all, sticky", qPrintable(kind)) << kind << "../.."
                                                                                          << "sticky" << true;
            QTest::addRow("%s, the tool another user's", qPrintable(kind)) << kind << "qrx"
                                                                           << "owner" << false;
            QTest::addRow("%s, its folder another user's", qPrintable(kind)) << kind << "."
                                                                             << "owner" << false;
        }
    }
    void refusesWhatOthersMayChange() {
        QFETCH(QString, kind);
        QFETCH(QString, change);
        QFETCH(QString, how);
        QFETCH(bool, runs);
        // Skipped before anything is changed, so there is nothing to put back.
        if (how == "owner" && getuid() != 0)
            QSKIP("giving a file to another user needs root");
        // The refusal names the plain path, so the dots are resolved first: "bundle/." becomes the
        // bundle itself.
        const QString path = QDir::cleanPath(bundle + "/" + change);
        // Keeps the mode and the owner as they were, for the restoring calls further down.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        // A bit is added to the mode found. From 0755, for example, group-write gives 0775,
        // other-write 0757 and sticky 1757; an owner row keeps 0755.
        const mode_t mode = how == "group-write"   ? before.st_mode | S_IWGRP
                            : how == "other-write" ? before.st_mode | S_IWOTH
                            : how == "sticky"      ? before.st_mode | S_IWOTH | S_ISVTX
                                                   : before.st_mode;
        // st_mode also holds the file type; the mask leaves the permission bits and the set-id and
        // sticky bits, which is what chmod takes.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode & 07777), 0);
        if (how == "owner")
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        bool threw = false;
        // The exception is caught rather than checked on the spot, because the mode and owner must
        // be restored before a check can end the function.
        try {
            awaitTask(make(kind)->runAsAdministrator({"./qrx", "install"}, bundle, {{"debug", "no"}}));
        } catch (const CommandError& e) {
            // A CommandError with another message, or one that names another path, does not count
            // as the refusal and leaves threw false.
            threw = QString::fromUtf8(e.what()).startsWith("refusing to run as administrator: " + path);
        }
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), before.st_mode & 07777), 0);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), before.st_uid, before.st_gid), 0);
        // Both sides are checked: the refusal was raised or not, and the tool itself ran or did
        // not.
        QCOMPARE(threw, !runs);
        QCOMPARE(logLines().contains("qrx argv 1"), runs);
    }

    void elevatedEnvironmentNamesAreChecked() {
        // As a word of the form NAME=value, this pair would read A=B=c and set A instead.
        QVERIFY_THROWS_EXCEPTION(CommandError, awaitTask(make("linux")->runAsAdministrator(
                                                   {"./qrx", "install"}, bundle, {{"A=B", "c"}})));
        // PATH appears in the tool's environment even when the caller passes no variables, so it
        // is set by the elevation and a caller may not replace it.
        QVERIFY_THROWS_EXCEPTION(CommandError, awaitTask(make("mac")->runAsAdministrator(
                                                   {"./qrx", "install"}, bundle, {{"PATH", "/tmp"}})));
        QVERIFY(logLines().isEmpty());
    }

    // Each failure is a non-zero result, and the debug log says which failure it was.
    void failuresAreNonZeroAndExplained_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("reason");
        const QString missing = root.filePath("gone");
        QTest::newRow("mac, password cancelled") << "mac" << QByteArray("PASSWORD_STATUS") << bundle
                                                 << "osascript: the password dialog was cancelled";
        QTest::newRow("linux, password dialog dismissed")
            << "linux" << QByteArray("PASSWORD_STATUS") << bundle
            << "pkexec: the authentication dialog was dismissed, or the command could not run";
        QTest::newRow("linux, no polkit agent")
            << "linux" << QByteArray("PKEXEC_NO_AGENT") << bundle
            << "pkexec could not ask for authorisation (is a polkit agent running?): Error executing command "
               "as another user: No authentication agent found.";
        QTest::newRow("mac, directory cannot be entered")
            << "mac" << QByteArray() << missing
            << "the elevated command could not enter its working directory";
        QTest::newRow("linux, directory cannot be entered")
            << "linux" << QByteArray() << missing
            << "the elevated command could not enter its working directory";
    }
    void failuresAreNonZeroAndExplained() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, variable);
        QFETCH(QString, directory);
        QFETCH(QString, reason);
        if (!variable.isEmpty())
            qputenv(variable.constData(),
                    variable == "PASSWORD_STATUS" ? (kind == "mac" ? "1" : "126") : "1");
        // Has to come before the run. It does more than silence the message: Qt Test fails the
        // test if the expected message does not arrive.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(reason));
        const CommandResult result =
            awaitTask(make(kind)->runAsAdministrator({"./qrx", "install"}, directory, {}));
        // init() does not reset every variable used here, and a failed check below would return
        // early, so the variable is removed first.
        if (!variable.isEmpty())
            qunsetenv(variable.constData());
        QVERIFY(result.exitCode != 0);
        QVERIFY(logLines().indexOf("qrx argv 1") < 0);
    }

    // An installed package's helper, under the hostile bundle path: the service tool's two runs
    // go through it (pkexec names the helper alone, which polkit's action describes), with the
    // same clean environment; any other command keeps the general form.
    void installedHelperRunsTheTwoServiceCommands() {
        // The bundle is share/quorix below the hostile folder, so two steps up and down into
        // libexec is where an installation in that folder would hold the helper.
        const QString libexec = QDir::cleanPath(bundle + "/../../libexec");
        QVERIFY(QDir().mkpath(libexec));
        const QString helper = libexec + "/quorix-service";
        // QFile::copy does not overwrite, so an existing helper has to be removed first.
        QFile::remove(helper);
        QVERIFY(QFile::copy(QUORIX_SOURCE_DIR "/packaging/quorix-service", helper));
        LinuxElevation elevation(runner, prompt, {helper, bundle}, standIns + "/pkexec");
        struct Row {
            QStringList command;
            QMap<QString, QString> env;
            QStringList expected;
        };
        // Each row has the command, its environment and the complete log. The first names the tool
        // directly and the second goes through bash, yet both reach the helper as a single word:
        // "pkexec argv 2" counts the helper and that word. The tool then starts in the bundle,
        // with debug set for install and unset for restart.
        const QList<Row> rows{
            {{"./qrx", "install"},
             {{"debug", "no"}},
             {"pkexec argv 2", helper, "install", "qrx argv 1", "install", "pwd " + bundle, "debug no",
              "env PATH debug"}},
            {{"/bin/bash", "qrx", "restart"},
             {},
             {"pkexec argv 2", helper, "restart", "qrx argv 1", "restart", "pwd " + bundle, "debug unset",
              "env PATH"}},
        };
        for (const Row& row : rows) {
            // init() runs once for the whole function, so each row has to clear the log itself.
            QFile::remove(log);
            const CommandResult result =
                awaitTask(elevation.runAsAdministrator(row.command, bundle, row.env));
            QCOMPARE(result.exitCode, 0);
            QCOMPARE(logLines(), row.expected);
        }
        // Not one of the two: another word, another directory, another environment.
        QVERIFY(LinuxElevation::helperVerb({"./qrx", "stop"}, bundle, {}, bundle).isEmpty());
        QVERIFY(LinuxElevation::helperVerb({"./qrx", "install"}, root.path(), {{"debug", "no"}}, bundle)
                    .isEmpty());
        QVERIFY(LinuxElevation::helperVerb({"./qrx", "install"}, bundle, {}, bundle).isEmpty());
        // The command, directory and environment all fit here; the empty bundle path alone keeps
        // the helper out.
        QVERIFY(LinuxElevation::helperVerb({"./qrx", "install"}, bundle, {{"debug", "no"}}, {}).isEmpty());
        QFile::remove(log);
        // "stop" is no word of the helper, yet the command still runs and succeeds through the
        // general form, which shows in the longer argument list of pkexec.
        QCOMPARE(awaitTask(elevation.runAsAdministrator({"./qrx", "stop"}, bundle, {})).exitCode, 0);
        QVERIFY(logLines().value(0).startsWith("pkexec argv ") && logLines().value(0) != "pkexec argv 2");

        // The helper refuses anything but one of its words.
        for (const QStringList& args : {QStringList{}, QStringList{"stop"}, QStringList{"install", "x"}}) {
            // The helper is started directly, so this is its own check of its arguments: no word,
            // an unknown word and a word too many each end with status 2.
            QProcess p;
            p.start(helper, args);
            QVERIFY(p.waitForFinished(10000));
            QCOMPARE(p.exitCode(), 2);
        }
    }

    // The helper is used only when it and its folder belong to root, nobody else may write them,
    // and the installed polkit action names it.
    void installedHelperIsFoundOnlyWhenSafe() {
        // A folder of its own, with bin and libexec side by side: the search starts from the
        // program's folder, and the helper is found in the libexec next to it.
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("bin")) && QDir().mkpath(dir.filePath("libexec")));
        const QString helper = dir.filePath("libexec/quorix-service");
        QVERIFY(QFile::copy(QUORIX_SOURCE_DIR "/packaging/quorix-service", helper));
        const QString policy = dir.filePath("net.quorix.Quorix.policy");
        // Truncates the file, so each call leaves one path in the policy, and the previous one is
        // gone.
        auto writePolicy = [&](const QString& path) {
            QFile f(policy);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("<annotate key=\"org.freedesktop.policykit.exec.path\">" + path.toUtf8() + "</annotate>");
        };
        const QString appDir = dir.filePath("bin");
        QCOMPARE(LinuxElevation::installedServiceHelper(appDir, policy), QString()); // no policy
        writePolicy("/opt/elsewhere/libexec/quorix-service");
        QCOMPARE(LinuxElevation::installedServiceHelper(appDir, policy), QString()); // names another
        // The canonical path is written because the lookup returns that form, and the temporary
        // folder may itself be reached through a symbolic link.
        writePolicy(QFileInfo(helper).canonicalFilePath());
        // The refusals above hold for any user. From here on the helper has to be root's file, and
        // a copy belongs to whoever runs the test.
        if (getuid() != 0)
            QSKIP("the helper found only as root's file: run as root to see it found");
        // From here one permission is loosened at a time and then taken back, so each refusal has
        // a single cause and the last lookup succeeds with everything restored.
        QFile::setPermissions(dir.filePath("libexec"),
                              QFile::permissions(dir.filePath("libexec")) | QFileDevice::WriteOther);
        QCOMPARE(LinuxElevation::installedServiceHelper(appDir, policy), QString()); // folder writable
        QFile::setPermissions(dir.filePath("libexec"),
                              QFile::permissions(dir.filePath("libexec")) & ~QFileDevice::WriteOther);
        QFile::setPermissions(helper, QFile::permissions(helper) | QFileDevice::WriteGroup);
        QCOMPARE(LinuxElevation::installedServiceHelper(appDir, policy), QString()); // file writable
        QFile::setPermissions(helper, QFile::permissions(helper) & ~QFileDevice::WriteGroup);
        QCOMPARE(LinuxElevation::installedServiceHelper(appDir, policy),
                 QFileInfo(helper).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(ElevationTest)
#include "ElevationTest.moc"
