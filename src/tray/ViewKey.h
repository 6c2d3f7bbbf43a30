#pragma once
// The views the window shows, by their keys: what the controller's viewKey says, and what QML
// compares it with (Controller.viewKeys.about, …). The values are the views' own names.

#include <QObject>
#include <QString>

class ViewKeys {
    Q_GADGET
    Q_PROPERTY(QString about MEMBER about CONSTANT)
    Q_PROPERTY(QString keyLogin MEMBER keyLogin CONSTANT)
    Q_PROPERTY(QString confirmQuit MEMBER confirmQuit CONSTANT)
    Q_PROPERTY(QString confirmLeaveNetwork MEMBER confirmLeaveNetwork CONSTANT)
    Q_PROPERTY(QString devices MEMBER devices CONSTANT)

public:
    QString about = QStringLiteral("about");
    QString keyLogin = QStringLiteral("authkey");
    QString confirmQuit = QStringLiteral("exit");         // leave the application
    QString confirmLeaveNetwork = QStringLiteral("quit"); // leave the network
    QString devices = QStringLiteral("devices");          // find a device
    // No view: the state a refresh leaves.
    QString connected = QStringLiteral("connected");
    QString disconnected = QStringLiteral("disconnected");
};

inline const ViewKeys ViewKey;
