#pragma once

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The client's own persisted setting: automatic updates, "on" or "off" under "auto_update".
// Every object reads and writes the same process-wide stores, so any number may exist.
class Settings {
public:
    virtual ~Settings() = default;
    virtual std::optional<QString> autoUpdate() = 0;
    virtual QCoro::Task<> setAutoUpdate(QString value) = 0;
};
