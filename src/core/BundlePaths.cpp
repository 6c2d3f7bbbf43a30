/*
 * Finds the running executable through the operating system and derives the bundle's paths from
 * its directory. Each accessor keeps its result in a function-local static, so the returned
 * references stay valid until the process's statics are destroyed. The other path accessors build
 * on appDir, so a failure to find the executable reaches their callers as CoreError.
 */
#include "BundlePaths.h"

#include "CoreError.h"

#include <QFileInfo>
#include <climits>
#include <cstdlib>

#ifdef __APPLE__
#include <mach-o/dyld.h>
#else
#include <unistd.h>
#endif

namespace {

QString executablePath() {
#ifdef __APPLE__
    uint32_t size = 0;
    // With a size of 0 this call copies nothing and stores the needed buffer size, which the
    // second call then uses.
    _NSGetExecutablePath(nullptr, &size);
    std::string raw(size, '\0');
    if (_NSGetExecutablePath(raw.data(), &size) != 0)
        throw CoreError("cannot determine the path of the running executable");
    char resolved[PATH_MAX];
    if (!realpath(raw.c_str(), resolved))
        throw CoreError("cannot resolve the path of the running executable");
    return QString::fromUtf8(resolved);
#else
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        throw CoreError("cannot determine the path of the running executable");
    // readlink writes no terminating NUL, so the length is passed explicitly.
    return QString::fromLocal8Bit(buf, n);
#endif
}

} // namespace

namespace BundlePaths {

const QString& appDir() {
    // If executablePath throws, the static stays uninitialised and the next call tries again. For
    // /opt/quorix/bin/app the result is /opt/quorix/bin.
    static const QString dir = QFileInfo(executablePath()).path();
    return dir;
}

const QString& resourcesDir() {
#ifdef __APPLE__
    static const QString dir = appDir() + QStringLiteral("/../Resources");
#else
    static const QString dir = appDir() + QStringLiteral("/../share/quorix");
#endif
    return dir;
}

const QString& toolName() {
    static const QString name = QStringLiteral("qrx");
    return name;
}

const QString& coreLibraryPath() {
#ifdef __APPLE__
    static const QString path =
        appDir() + QStringLiteral("/../Frameworks") + QStringLiteral("/lib_quorix.dylib");
#else
    static const QString path = appDir() + QStringLiteral("/../lib") + QStringLiteral("/lib_quorix.so");
#endif
    return path;
}

const QString& viewsLibraryPath() {
#ifdef __APPLE__
    static const QString path = appDir() + QStringLiteral("/../PlugIns/libquorix_views.dylib");
#else
    static const QString path = appDir() + QStringLiteral("/../lib/libquorix_views.so");
#endif
    return path;
}

} // namespace BundlePaths
