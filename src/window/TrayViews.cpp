/*
 * Builds the tray's Qt Quick window behind one C entry point. Process-wide hooks are set first,
 * then the view is configured, and only then is the page loaded, so that the page finds all of it
 * in place. A failed load comes back as text in the caller's buffer.
 */
#include "TrayViews.h"

#include "ButtonAccessible.h"
#include "ControllerForeign.h"
#include "SecretFieldAccessible.h"

#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickView>
#include <cstring>

Q_IMPORT_QML_PLUGIN(QuorixPlugin)

extern "C" Q_DECL_EXPORT QWindow* quorix_make_tray_window(TrayController* controller, char* error,
                                                          unsigned long errorSize) {
    ControllerForeign::instance = controller;
    SecretFieldAccessible::install();
    ButtonAccessible::install();
    auto view = std::make_unique<QQuickView>();
    QSurfaceFormat format = view->format();
    format.setAlphaBufferSize(8);
    view->setFormat(format);
    view->setColor(Qt::transparent);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    view->setSource(QUrl(QStringLiteral("qrc:/Quorix/TrayWindow.qml")));
    if (view->status() != QQuickView::Ready) {
        QStringList lines;
        for (const QQmlError& e : view->errors())
            lines << e.toString();
        const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8();
        if (errorSize > 0) {
            // Leaves room for the terminator: with errorSize 256, at most 255 bytes are copied.
            const std::size_t n = std::min<std::size_t>(text.size(), errorSize - 1);
            std::memcpy(error, text.constData(), n);
            error[n] = '\0';
        }
        return nullptr;
    }
    // From here the caller owns the view.
    return view.release();
}
