// How long the tray window takes to show its first view: the QML engine made, the module's
// page loaded, the about view built and the first frame drawn (a controller whose desktop is
// fake, the real QML module). Prints: RESULT first_view_ms=<median of 7 fresh processes>
#include "../tests/fakes/ControllerRig.h"
#include "window/ControllerForeign.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuorixPlugin)

namespace {

int once() {
    ControllerRig rig;
    TrayController controller(rig.deps());
    controller.onInit();
    controller.openView(QStringLiteral("about"));
    ControllerForeign::instance = &controller;

    const auto start = std::chrono::steady_clock::now();
    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(600, 500);
    view.setSource(QUrl(QStringLiteral("qrc:/Quorix/TrayWindow.qml")));
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%.1f\n", ms);
        QCoreApplication::quit();
    });
    view.show();
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && QByteArray(argv[1]) == "--once") {
        QGuiApplication app(argc, argv);
        return once();
    }
    QCoreApplication app(argc, argv);
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--once")});
        p.waitForFinished(30000);
        times.push_back(p.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(times.begin(), times.end());
    std::printf("first view (ms): %.1f .. %.1f\nRESULT first_view_ms=%.1f\n", times.front(), times.back(),
                times[times.size() / 2]);
    return 0;
}
