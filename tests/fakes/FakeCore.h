#pragma once

#include "core/CText.h"
#include "core/Core.h"
#include "core/CoreError.h"

#include <QList>
#include <deque>
#include <functional>

// Answers each export from fields a test sets, and records what it was given.
class FakeCore : public Core {
public:
    CoreReply statusReply{"{}", 0};
    CoreReply prefsReply{"{}", 0};
    bool statusUnreadable = false; // GetStatus's text cannot be read (null, not UTF-8)
    int32_t startPrefsCode = 0;
    int32_t keyLoginCode = 0;
    std::deque<CoreReply> webReplies; // one per LoginByWeb call; empty: a failure
    std::string versionText = "1.82.0";
    bool versionUnreadable = false;
    bool logoutMissing = false; // the Logout export is not there
    int32_t logoutCode = 0;

    QList<std::string> startPrefsTexts;
    QList<QStringList> keyLogins;
    QList<QStringList> webLogins;
    int statusCalls = 0, prefsCalls = 0, logouts = 0;
    int calls() const {
        return statusCalls + prefsCalls + int(startPrefsTexts.size()) + int(keyLogins.size()) +
               int(webLogins.size()) + logouts;
    }

    std::string version() override {
        if (versionUnreadable)
            throw CoreError("GetVersion returned null");
        return versionText;
    }
    std::function<void()> beforeStatus; // may change statusReply
    CoreReply status() override {
        ++statusCalls;
        if (beforeStatus)
            beforeStatus();
        if (statusUnreadable)
            throw CoreError("GetStatus returned text that is not UTF-8");
        return statusReply;
    }
    CoreReply prefs() override {
        ++prefsCalls;
        return prefsReply;
    }
    CoreReply startPrefs(const std::string& json) override {
        startPrefsTexts << json;
        return {"{}", startPrefsCode};
    }
    // The login calls refuse what the real boundary refuses (argListText), before recording.
    int32_t loginByAuthKey(const QStringList& args) override {
        argListText(args);
        keyLogins << args;
        return keyLoginCode;
    }
    CoreReply loginByWeb(const QStringList& args) override {
        argListText(args);
        webLogins << args;
        if (webReplies.empty())
            return {"", 1};
        CoreReply r = webReplies.front();
        webReplies.pop_front();
        return r;
    }
    int32_t logout() override {
        if (logoutMissing)
            throw CoreError("the core library has no export Logout");
        ++logouts;
        return logoutCode;
    }
};
