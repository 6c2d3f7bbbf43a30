// The start-up sequence against recording fakes, and the registry it fills.

#include "app/StartUp.h"
#include "../fakes/AwaitTask.h"
#include "../fakes/FakeDesktop.h"
#include "../fakes/FakeElevation.h"
#include "../fakes/FakeProcessExit.h"
#include "../fakes/FakeProcessRunner.h"
#include "../fakes/FakeTimers.h"
#include "app/ServiceRegistry.h"
#include "service/CommandRunner.h"

#include <QTest>

namespace {

// starts counts the runs of onInit; tag tells two instances of the same type apart, since the
// registry looks them up by type alone.
struct Counted : Lifecycle {
    int starts = 0;
    int tag = 0;
    void onInit() override { ++starts; }
};

} // namespace

// The settings opener, the command handler and the desktop fakes write into one journal, so a
// single list shows the order of steps across all of them.
class StartUpTest : public QObject {
    Q_OBJECT

    Journal journal;
    FakeProcessRunner runner;
    FakeElevation elevation;
    FakeTimers timers;
    FakeProcessExit exit;
    std::unique_ptr<CommandRunner> commands;
    std::unique_ptr<FakeTray> tray;
    std::unique_ptr<FakeWindow> window;
    std::unique_ptr<FakeAppearance> appearance;
    std::unique_ptr<FakeNotifications> notifications;
    std::unique_ptr<FakeLaunchAtLogin> launchAtLogin;
    FakeAppInfo appInfo;
    std::unique_ptr<FakeUpdater> updater;
    std::shared_ptr<FakeSettings> settings;
    std::unique_ptr<ServiceRegistry> registry;
    bool settingsOpen = false;

    // Fills the struct by position, so the order here must match its declaration. It dereferences
    // the objects made in init(), so it can only be called from a test body.
    StartUpFacilities facilities(std::function<void()> showFrame) {
        return {*registry,
                [this] {
                    settingsOpen = true;
                    journal("settings.open");
                },
                [this]() -> std::shared_ptr<Settings> { return settings; },
                *commands,
                *window,
                *appearance,
                *tray,
                *notifications,
                *launchAtLogin,
                appInfo,
                *updater,
                "/opt/quorix/bin/quorix",
                QUrl("https://updates.example.net:443/stable/appcast.self.xml"),
                std::move(showFrame)};
    }

private Q_SLOTS:
    void init() {
        journal = Journal();
        runner = FakeProcessRunner();
        // Each command is noted as "run", the program and its arguments, joined by blanks. That
        // text is what the expected lists compare, so a change to the format breaks them.
        runner.handler = [this](const ProcessSpec& s) {
            journal("run " + (QStringList{s.program} + s.arguments).join(' '));
            // A code of 0 with a process line makes the service look as if it runs, which the
            // serviceReady() check relies on. Other commands get a default result.
            if (s.program == "pgrep")
                return CommandResult{0, "42 /usr/sbin/quorixd\n", {}};
            return CommandResult{};
        };
        commands = std::make_unique<CommandRunner>(
            runner, elevation, timers, exit,
            ServicePaths{"/opt/quorix/bin", "/opt/quorix/share/quorix", "qrx"});
        tray = std::make_unique<FakeTray>(journal);
        window = std::make_unique<FakeWindow>(journal);
        appearance = std::make_unique<FakeAppearance>(journal);
        notifications = std::make_unique<FakeNotifications>(journal);
        launchAtLogin = std::make_unique<FakeLaunchAtLogin>(journal);
        updater = std::make_unique<FakeUpdater>(journal);
        settings = std::make_shared<FakeSettings>(journal);
        registry = std::make_unique<ServiceRegistry>();
    }

