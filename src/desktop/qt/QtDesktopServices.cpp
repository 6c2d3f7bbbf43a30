/*
 * Opens web addresses, sets the clipboard and reports the application's name and version. Setting
 * the clipboard blocks the caller until the outcome is known.
 */
#include "QtDesktopServices.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>

bool QtUrlOpener::open(const QUrl& url) {
    // The check comes first, so an address it refuses never reaches the desktop's handler.
    return isWebUrl(url) && QDesktopServices::openUrl(url);
}

bool QtClipboard::setText(const QString& text) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // wl-copy answers once the selection is set, and serves it from a process of its own
        // after that; it takes milliseconds.
        QProcess copy;
        copy.start(wlCopy, {QStringLiteral("--type"), QStringLiteral("text/plain;charset=utf-8")});
        if (!copy.waitForStarted(1000))
            return false;
        copy.write(text.toUtf8());
        // wl-copy reads its input to the end: without this it would go on waiting and the call
        // would time out.
        copy.closeWriteChannel();
        if (!copy.waitForFinished(2000)) {
            copy.kill();
            copy.waitForFinished(500);
            return false;
        }
        return copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    return clipboard->text() == text;
}

AppInformation QtAppInfo::information() {
    // Read once and kept: a name or version set after the first call does not show.
    if (!m_info) {
        m_info = AppInformation{QCoreApplication::applicationName(), QCoreApplication::applicationVersion()};
    }
    return *m_info;
}
