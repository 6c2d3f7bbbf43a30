/*
 * Each operation goes through resolve(), which looks an export up by name and caches the typed
 * pointer in the member kept for it. A constructor that returns has set m_handle, so every lookup
 * can rely on it.
 */
#include "CoreBridge.h"

#include "BundlePaths.h"
#include "CoreError.h"
#include "Logging.h"

#include <dlfcn.h>

CoreBridge::CoreBridge() : CoreBridge(BundlePaths::coreLibraryPath()) {}

CoreBridge::CoreBridge(const QString& libraryPath) {
    qCDebug(lcCore, "appDir: %s", qUtf8Printable(BundlePaths::appDir()));
    qCDebug(lcCore, "core library: %s", qUtf8Printable(libraryPath));
    // RTLD_NOW makes unresolved functions fail here instead of in a later call; RTLD_LOCAL keeps
    // the library's symbols from resolving references in libraries loaded afterwards.
    m_handle = dlopen(libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        throw CoreError("cannot load the core library: " +
                        std::string(why ? why : libraryPath.toStdString()));
    }
}

template <typename Fn> Fn CoreBridge::resolve(Fn& entry, const char* name) {
    if (!entry) {
        // Clears an older error, so that the text read after a failed dlsym belongs to this
        // lookup.
        dlerror();
        void* symbol = dlsym(m_handle, name);
        if (!symbol) {
            const char* why = dlerror();
            throw CoreError(std::string("the core library has no export ") + name +
                            (why ? std::string(": ") + why : ""));
        }
        // Nothing checks the signature: it must match the type of the member passed as entry.
        entry = reinterpret_cast<Fn>(symbol);
    }
    return entry;
}

char* CoreBridge::GetVersion() {
    return resolve(m_getVersion, "GetVersion")();
}
CoreResult CoreBridge::GetStatus() {
    return resolve(m_getStatus, "GetStatus")();
}
CoreResult CoreBridge::GetPrefs() {
    return resolve(m_getPrefs, "GetPrefs")();
}
CoreResult CoreBridge::StartPrefs(char* prefs, char* reserved) {
    return resolve(m_startPrefs, "StartPrefs")(prefs, reserved);
}
int32_t CoreBridge::LoginByAuthKey(char* args) {
    return resolve(m_loginByAuthKey, "LoginByAuthKey")(args);
}
CoreResult CoreBridge::LoginByWeb(char* args) {
    return resolve(m_loginByWeb, "LoginByWeb")(args);
}
int32_t CoreBridge::Logout() {
    return resolve(m_logout, "Logout")();
}
