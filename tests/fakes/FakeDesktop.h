/*
 * Lets a controller run without a real desktop and leaves two kinds of trace: journal lines for
 * the order of calls, and public fields for the latest state or the values received. Other public
 * fields are switches that a test sets beforehand to make a call fail or be refused. The coroutine
 * fakes never suspend, so their effects are complete when the call returns, while their exceptions
 * surface when the task is awaited. The app info, URL opener and clipboard fakes write no journal
 * and are checked through their fields alone.
 */
#pragma once
// Recording fakes of the desktop facilities. Each writes what it was asked into a journal
// shared by all of them, so that a test sees the order across facilities.

#include "desktop/AppInfo.h"
#include "desktop/Clipboard.h"
#include "desktop/LaunchAtLogin.h"
#include "desktop/Notifications.h"
#include "desktop/Settings.h"
#include "desktop/Tray.h"
#include "desktop/Updater.h"
#include "desktop/UrlOpener.h"
#include "desktop/Window.h"
#include "desktop/WindowAppearance.h"

#include <QStringList>
#include <stdexcept>

struct Journal {
    QStringList lines;
    // Makes the journal callable, so a fake records with journal("tray.remove"); lines stay in
    // call order.
    void operator()(const QString& line) { lines << line; }
};

class FakeTray : public Tray {
public:
    explicit FakeTray(Journal& j) : journal(j) {}
    // A reference, so the fakes given the same Journal share its lines; the Journal must outlive
    // them.
    Journal& journal;
    QString icon, toolTip;
    TrayMenu menu;
    int handOvers = 0, popUps = 0;
    bool removed = false;
    void setIcon(const QString& path) override {
        icon = path;
        journal("tray.setIcon " + path);
    }
    void setToolTip(const QString& text) override {
        toolTip = text;
        journal("tray.setToolTip " + text);
    }
    void setContextMenu(const TrayMenu& m) override {
        menu = m;
        ++handOvers;
        journal("tray.setContextMenu");
    }
    bool menuOpens = true; // false: a host that shows the menu itself
    // The request is counted and journalled even when menuOpens is false and the answer is a
    // refusal.
    bool popUpContextMenu() override {
        ++popUps;
        journal("tray.popUp");
        return menuOpens;
    }
    void remove() override {
        removed = true;
        journal("tray.remove");
    }
    // A click as the real trays take it; a kept mark is restated there.
    int restates = 0;
    // The first callback hands the stored menu over again through setContextMenu, so it shows up
    // in handOvers and in the journal. The second only raises restates and leaves no journal line.
    void click(const TrayMenuItemPtr& item) {
        TrayMenuItem::click(
            menu, item, [this] { setContextMenu(menu); }, [this] { ++restates; });
    }
};

class FakeWindow : public Window {
public:
    explicit FakeWindow(Journal& j) : journal(j) {}
    Journal& journal;
    bool visible = false, minimised = false, preventClose = false;
    bool unavailable = false; // as without the views library
    WindowOptions lastOptions;
    QCoro::Task<> ensureInitialised() override {
        journal("window.ensureInitialised");
        // The co_return is what makes this body a coroutine, which a QCoro::Task result needs.
        co_return;
    }
    QCoro::Task<> setSkipTaskbar(bool skip) override {
        // A bool is written as a number: true gives "window.setSkipTaskbar 1", false gives 0.
        journal(QStringLiteral("window.setSkipTaskbar %1").arg(skip));
        co_return;
    }
    QCoro::Task<> setPreventClose(bool prevent) override {
        preventClose = prevent;
        journal(QStringLiteral("window.setPreventClose %1").arg(prevent));
        co_return;
    }
    QCoro::Task<> readyToShow(WindowOptions options) override {
        // The options and the journal line are recorded before the throw, so a test can still see
        // the attempt when the window is unavailable.
        lastOptions = options;
        journal("window.readyToShow");
        if (unavailable)
            throw WindowUnavailable("the views cannot be loaded");
        co_return;
    }
    // Only restore() changes this flag here, and only to false; a test sets it to true to play a
    // minimised window.
    bool isMinimised() const override { return minimised; }
    QCoro::Task<> restore() override {
        minimised = false;
        journal("window.restore");
        co_return;
    }
    QCoro::Task<> show() override {
        visible = true;
        journal("window.show");
        co_return;
    }
    QCoro::Task<> focus() override {
        journal("window.focus");
        co_return;
    }
    void hide() override {
        visible = false;
        journal("window.hide");
    }
    bool isVisible() const override { return visible; }
};

