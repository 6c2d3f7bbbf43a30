#include "QtDesktopServices.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>

bool QtUrlOpener::open(const QUrl& url) {
    return isWebUrl(url) && QDesktopServices::openUrl(url);
}

void QtClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

AppInformation QtAppInfo::information() {
    if (!m_info) {
        m_info = AppInformation{QCoreApplication::applicationName(), QCoreApplication::applicationVersion()};
    }
    return *m_info;
}
