#include "support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "engine/base/Log.h"

namespace bench {

namespace {

constexpr int kRepetitions = 5;

struct Comparison {
    std::string measured, floor;
    double target;
};

struct Check {
    std::string what;
    std::vector<std::string> needs;  // the benchmarks whose figures it judges
    std::function<bool(std::string&)> check;
};

std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> list;
    return list;
}

std::vector<std::function<void()>>& cleanups() {
    static std::vector<std::function<void()>> list;
    return list;
}

std::vector<Check>& checks() {
    static std::vector<Check> list;
    return list;
}

// Keeps each benchmark's median real time per iteration (or its single run's, when
// repetitions are turned off) while printing as usual.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            seen.insert(name);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !medians.count(name)) {
                single[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // True when `name` ran (whether or not it gave a figure).
    bool ran(const std::string& name) const { return seen.count(name) > 0; }
    const double* time(const std::string& name) const {
        auto found = medians.find(name);
        if (found != medians.end()) return &found->second;
        found = single.find(name);
        return found == single.end() ? nullptr : &found->second;
    }
    std::map<std::string, double> medians, single;
    std::set<std::string> seen;
};

bool filtered(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_filter", 18) == 0) return true;
    return false;
}

}  // namespace

void compareAgainstFloor(const std::string& measured, const std::string& floor, double target) {
    comparisons().push_back({measured, floor, target});
}

bool addCleanup(std::function<void()> cleanup) {
    cleanups().push_back(std::move(cleanup));
    return true;
}

bool addCheck(const std::string& what, std::vector<std::string> needs, std::function<bool(std::string& detail)> check) {
    checks().push_back({what, std::move(needs), std::move(check)});
    return true;
}

}  // namespace bench

int main(int argc, char** argv) {
    engine::Trace::setQuiet(true);
    // Medians of several runs unless the command line asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(bench::kRepetitions);
    std::string aggregatesOnly = "--benchmark_display_aggregates_only=true";
    bool asked = false;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) asked = true;
    if (!asked) {
        args.insert(args.begin() + 1, aggregatesOnly.data());
        args.insert(args.begin() + 1, repetitions.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    const bool partial = bench::filtered(argc, argv);
    bench::RecordingReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    if (ran == 0) {
        // Nothing measured is nothing met: a filter that matches none of this program's
        // benchmarks is told apart from a run (./bench fails when no program ran any).
        std::printf("no benchmark here matches the filter: nothing measured, nothing judged\n");
        for (auto& cleanup : bench::cleanups()) cleanup();
        benchmark::Shutdown();
        return bench::kNothingRan;
    }
    int status = 0;
    std::vector<std::string> skipped;
    for (const auto& c : bench::comparisons()) {
        const double* measured = reporter.time(c.measured);
        const double* floor = reporter.time(c.floor);
        if (partial && !(reporter.ran(c.measured) && reporter.ran(c.floor))) {
            skipped.push_back("ratio " + c.measured + " / " + c.floor);
            continue;
        }
        if (!measured || !floor || *floor <= 0) {
            // A whole run left one side out, or it failed: the ratio is not there.
            std::printf("ratio %s / %s: not measured (MISSED)\n", c.measured.c_str(), c.floor.c_str());
            status = 1;
            continue;
        }
        double ratio = *measured / *floor;
        if (c.target > 0) {
            bool met = ratio <= c.target;
            std::printf("ratio %s / %s: %.2f (target <= %.2f: %s)\n", c.measured.c_str(), c.floor.c_str(), ratio,
                        c.target, met ? "met" : "MISSED");
            if (!met) status = 1;
        } else {
            std::printf("ratio %s / %s: %.2f\n", c.measured.c_str(), c.floor.c_str(), ratio);
        }
    }
    for (const auto& c : bench::checks()) {
        bool measured = true;
        for (const std::string& name : c.needs) measured = measured && reporter.ran(name);
        if (partial && !measured) {
            skipped.push_back("check " + c.what);
            continue;
        }
        std::string detail;
        // A check whose figures are missing from a whole run is missed, whatever it says.
        const bool met = c.check(detail) && measured;
        std::printf("check %s: %s%s%s\n", c.what.c_str(), met ? "met" : "MISSED", detail.empty() ? "" : ", ",
                    detail.c_str());
        if (!met) status = 1;
    }
    // A filtered run says what it did not judge, so a pass is never read as "all met".
    for (const std::string& one : skipped) std::printf("skipped (not all its benchmarks ran under the filter): %s\n", one.c_str());
    for (auto& cleanup : bench::cleanups()) cleanup();
    benchmark::Shutdown();
    return status;
}
