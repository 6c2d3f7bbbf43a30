#pragma once

#include "desktop/LaunchAtLogin.h"

// Launch at login as one file the client writes: registered exactly while the file exists.
// The platform forms differ only in the file's place and text.
class FileLaunchAtLogin : public LaunchAtLogin {
public:
    void setUp(const QString& applicationName, const QString& executablePath,
               const QStringList& arguments) override;
    QCoro::Task<bool> isEnabled() override;
    QCoro::Task<bool> enable() override;
    QCoro::Task<bool> disable() override;

    virtual QString filePath() const = 0;
    virtual QString fileText() const = 0;

protected:
    QString m_name;
    QString m_executable;
    QStringList m_arguments;
};

// macOS: ~/Library/LaunchAgents/<name>.plist, a launch agent that runs the executable at login.
// Refused for an app that runs from a mounted disk image (/Volumes/…) or a translocated copy
// (…/AppTranslocation/…, where the system runs a downloaded app that was not moved): neither
// path exists at the next login.
class MacLaunchAgent : public FileLaunchAtLogin {
public:
    QCoro::Task<bool> enable() override;
    QString filePath() const override;
    QString fileText() const override;
};

// Linux: $XDG_CONFIG_HOME/autostart/<name>.desktop (~/.config when unset), an XDG autostart
// entry whose Exec line is quoted as the Desktop Entry specification says.
class LinuxAutostart : public FileLaunchAtLogin {
public:
    QString filePath() const override;
    QString fileText() const override;
    // One argument of an Exec key, before the value's own escaping.
    static QString execArgument(const QString& argument);
};
