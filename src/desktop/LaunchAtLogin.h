#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// Starting the client when the user logs in: registered exactly while a file of the platform's
// own kind exists. File-system failures are raised (std::runtime_error), not answered false.
class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin() = default;
    virtual void setUp(const QString& applicationName, const QString& executablePath,
                       const QStringList& arguments) = 0;
    virtual QCoro::Task<bool> isEnabled() = 0;
    virtual QCoro::Task<bool> enable() = 0;
    virtual QCoro::Task<bool> disable() = 0;
};
