// Parse-and-convert of status documents against a raw simdjson DOM parse of the same text, the
// practical limit. Sizes and sides are interleaved in every round and medians taken, so that
// load on a shared machine moves both sides alike. Ends with one line:
//   RESULT convert_vs_raw_10000=<ratio> linearity=<ratio> convert_vs_raw_40000=<ratio> raw_linearity=<ratio>
// where linearity is the per-device cost of parse-and-convert (the document dropped included) at
// 10,000 devices over that at 1,000 (1.0: a large network costs no more per device than a small
// one), and raw_linearity the same for the raw parse alone: the part of the growth that comes
// from the machine's caches rather than from the conversion.

#include "EngineDocuments.h"
#include "core/Allocator.h"
#include "core/StatusDocument.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <simdjson.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string statusText(std::size_t peers) {
    sim::StatusOptions options;
    options.peers = peers;
    return sim::statusJson(options);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F> double secondsOf(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    setUpAllocator(); // as the client does
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::vector<std::size_t> sizes{1000, 10000, 40000};
    std::map<std::size_t, std::string> texts;
    for (std::size_t n : sizes)
        texts[n] = statusText(n);

    simdjson::dom::parser raw;
    std::map<std::size_t, std::vector<double>> rawTimes, convertTimes;
    std::size_t sink = 0;
    for (int round = 0; round < rounds + 1; ++round) {
        // Alternate the order of the sides and rotate the sizes from round to round.
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            const std::size_t n = sizes[(k + round) % sizes.size()];
            const std::string& text = texts[n];
            auto rawSide = [&] {
                return secondsOf([&] {
                    simdjson::dom::element root;
                    if (raw.parse(text).get(root))
                        std::abort();
                    sink += root.type() == simdjson::dom::element_type::OBJECT;
                });
            };
            auto convertSide = [&] {
                return secondsOf([&] {
                    StatusDocument doc = readStatusDocument(text);
                    sink += doc.peer ? doc.peer->size() : 0;
                });
            };
            double r, c;
            if (round % 2) {
                r = rawSide();
                c = convertSide();
            } else {
                c = convertSide();
                r = rawSide();
            }
            if (round > 0) { // the first round warms caches and allocators
                rawTimes[n].push_back(r);
                convertTimes[n].push_back(c);
            }
        }
    }

    std::printf("%8s %12s %12s %10s %14s\n", "devices", "raw ms", "convert ms", "ratio", "convert us/dev");
    for (std::size_t n : sizes) {
        const double r = median(rawTimes[n]), c = median(convertTimes[n]);
        std::printf("%8zu %12.2f %12.2f %10.2f %14.3f\n", n, r * 1e3, c * 1e3, c / r, c / double(n) * 1e6);
    }
    // The reader's buffers after the largest document, and after small ones that follow.
    auto addressSpaceMb = [] {
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(f);
        }
        return double(pages) * 4096 / 1e6;
    };
    readStatusDocument(texts[40000]);
    const double afterLarge = addressSpaceMb();
    const std::string small = statusText(10);
    for (int i = 0; i < 3; ++i)
        readStatusDocument(small);
    std::printf("address space after 40,000 devices %.0f MB, after 3 reads of 10 devices %.0f MB\n",
                afterLarge, addressSpaceMb());

    auto ratio = [&](std::size_t n) { return median(convertTimes[n]) / median(rawTimes[n]); };
    auto perDevice = [&](std::size_t n) { return median(convertTimes[n]) / double(n); };
    auto rawPerDevice = [&](std::size_t n) { return median(rawTimes[n]) / double(n); };
    std::printf("RESULT convert_vs_raw_10000=%.2f linearity=%.2f convert_vs_raw_40000=%.2f raw_linearity=%.2f\n",
                ratio(10000), perDevice(10000) / perDevice(1000), ratio(40000),
                rawPerDevice(10000) / rawPerDevice(1000));
    return sink == 0 ? 1 : 0;
}
