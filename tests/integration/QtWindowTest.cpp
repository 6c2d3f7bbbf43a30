// The window facility over a real QWindow (offscreen): made on first use, the view options
// applied, the close button turned into a close request.

#include "desktop/qt/QtWindow.h"
#include "../fakes/AwaitTask.h"
#include "desktop/qt/QtWindowAppearance.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

class QtWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void madeOnFirstUseAndClosedOnlyByRequest() {
        int made = 0;
        QtWindow window([&made] {
            ++made;
            return std::make_unique<QQuickWindow>();
        });
        QtWindowAppearance appearance(window);
        awaitTask([](QtWindow& w, QtWindowAppearance& a) -> QCoro::Task<bool> {
            co_await w.ensureInitialised();
            co_await w.setSkipTaskbar(true);
            co_await a.setEffect(QStringLiteral("disabled"));
            co_await w.setPreventClose(true);
            co_return true;
        }(window, appearance));
        QCOMPARE(made, 0); // an idle tray client makes no window

        int closeRequests = 0;
        window.closeRequested = [&] { ++closeRequests; };
        awaitTask([](QtWindow& w, QtWindowAppearance& a) -> QCoro::Task<bool> {
            WindowOptions options;
            co_await w.readyToShow(options);
            co_await w.show();
            co_await w.focus();
            co_await a.setEffect(QStringLiteral("mica"));
            co_return true;
        }(window, appearance));
        QCOMPARE(made, 1);
        QWindow& w = *window.window();
        QCOMPARE(w.size(), QSize(600, 500));
        QCOMPARE(w.minimumSize(), QSize(600, 500));
        QCOMPARE(w.maximumSize(), QSize(600, 500));
        QCOMPARE(w.title(), QStringLiteral("Quorix"));
        QVERIFY(w.flags().testFlag(Qt::Tool));                 // no task-bar entry
        QVERIFY(w.flags().testFlag(Qt::WindowStaysOnTopHint)); // always on top
        QCOMPARE(static_cast<QQuickWindow&>(w).color().rgba(), QtWindowAppearance::micaFillArgb);
        QVERIFY(window.isVisible());

        // The close button only asks; the window stays until the controller hides it.
        QVERIFY(!w.close());
        QCOMPARE(closeRequests, 1);
        QVERIFY(window.isVisible());
        window.hide();
        QVERIFY(!window.isVisible());
        QCOMPARE(made, 1);
    }

    // Views that cannot be loaded (a missing or broken file in the bundle) leave the tray
    // running: showing says why there is no window, every other request is a no-op, and the
    // factory is not asked again.
    void viewsThatCannotBeMadeLeaveTheWindowAway() {
        for (bool throws : {false, true}) {
            int asked = 0;
            QtWindow window([&asked, throws]() -> std::unique_ptr<QWindow> {
                ++asked;
                if (throws)
                    throw std::runtime_error("no views");
                return nullptr;
            });
            QtWindowAppearance appearance(window);
            const auto readyToShow = [](QtWindow& w) -> QCoro::Task<bool> {
                co_await w.readyToShow(WindowOptions{});
                co_return true;
            };
            for (int attempt = 0; attempt < 2; ++attempt)
                QVERIFY_THROWS_EXCEPTION(WindowUnavailable, awaitTask(readyToShow(window)));
            awaitTask([](QtWindow& w, QtWindowAppearance& a) -> QCoro::Task<bool> {
                co_await w.show();
                co_await w.focus();
                co_await a.setEffect(QStringLiteral("mica"));
                co_await w.restore();
                co_return true;
            }(window, appearance));
            QVERIFY(!window.isVisible());
            QVERIFY(!window.isMinimised());
            window.hide();
            QCOMPARE(asked, 1);
            QVERIFY(!window.window());
        }
    }
};

QTEST_MAIN(QtWindowTest)
#include "QtWindowTest.moc"
