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

class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
};

// Name, version and build number as the application was built (QCoreApplication's own).
class QtAppInfo : public AppInfo {
public:
    AppInformation information() override;

private:
    std::optional<AppInformation> m_info;
};
