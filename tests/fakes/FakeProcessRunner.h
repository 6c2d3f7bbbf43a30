/*
 * Replaces starting a process with a call to the handler; each spec is stored first, and the
 * stored runs can be read back as text.
 */
#pragma once

#include "desktop/ProcessRunner.h"

#include <QList>
#include <functional>

// Answers each run from a handler and records what was asked.
class FakeProcessRunner : public ProcessRunner {
public:
    std::function<CommandResult(const ProcessSpec&)> handler = [](const ProcessSpec&) {
        return CommandResult{};
    };
    QList<ProcessSpec> runs;

    QCoro::Task<CommandResult> run(ProcessSpec spec) override {
        runs << spec;
        co_return handler(spec);
    }
    // Joined with single spaces and no quoting, so an argument holding a space looks like two.
    QStringList lines() const {
        QStringList out;
        for (const auto& r : runs)
            out << (QStringList{r.program} + r.arguments).join(' ');
        return out;
    }
};
