// Process entry: a tray application with no window and no task-bar entry.

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorix");
    QApplication::setApplicationVersion(QStringLiteral(QUORIX_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    QSystemTrayIcon tray(QIcon(QStringLiteral(":/images/tray_icon_blue.png")));
    tray.setToolTip(QStringLiteral("Quorix"));
    tray.show();

    return QApplication::exec();
}
