#pragma once
// The core library as the controller uses it: one operation per export. Tests stand a fake in
// for it; LoadedCore is the real library.

#include "CoreBridge.h"

#include <QStringList>
#include <string>

struct CoreReply {
    std::string text; // valid UTF-8
    int32_t code = 0;
};

class Core {
public:
    virtual ~Core() = default;
    // Each throws CoreError when the export is missing or its text cannot be read; the login
    // calls also when an argument holds a separator of the argument text (see argListText).
    virtual std::string version() = 0;
    virtual CoreReply status() = 0;
    virtual CoreReply prefs() = 0;
    virtual CoreReply startPrefs(const std::string& prefsJson) = 0;
    virtual int32_t loginByAuthKey(const QStringList& args) = 0;
    virtual CoreReply loginByWeb(const QStringList& args) = 0;
    virtual int32_t logout() = 0;
};

// The real core library, loaded once and never closed. Around each export: argument texts are
// made on the C heap and freed on every path out (also when reading the result throws); a
// result's text is read before its code; returned texts are copied and never freed. Secrets in
// arguments (auth keys) are zeroed before they are freed and never logged.
class LoadedCore : public Core {
public:
    // The library at the bundle's core library path, or at `libraryPath`; throws CoreError with
    // the loader's message.
    LoadedCore() = default;
    explicit LoadedCore(const QString& libraryPath) : m_bridge(libraryPath) {}

    std::string version() override;
    CoreReply status() override;
    CoreReply prefs() override;
    CoreReply startPrefs(const std::string& prefsJson) override;
    int32_t loginByAuthKey(const QStringList& args) override;
    CoreReply loginByWeb(const QStringList& args) override;
    int32_t logout() override;

private:
    CoreBridge m_bridge;
};
