/*
 * Runs a command as a child process and gathers its exit code and both output streams without
 * blocking the event loop. The working directory and the environment are settled first, because
 * the search for the executable uses both. While the process runs, the coroutine is suspended and
 * signal handlers collect the output, echoing it when asked. A command that cannot be found or
 * started throws CommandError; one that runs and fails is an ordinary result with its exit code.
 */
#include "QtProcessRunner.h"

#include "desktop/CommandError.h"
#include "desktop/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <qcoro/qcorosignal.h>

namespace {

bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Turns QProcess's private stateChanged signal into one that QCoro can await.
class ProcessEnd : public QObject {
    Q_OBJECT
public:
    explicit ProcessEnd(QProcess& process) {
        connect(&process, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
            if (state == QProcess::NotRunning)
                emit ended();
        });
    }
Q_SIGNALS:
    void ended();
};

void copyTo(FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed at once, so that a long command's output appears as it arrives.
    std::fflush(stream);
}

} // namespace

QString QtProcessRunner::findProgram(const QString& program, const QString& path,
                                     const QString& workingDirectory) {
    if (program.isEmpty())
        return {};
    // The search path plays no part here: "bin/tool" in "/work" gives "/work/bin/tool", and an
    // absolute path stays as it is.
    if (program.contains('/')) {
        const QString candidate = QDir(workingDirectory).absoluteFilePath(program);
        return isExecutableFile(candidate) ? candidate : QString();
    }
    for (const QString& dir : path.split(':')) {
        const QString candidate = QDir(dir.isEmpty() ? workingDirectory : dir).absoluteFilePath(program);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

QCoro::Task<CommandResult> QtProcessRunner::run(ProcessSpec spec) {
    const QString workingDirectory =
        spec.workingDirectory.isEmpty() ? QDir::currentPath() : spec.workingDirectory;
    if (!QFileInfo(workingDirectory).isDir())
        throw CommandError("working directory does not exist: " + workingDirectory.toStdString());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = spec.extraEnv.begin(); it != spec.extraEnv.end(); ++it)
        env.insert(it.key(), it.value());
    // Looked up after extraEnv is merged in, so a caller's own PATH also decides which executable
    // is found.
    const QString executable = findProgram(spec.program, env.value(QStringLiteral("PATH")), workingDirectory);
    if (executable.isEmpty())
        throw CommandError("program not found: " + spec.program.toStdString());

    if (spec.echo) {
        // displayLine changes only what is printed; the process still gets spec.arguments.
        const QString line = spec.displayLine.isEmpty()
                                 ? CommandLine::join(QStringList{spec.program} + spec.arguments)
                                 : spec.displayLine;
        copyTo(stdout, ("$ " + line + '\n').toLocal8Bit());
    }

    QProcess process;
    process.setProgram(executable);
    process.setArguments(spec.arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(env);
    QByteArray out, err;
    const bool echo = spec.echo;
    // The captured locals live in the coroutine's frame, so these references stay valid while run
    // is suspended.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [&] {
        const QByteArray chunk = process.readAllStandardOutput();
        out += chunk;
        if (echo)
            copyTo(stdout, chunk);
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process, [&] {
        const QByteArray chunk = process.readAllStandardError();
        err += chunk;
        if (echo)
            copyTo(stderr, chunk);
    });

    // Waiting on the state rather than on finished(): a start failure ends the wait at once.
    ProcessEnd end(process);
    process.start();
    // The state is tested before waiting: if start() has already failed, ended has been emitted
    // and waiting for it would never finish.
    while (process.state() != QProcess::NotRunning)
        co_await qCoro(&end, &ProcessEnd::ended);
    // Only a failed start throws; a process that crashes later goes on to the exit code below.
    if (process.error() == QProcess::FailedToStart)
        throw CommandError("cannot start " + executable.toStdString() + ": " +
                           process.errorString().toStdString());

    // Takes what is still buffered after the handlers' last call, so the result holds the whole
    // output.
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
    // On Unix exitCode() is the signal's number after a crash: signal 9 gives 137.
    CommandResult result;
    // A process ended by a signal reports 128 + the signal, as a shell does.
    result.exitCode =
        process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128 + process.exitCode();
    result.stdOut = QString::fromLocal8Bit(out);
    result.stdErr = QString::fromLocal8Bit(err);
    co_return result;
}

#include "QtProcessRunner.moc"
