// The least a tray client of this engine does before its icon appears: the daemon check (the
// same two processes), then a tray icon. The footprint benchmark compares the client with it.

#include <QApplication>
#include <QIcon>
#include <QProcess>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QString resources = QStringLiteral(QUORIX_BUILD_DIR "/share/quorix");
    QProcess pgrep;
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-af"), QStringLiteral("quorixd")});
    pgrep.waitForFinished();
    QProcess vercheck;
    vercheck.setWorkingDirectory(resources);
    vercheck.start(QStringLiteral("/bin/bash"), {QStringLiteral("qrx"), QStringLiteral("vercheck")});
    vercheck.waitForFinished();
    QSystemTrayIcon icon(QIcon(QStringLiteral(QUORIX_SOURCE_DIR "/images/tray_icon_blue.png")));
    icon.setToolTip(QStringLiteral("minimal"));
    icon.show();
    return QApplication::exec();
}
