// The process runner with real processes.

#include "../fakes/AwaitTask.h"
#include "desktop/CommandError.h"
#include "desktop/CommandLine.h"
#include "desktop/qt/QtProcessRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {

// Runs real programs through QtProcessRunner and checks exit status, output, echo, environment and
// start failures. Each case turns a command text into a ProcessSpec with this helper, whose first
// word is the program and the rest its arguments, then blocks in awaitTask. A program that ran
// gives a CommandResult whatever its status, while one that could not start throws CommandError.
// The text must hold at least one word.
ProcessSpec line(const QString& commandLine, const QString& dir = {}) {
    const QStringList words = CommandLine::split(commandLine);
    return ProcessSpec{words.first(), words.mid(1), dir, {}, true, commandLine};
}

// Captures what the client writes to its own standard output while `body` runs.
template <typename F> QByteArray capturedStdout(F&& body) {
    // Text still buffered from earlier output would otherwise be flushed into the temporary file.
    std::fflush(stdout);
    QTemporaryFile file;
    file.open();
    const int saved = dup(1);
    // Swaps descriptor 1 itself, so both stdio output and direct writes to the descriptor are
    // captured.
    dup2(file.handle(), 1);
    body();
    // Must come before descriptor 1 is restored, or buffered output would go to the real standard
    // output.
    std::fflush(stdout);
    dup2(saved, 1);
    ::close(saved);
    // The duplicated descriptor shares its offset with the file, so the writes left it at the end.
    file.seek(0);
    return file.readAll();
}

} // namespace

class ProcessRunnerTest : public QObject {
    Q_OBJECT

    QtProcessRunner runner;
    QTemporaryDir dir;

private Q_SLOTS:
    void exitStatusesAreData_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("0") << "sh -c 'printf ok'" << 0 << "ok"
                           << "";
        QTest::newRow("1") << "sh -c 'printf out; printf err >&2; exit 1'" << 1 << "out"
                           << "err";
        QTest::newRow("127 from a shell") << "sh -c 'no-such-program-here'" << 127 << ""
                                          << "1: no-such-program-here: not found\n";
        // A death by signal is reported the way a shell does it, as 128 plus the signal number:
        // SIGTERM is 15, which gives 143.
        QTest::newRow("killed by a signal") << "sh -c 'kill -TERM $$'" << 128 + 15 << ""
                                            << "";
    }
    void exitStatusesAreData() {
        QFETCH(QString, command);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const CommandResult r = awaitTask(runner.run(line(command)));
        QCOMPARE(r.exitCode, status);
        QCOMPARE(r.stdOut, out);
        // The shell puts its own name before the message, so only the end is compared. An empty
        // expectation needs its own test, because every string ends with the empty one.
        QVERIFY2(err.isEmpty() ? r.stdErr.isEmpty() : r.stdErr.endsWith(err), qPrintable(r.stdErr));
    }

    void echoesTheLineThenTheOutput() {
        const QByteArray echoed =
            capturedStdout([&] { awaitTask(runner.run(line("printf '%s\\n' 'a b'"))); });
        // The words keep their quotes in the echoed line, while the output shows that 'a b'
        // arrived as one argument.
        QCOMPARE(echoed, QByteArray("$ printf '%s\\n' 'a b'\na b\n"));
        ProcessSpec quiet = line("printf secret");
        // With echo off, neither the command line nor the output reaches standard output.
        quiet.echo = false;
        QCOMPARE(capturedStdout([&] { awaitTask(runner.run(quiet)); }), QByteArray());
    }

    void environmentAndDirectory() {
        // The single quotes keep the script one argument, so the inner shell expands both
        // variables and prints "no", a space and the directory.
        ProcessSpec spec = line("sh -c 'printf \"%s %s\" \"$debug\" \"$PWD\"'", dir.path());
        spec.extraEnv.insert("debug", "no");
        QCOMPARE(awaitTask(runner.run(spec)).stdOut, "no " + dir.path());

        // A program named without a directory is looked up along the PATH of the call.
        QFile tool(dir.filePath("quorix-test-tool"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.write("#!/bin/sh\nprintf found\n");
        // Linux refuses to execute a file that is still open for writing, and closing also flushes
        // the script.
        tool.close();
        tool.setPermissions(tool.permissions() | QFile::ExeOwner);
        ProcessSpec lookup = line("quorix-test-tool");
        lookup.extraEnv.insert("PATH", dir.path() + ":/usr/bin:/bin");
        QCOMPARE(awaitTask(runner.run(lookup)).stdOut, QStringLiteral("found"));
    }

    void cannotStart_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing program") << "no-such-program-here --x"
                                         << ""
                                         << "program not found";
        // A program given with a slash is not searched for in PATH. Here it is taken relative to
        // the working directory "/".
        QTest::newRow("missing relative program") << "./qrx vercheck"
                                                  << "/"
                                                  << "program not found";
        // The program itself exists, so only the directory can be the cause.
        QTest::newRow("missing working directory") << "true"
                                                   << "/nonexistent/quorix"
                                                   << "working directory";
        QTest::newRow("not a program") << "/etc/hostname"
                                       << ""
                                       << "/etc/hostname";
    }
    void cannotStart() {
        QFETCH(QString, command);
        QFETCH(QString, directory);
        QFETCH(QString, message);
        try {
            awaitTask(runner.run(line(command, directory)));
            // Reached only when nothing was thrown, so a silent success fails the case.
            QFAIL("no error");
        } catch (const CommandError& e) {
            QVERIFY2(QString(e.what()).contains(message), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(ProcessRunnerTest)
#include "ProcessRunnerTest.moc"
