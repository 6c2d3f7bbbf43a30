#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>
#include <stdexcept>

// The client runs from a place it will not be at the next login (a mounted disk image, a copy
// the system moved aside): what it would register could not start it.
class LaunchAtLoginRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starting the client when the user logs in: registered exactly while a file of the platform's
// own kind exists. File-system failures are raised (std::runtime_error), not answered false;
// enable raises LaunchAtLoginRefused where the executable's place is not a lasting one.
class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin() = default;
    virtual void setUp(const QString& applicationName, const QString& executablePath,
                       const QStringList& arguments) = 0;
    virtual QCoro::Task<bool> isEnabled() = 0;
    virtual QCoro::Task<bool> enable() = 0;
    virtual QCoro::Task<bool> disable() = 0;
};