    void registryKeepsTheFirstAndStartsOnFirstLookup() {
        ServiceRegistry r;
        QVERIFY(r.find<Counted>() == nullptr);
        auto first = std::make_shared<Counted>();
        first->tag = 1;
        Counted& kept = r.put<Counted>(first, true);
        QCOMPARE(kept.tag, 1);
        // put() has already started the object it returns: the count is 1 before any find() on the
        // filled registry.
        QCOMPARE(first->starts, 1);
        QVERIFY(first->initialised);
        // A second registration keeps the first and starts nothing new.
        auto second = std::make_shared<Counted>();
        second->tag = 2;
        QCOMPARE(r.put<Counted>(second, false).tag, 1);
        QCOMPARE(second->starts, 0);
        // The second put() passed false, yet the type stays permanent: the flag is kept along with
        // the first object.
        QVERIFY(r.isPermanent<Counted>());
        QCOMPARE(r.find<Counted>()->tag, 1);
        QCOMPARE(first->starts, 1);
    }

    // No stored value and an empty one differ. Without a value, "on" is saved first and the
    // updater is set up; an empty text counts as stored and not on, so the updater is left alone.
    void stepsRunInOrder_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QStringList>("updaterCalls");
        const QStringList all{"updater.checkForUpdates 1", "updater.setScheduledCheckInterval 259200",
                              "updater.setFeedUrl https://updates.example.net:443/stable/appcast.self.xml"};
        QTest::newRow("first launch")
            << std::optional<QString>() << (QStringList{"settings.setAutoUpdate on"} + all);
        QTest::newRow("on") << std::optional<QString>("on") << all;
        QTest::newRow("off") << std::optional<QString>("off") << QStringList();
        QTest::newRow("empty text") << std::optional<QString>("") << QStringList();
    }
    void stepsRunInOrder() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QStringList, updaterCalls);
        settings->value = stored;
        bool frame = false;
        // The facilities go in as a parameter, not a capture: a coroutine keeps its parameters in
        // its own frame, while captures live only as long as the lambda object.
        awaitTask([](StartUpFacilities f) -> QCoro::Task<bool> {
            co_await startUp(std::move(f));
            co_return true;
        }(facilities([&] { frame = true; })));
        QVERIFY(frame);
        // The fixed steps are the same in each row and the updater's lines follow them, so with
        // "off" the journal ends at launchAtLogin.setUp. The blank that ends that line is part of
        // the recorded text.
        const QStringList expected = QStringList{"settings.open",
                                                 "run pgrep -af quorixd",
                                                 "run /bin/bash qrx vercheck",
                                                 "window.ensureInitialised",
                                                 "window.setSkipTaskbar 1",
                                                 "appearance.setEffect disabled",
                                                 "tray.setIcon images/tray_icon_blue.png",
                                                 "tray.setToolTip Quorix",
                                                 "notifications.setUp Quorix",
                                                 "launchAtLogin.setUp Quorix /opt/quorix/bin/quorix "} +
                                     updaterCalls;
        QCOMPARE(journal.lines, expected);
        QVERIFY(commands->serviceReady());
        // Checked in each row, so UpdateService has to be registered even where the updater is not
        // called.
        QVERIFY(registry->find<SettingsService>() && registry->find<CommandRunner>() &&
                registry->find<TrayIconService>() && registry->find<NotificationService>() &&
                registry->find<LaunchAtLoginService>() && registry->find<UpdateService>());
        // The condition asks whether a value was stored, not whether it is empty: "" stays "", and
        // only a missing value becomes "on".
        QCOMPARE(settings->value, stored ? stored : std::optional<QString>("on"));
    }

    // A failing step ends the sequence there: nothing after it, no frame.
    void failingStepStopsTheRest() {
        // With "off" the updater would never be called, and the failure set below would not be
        // reached.
        settings->value = "on";
        updater->fail = true;
        bool frame = false;
        // The exception has to travel from the updater through both co_awaits and out of
        // awaitTask.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask([](StartUpFacilities f) -> QCoro::Task<bool> {
                                     co_await startUp(std::move(f));
                                     co_return true;
                                 }(facilities([&] { frame = true; }))));
        QVERIFY(!frame);
        // The failing call is itself the last line, so the check interval and the feed address
        // were never set.
        QCOMPARE(journal.lines.last(), QStringLiteral("updater.checkForUpdates 1"));
        // Services registered before the failure stay in the registry; UpdateService is missing
        // because its registration comes only after the updater's calls.
        QVERIFY(registry->find<LaunchAtLoginService>() && !registry->find<UpdateService>());
    }
};

QTEST_GUILESS_MAIN(StartUpTest)
#include "StartUpTest.moc"
