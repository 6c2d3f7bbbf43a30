#pragma once
// The core library as the controller uses it: one operation per export, in the caller's
// sequence of CoreCalls. Tests stand a fake in for it.

#include "CoreCalls.h"

#include <QStringList>
#include <string>

class Core {
public:
    virtual ~Core() = default;
    // Each throws CoreError when the export is missing or its text cannot be read.
    virtual std::string version() = 0;
    virtual CoreReply status() = 0;
    virtual CoreReply prefs() = 0;
    virtual CoreReply startPrefs(const std::string& prefsJson) = 0;
    virtual int32_t loginByAuthKey(const QStringList& args) = 0;
    virtual CoreReply loginByWeb(const QStringList& args) = 0;
    virtual int32_t logout() = 0;
};

// The real core library, loaded once and never closed.
class LoadedCore : public Core {
public:
    LoadedCore() = default;
    explicit LoadedCore(const QString& libraryPath) : m_bridge(libraryPath) {}
    std::string version() override { return CoreCalls::version(m_bridge); }
    CoreReply status() override { return CoreCalls::status(m_bridge); }
    CoreReply prefs() override { return CoreCalls::prefs(m_bridge); }
    CoreReply startPrefs(const std::string& prefsJson) override {
        return CoreCalls::startPrefs(m_bridge, prefsJson);
    }
    int32_t loginByAuthKey(const QStringList& args) override {
        return CoreCalls::loginByAuthKey(m_bridge, args);
    }
    CoreReply loginByWeb(const QStringList& args) override { return CoreCalls::loginByWeb(m_bridge, args); }
    int32_t logout() override { return CoreCalls::logout(m_bridge); }

private:
    CoreBridge m_bridge;
};
