#pragma once

#include <QUrl>

// Opens a web address in the default browser. Only http and https addresses are opened; the
// answer is false for any other, and when the system could not open it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
    static bool isWebUrl(const QUrl& url) {
        return url.isValid() && !url.host().isEmpty() &&
               (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    }
};
