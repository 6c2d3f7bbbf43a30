#pragma once
// Small facilities that Qt itself provides.

#include "desktop/AppInfo.h"
#include "desktop/Clipboard.h"
#include "desktop/UrlOpener.h"

#include <optional>

class QtUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};

// On X11 Qt's clipboard. On Wayland wl-copy (by its path), which sets the selection through the
// compositor's data-control protocol where it has one and else through a short-lived surface of
// its own: Qt's clipboard there needs an input event in one of the client's surfaces.
class QtClipboard : public Clipboard {
public:
    static inline const QString wlCopy = QStringLiteral("/usr/bin/wl-copy");
    bool setText(const QString& text) override;
};

// Name, version and build number as the application was built (QCoreApplication's own).
class QtAppInfo : public AppInfo {
public:
    AppInformation information() override;

private:
    std::optional<AppInformation> m_info;
};
