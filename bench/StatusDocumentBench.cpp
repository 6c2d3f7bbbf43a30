// Parse-and-convert of status documents against a raw simdjson DOM parse of the same text, the
// practical limit. Ends with one line:
//   RESULT convert_vs_raw_10000=<ratio> linearity=<ratio>
// where linearity is the convert/raw ratio at 10,000 devices over the same ratio at 1,000.

#include "EngineDocuments.h"
#include "core/StatusDocument.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <simdjson.h>
#include <string>

namespace {

const std::string& statusText(std::size_t peers) {
    static std::map<std::size_t, std::string> cache;
    auto it = cache.find(peers);
    if (it == cache.end()) {
        sim::StatusOptions options;
        options.peers = peers;
        it = cache.emplace(peers, sim::statusJson(options)).first;
    }
    return it->second;
}

void rawParse(benchmark::State& state) {
    const std::string& text = statusText(std::size_t(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void parseAndConvert(benchmark::State& state) {
    const std::string& text = statusText(std::size_t(state.range(0)));
    for (auto _ : state) {
        StatusDocument doc = readStatusDocument(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

BENCHMARK(rawParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(parseAndConvert)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Keeps each run's mean real time by name ("rawParse/10000") besides printing as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* n) {
        const double raw = reporter.seconds[std::string("rawParse/") + n];
        return raw > 0 ? reporter.seconds[std::string("parseAndConvert/") + n] / raw : 0.0;
    };
    const double r10k = ratio("10000"), r1k = ratio("1000");
    std::printf("RESULT convert_vs_raw_10000=%.2f linearity=%.2f\n", r10k, r1k > 0 ? r10k / r1k : 0.0);
    return 0;
}
