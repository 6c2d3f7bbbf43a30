#pragma once
// The loaded core library. Each operation calls the export of the same name and hands back its
// raw result; exports are looked up on first use, a failed lookup is retried on the next call,
// and the library is never closed. LoadedCore (Core.h) wraps these in the caller's sequence.

#include "CoreAbi.h"

#include <QString>

class CoreBridge {
public:
    // Opens the library at `libraryPath`; throws CoreError with the loader's message.
    explicit CoreBridge(const QString& libraryPath);
    // Opens the library at the bundle's core library path.
    CoreBridge();
    CoreBridge(const CoreBridge&) = delete;
    CoreBridge& operator=(const CoreBridge&) = delete;

    char* GetVersion();
    CoreResult GetStatus();
    CoreResult GetPrefs();
    CoreResult StartPrefs(char* prefs, char* reserved);
    int32_t LoginByAuthKey(char* args);
    CoreResult LoginByWeb(char* args);
    int32_t Logout();

private:
    template <typename Fn> Fn resolve(Fn& entry, const char* name);

    void* m_handle = nullptr;
    GetVersionFn m_getVersion = nullptr;
    GetStatusFn m_getStatus = nullptr;
    GetPrefsFn m_getPrefs = nullptr;
    StartPrefsFn m_startPrefs = nullptr;
    LoginByAuthKeyFn m_loginByAuthKey = nullptr;
    LoginByWebFn m_loginByWeb = nullptr;
    LogoutFn m_logout = nullptr;
};
