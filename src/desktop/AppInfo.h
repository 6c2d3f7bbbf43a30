#pragma once

#include <QString>

struct AppInformation {
    QString name;
    QString packageName;
    QString version;
    QString buildNumber;
    QString buildSignature;
};

// The application's own information, read once and kept for the run.
class AppInfo {
public:
    virtual ~AppInfo() = default;
    virtual AppInformation information() = 0;
};
