#pragma once
// Drives the simulated engine's state through its CLI, as a person at a terminal would.

#include <QProcess>
#include <QStringList>

// The exit status of `quorix-sim <args>`; -1 when it did not finish.
inline int runQuorixSim(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUORIX_BUILD_DIR "/bin/quorix-sim"), args);
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
