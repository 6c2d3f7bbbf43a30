#pragma once

#include "desktop/Settings.h"

#include <QString>

// Two process-wide stores: a settings map loaded at start from a JSON file (never written back
// after start-up), and the platform's preferences store (QSettings), which persists. Reads look
// in the map first; writes go to both.
class SettingsStore : public Settings {
public:
    // Opens both stores: the settings file (created holding {} when absent) and the preferences
    // store. A file that does not parse, or holds no object, is left as it is and the map
    // starts empty. Throws std::runtime_error "Unable to get application documents directory"
    // when there is no place for the file.
    static void initialise();
    static void initialise(const QString& settingsFile);
    // The settings file of this platform: macOS the Documents folder, Linux
    // $XDG_CONFIG_HOME/Quorix/settings.json; empty when there is no such place.
    static QString defaultSettingsFile();

    std::optional<QString> autoUpdate() override;
    QCoro::Task<> setAutoUpdate(QString value) override;

    static constexpr const char* keyPrefix = "quorix.";
};
