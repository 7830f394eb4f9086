/*
 * Runs the Google Benchmark cases, then prints each registered pair as measured time over floor
 * time. Registration only queues names; main looks them up after the run in the times its reporter
 * captured, so a pair can be registered before either benchmark exists.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "support/BenchMain.h"

namespace bench {

namespace {

struct Comparison {
    std::string measured, floor;
    double target;
};

// Built on first use, so static initialisers in other source files can already register pairs.
std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> list;
    return list;
}

// Keeps each benchmark's real time per iteration while printing as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows (mean, median) are left out. The key is the bare function name, so
            // repetitions and argument variants overwrite each other and the last run counts.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

void compareAgainstFloor(const std::string& measured, const std::string& floor, double target) {
    comparisons().push_back({measured, floor, target});
}

}  // namespace bench

int main(int argc, char** argv) {
    engine::Trace::setQuiet(true);
    benchmark::Initialize(&argc, argv);
    bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int status = 0;
    for (const auto& c : bench::comparisons()) {
        auto measured = reporter.times.find(c.measured), floor = reporter.times.find(c.floor);
        // A pair is skipped when a filter left out either side, or when a zero floor would be
        // divided by.
        if (measured == reporter.times.end() || floor == reporter.times.end() || floor->second <= 0) continue;
        double ratio = measured->second / floor->second;
        if (c.target > 0) {
            bool met = ratio <= c.target;
            std::printf("ratio %s / %s: %.2f (target <= %.2f: %s)\n", c.measured.c_str(), c.floor.c_str(), ratio,
                        c.target, met ? "met" : "MISSED");
        } else {
            std::printf("ratio %s / %s: %.2f\n", c.measured.c_str(), c.floor.c_str(), ratio);
        }
    }
    benchmark::Shutdown();
    return status;
}
