// How long the tray window takes to show its first view, as the client does it: the views
// library (and with it Qt Quick) loaded, the QML engine made, the page loaded, the about view
// built and the first frame drawn (a controller whose desktop is fake, the real views library).
// Prints: RESULT first_view_ms=<median of 7 fresh processes>
#include "../tests/fakes/ControllerRig.h"
#include "BenchSupport.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

class FirstFrame : public QObject {
    Q_OBJECT
public:
    explicit FirstFrame(std::chrono::steady_clock::time_point start) : m_start(start) {}
public Q_SLOTS:
    void swapped() {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
        std::printf("%.1f\n", ms);
        QCoreApplication::quit();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

int once() {
    ControllerRig rig;
    TrayController controller(rig.deps());
    controller.onInit();
    controller.openView(QStringLiteral("about"));

    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<QWindow> view = makeTrayWindow(controller);
    if (!view)
        return 1;
    view->resize(600, 500);
    // By name: the bench links no Qt Quick of its own, so that loading it is part of the time.
    FirstFrame frame(start);
    QObject::connect(view.get(), SIGNAL(frameSwapped()), &frame, SLOT(swapped()));
    view->show();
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
        bool ok = false;
        const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !ok) {
            std::fprintf(stderr, "first_view_bench: the view did not show: %s\n",
                         p.readAllStandardError().trimmed().constData());
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("first view (ms): %.1f .. %.1f\nRESULT first_view_ms=%.1f\n", times.front(), times.back(),
                times[times.size() / 2]);
    return 0;
}

#include "FirstViewBench.moc"
