/*
 * Stands in for elevation in tests: neither coroutine awaits anything, so a caller gets the
 * configured consent or the handler's result straight away, with the requests left in public
 * fields for checking.
 */
#pragma once

#include "desktop/Elevation.h"

#include <QList>
#include <functional>

// Consent as configured; "administrator" runs are recorded and answered by a handler.
class FakeElevation : public Elevation {
public:
    struct Run {
        QStringList command;
        QString workingDirectory;
        QMap<QString, QString> extraEnv;
    };
    bool consent = true;
    int consentAsked = 0;
    QList<Run> runs;
    std::function<CommandResult(const Run&)> handler = [](const Run&) { return CommandResult{}; };

    QCoro::Task<bool> askConsent() override {
        ++consentAsked;
        co_return consent;
    }
    QCoro::Task<CommandResult> runAsAdministrator(QStringList command, QString workingDirectory,
                                                  QMap<QString, QString> extraEnv) override {
        // Stored before the handler is called, which gets a reference into the list; a handler
        // must not add to runs.
        runs << Run{command, workingDirectory, extraEnv};
        co_return handler(runs.last());
    }
};
