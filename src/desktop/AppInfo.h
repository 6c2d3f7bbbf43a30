#pragma once

#include <QString>

struct AppInformation {
    QString name;    // the name launch at login registers
    QString version; // the client's own version, 1.0.15 say
};

// The application's own information, read once and kept for the run.
class AppInfo {
public:
    virtual ~AppInfo() = default;
    virtual AppInformation information() = 0;
};