class FakeAppearance : public WindowAppearance {
public:
    explicit FakeAppearance(Journal& j) : journal(j) {}
    Journal& journal;
    QCoro::Task<> setEffect(QString effect) override {
        journal("appearance.setEffect " + effect);
        co_return;
    }
};

class FakeNotifications : public Notifications {
public:
    explicit FakeNotifications(Journal& j) : journal(j) {}
    Journal& journal;
    QList<Notification> shown;
    QStringList titles() const {
        QStringList t;
        for (const auto& n : shown)
            t << n.title;
        return t;
    }
    void setUp(const QString& name) override { journal("notifications.setUp " + name); }
    void show(Notification n) override {
        // The title has to be read before n is moved into the list on the next line.
        journal("notifications.show " + n.title);
        shown << std::move(n);
    }
};

class FakeLaunchAtLogin : public LaunchAtLogin {
public:
    explicit FakeLaunchAtLogin(Journal& j) : journal(j) {}
    Journal& journal;
    bool enabled = false;
    // With false, enable and disable return false without throwing, and enabled keeps its value.
    bool answer = true;  // what enable/disable answer
    bool fail = false;   // enable/disable/isEnabled raise
    // Looked at after fail, so with both set enable raises the plain runtime_error.
    bool refuse = false; // enable raises LaunchAtLoginRefused
    QString name, executable;
    void setUp(const QString& n, const QString& exe, const QStringList& args) override {
        name = n;
        executable = exe;
        journal("launchAtLogin.setUp " + n + " " + exe + " " + args.join(' '));
    }
    QCoro::Task<bool> isEnabled() override {
        // The query leaves no journal line, whether it fails or answers.
        if (fail)
            throw std::runtime_error("launch at login query failed");
        co_return enabled;
    }
    QCoro::Task<bool> enable() override {
        journal("launchAtLogin.enable");
        if (fail)
            throw std::runtime_error("cannot write");
        if (refuse)
            throw LaunchAtLoginRefused("runs from a disk image");
        if (answer)
            enabled = true;
        co_return answer;
    }
    QCoro::Task<bool> disable() override {
        journal("launchAtLogin.disable");
        if (fail)
            throw std::runtime_error("cannot remove");
        if (answer)
            enabled = false;
        co_return answer;
    }
};

class FakeAppInfo : public AppInfo {
public:
    AppInformation info{"Quorix", "1.0.15"};
    AppInformation information() override { return info; }
};

class FakeUpdater : public Updater {
public:
    explicit FakeUpdater(Journal& j) : journal(j) {}
    Journal& journal;
    bool fail = false;
    QCoro::Task<> checkForUpdates(bool background) override {
        // Journalled before the failure, so a failed check still counts as asked for. The two
        // setters below ignore fail.
        journal(QStringLiteral("updater.checkForUpdates %1").arg(background));
        if (fail)
            throw std::runtime_error("updater failed");
        co_return;
    }
    QCoro::Task<> setScheduledCheckInterval(std::chrono::seconds s) override {
        // The interval is written as whole seconds: one hour gives 3600.
        journal(QStringLiteral("updater.setScheduledCheckInterval %1").arg(s.count()));
        co_return;
    }
    QCoro::Task<> setFeedUrl(QUrl feed) override {
        journal("updater.setFeedUrl " + feed.toString());
        co_return;
    }
};

// One process-wide value, as the real stores are.
class FakeSettings : public Settings {
public:
    explicit FakeSettings(Journal& j) : journal(j) {}
    Journal& journal;
    // Empty until a test or a successful setAutoUpdate fills it, which stands for a setting never
    // stored.
    std::optional<QString> value;
    bool fail = false;
    std::optional<QString> autoUpdate() override { return value; }
    QCoro::Task<> setAutoUpdate(QString v) override {
        journal("settings.setAutoUpdate " + v);
        // A failed write leaves its journal line but keeps the old value.
        if (fail)
            throw std::runtime_error("cannot write the setting");
        value = v;
        co_return;
    }
};

class FakeUrlOpener : public UrlOpener {
public:
    QList<QUrl> opened;
    bool open(const QUrl& url) override {
        // A URL that isWebUrl rejects is answered with false and left out of opened.
        if (!isWebUrl(url))
            return false;
        opened << url;
        return true;
    }
};

class FakeClipboard : public Clipboard {
public:
    QString text;
    bool refuses = false;
    bool setText(const QString& t) override {
        // A refusal leaves text as the last successful call set it.
        if (refuses)
            return false;
        text = t;
        return true;
    }
};
