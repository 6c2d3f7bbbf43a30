#pragma once
// Runs the service tool's command lines, plainly or with administrator rights, and keeps the
// process-wide flag serviceReady: the background service is installed and running.

#include "desktop/CommandResult.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <chrono>
#include <qcoro/qcorotask.h>

class Elevation;
class ProcessExit;
class ProcessRunner;
class Timers;

struct ServicePaths {
    QString appDir;       // default working directory; pgrep runs here
    QString resourcesDir; // holds the service tool
    QString toolName;
    static ServicePaths bundle();
};

class CommandRunner : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool serviceReady READ serviceReady NOTIFY serviceReadyChanged)

public:
    CommandRunner(ProcessRunner& runner, Elevation& elevation, Timers& timers, ProcessExit& exit,
                  ServicePaths paths = ServicePaths::bundle(), QObject* parent = nullptr);

    bool serviceReady() const { return m_serviceReady; }
    void setServiceReady(bool ready);

    // One command line, split as a POSIX shell splits it. Elevated: the consent dialog first;
    // a refusal ends the client with status 0 (ExitRequested is raised after). The working
    // directory defaults to appDir. Throws CommandError when the program cannot be run.
    QCoro::Task<CommandResult> runCommand(QString command, bool elevated = false,
                                          QString workingDirectory = {});
    // "./qrx install" with administrator rights, after the consent dialog.
    QCoro::Task<CommandResult> runElevatedInstall(QString workingDirectory, QMap<QString, QString> extraEnv);

    // The daemon runs (pgrep) and the tool vouches for it (vercheck).
    QCoro::Task<bool> checkDaemon();
    // Installs the service; true, or the client ends with status 0 when no daemon appears.
    QCoro::Task<bool> installService(QString serviceName);
    // True when the restart command succeeded; serviceReady is left as it is.
    QCoro::Task<bool> restartService();

    // The pgrep command line that finds the daemon: it prints the daemon's command line.
    static QString daemonQuery();

    // After an installation that exited 0: how long the daemon may take to appear, counted from
    // the end of the installation, and how often it is looked for meanwhile.
    static constexpr std::chrono::milliseconds daemonGrace{5000};
    static constexpr std::chrono::milliseconds daemonPoll{250};

Q_SIGNALS:
    void serviceReadyChanged(bool ready);

private:
    QCoro::Task<CommandResult> runElevated(QStringList command, QString workingDirectory,
                                           QMap<QString, QString> extraEnv);

    ProcessRunner& m_runner;
    Elevation& m_elevation;
    Timers& m_timers;
    ProcessExit& m_exit;
    ServicePaths m_paths;
    bool m_serviceReady = false;
};
