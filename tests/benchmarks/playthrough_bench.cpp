// The whole game headless, as the tests and the monkey play it: every level's
// walkthrough (tests/activities/walkthroughs: launch, main menu, hub, the level, the
// scene after it) played by build/lagoonette --headless, one process each, each from
// a fresh data folder, launch to exit: start-up and shutdown included. Reported as
// simulated seconds per wall second over all of them (the median run), with their
// largest peak memory.
//   BM_PlaythroughHeadless: the scripts without their shots (the photo levels still
//     draw the frame they capture). Targets: the whole processes >= 1,000x real time;
//     peak RSS <= 120 MB.
//   BM_PlaythroughStartFloor: the same processes started and ended with nothing to
//     play (--seconds 0), in the same run: how much of the wall time is start-up
//     (loading the program's shared libraries); printed beside, not taken off.
//   BM_PlaythroughHeadlessWithShots: the scripts as they are (each shot drawn on the
//     CPU and written); reported only.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/BenchMain.h"
#include "support/Spawn.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    double simulatedSeconds = 0, wallSeconds = 0, cpuSeconds = 0;
    long peakKilobytes = 0;
    bool ok = true;
};

std::vector<std::string> scripts(bool withShots, const fs::path& into) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(LAGOONETTE_SOURCE_DIR "/tests/activities/walkthroughs")) {
        if (entry.path().extension() != ".script") continue;
        std::ifstream in(entry.path());
        std::ostringstream kept;
        for (std::string line; std::getline(in, line);)
            if (withShots || line.rfind("shot ", 0) != 0) kept << line << "\n";
        const fs::path copy = into / entry.path().filename();
        std::ofstream(copy) << kept.str();
        out.push_back(copy.string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The simulated time of the trace's exit line.
double exitTime(const std::string& trace) {
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    const size_t t = last.find("\"t\": ");
    return t == std::string::npos || last.find("\"exit\"") == std::string::npos ? 0 : std::stod(last.substr(t + 5));
}

// Plays `script` ("": start and end at once) in a fresh process and data folder.
bool play(const std::string& script, const fs::path& work, Run& run) {
    const fs::path data = work / "data-dir", trace = work / "trace.jsonl";
    fs::remove_all(data);
    std::vector<std::string> words = {LAGOONETTE_HOST_BINARY, "--headless", "--trace", trace.string(), "--data-dir",
                                      data.string()};
    if (script.empty()) {
        words.insert(words.end(), {"--seconds", "0"});
    } else {
        words.insert(words.end(), {"--script", script});
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = bench::spawnQuiet(std::move(words), work);
    const bool started = child > 0;
    int status = -1;
    rusage usage{};
    if (started) wait4(child, &status, 0, &usage);
    run.wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKilobytes = std::max(run.peakKilobytes, usage.ru_maxrss);
    run.cpuSeconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.simulatedSeconds += exitTime(trace.string());
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

enum class Kind { Plain, WithShots, StartOnly };

std::vector<Run>& runsOf(Kind kind) {
    static std::vector<Run> runs[3];
    return runs[int(kind)];
}

void playthrough(benchmark::State& state, Kind kind) {
    const fs::path work = fs::temp_directory_path() / ("lagoonette-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::vector<std::string> list = scripts(kind == Kind::WithShots, work);
    for (auto _ : state) {
        Run run;
        for (const std::string& script : list) run.ok = play(kind == Kind::StartOnly ? "" : script, work, run) && run.ok;
        state.SetIterationTime(run.wallSeconds);
        runsOf(kind).push_back(run);
        if (kind != Kind::StartOnly) state.counters["times_real_time"] = run.simulatedSeconds / run.wallSeconds;
        state.counters["peak_MB"] = double(run.peakKilobytes) / 1024;
        if (!run.ok) state.SkipWithError("a walkthrough did not play to its end");
    }
    state.SetLabel(std::to_string(list.size()) + " walkthroughs");
    fs::remove_all(work);
}

void BM_PlaythroughStartFloor(benchmark::State& state) { playthrough(state, Kind::StartOnly); }
void BM_PlaythroughHeadless(benchmark::State& state) { playthrough(state, Kind::Plain); }
void BM_PlaythroughHeadlessWithShots(benchmark::State& state) { playthrough(state, Kind::WithShots); }

BENCHMARK(BM_PlaythroughStartFloor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_PlaythroughHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_PlaythroughHeadlessWithShots)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The median run of the figure (runs sorted by wall time).
Run medianRun(Kind kind) {
    std::vector<Run> runs = runsOf(kind);
    if (runs.empty()) return {};
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.wallSeconds < b.wallSeconds; });
    return runs[runs.size() / 2];
}

double speedOf(const Run& run) { return run.wallSeconds > 0 ? run.simulatedSeconds / run.wallSeconds : 0; }

double largestPeakMegabytes(Kind kind) {
    long most = 0;
    for (const Run& run : runsOf(kind)) most = std::max(most, run.peakKilobytes);
    return double(most) / 1024;
}

std::string figure(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const bool registered =
    (bench::addCheck("headless full game, whole processes >= 1000x real time (medians)",
                     {"BM_PlaythroughHeadless"},
                     [](std::string& detail) {
                         const Run run = medianRun(Kind::Plain), start = medianRun(Kind::StartOnly);
                         const double speed = speedOf(run);
                         detail = figure("%.0fx", speed) + figure(" (%.1f simulated s", run.simulatedSeconds) +
                                  figure(" in %.3f wall s, launch to exit;", run.wallSeconds) +
                                  figure(" %.0fx of CPU time: a loaded machine stretches wall time);",
                                         run.cpuSeconds > 0 ? run.simulatedSeconds / run.cpuSeconds : 0) +
                                  figure(" start-up floor %.3f s", start.wallSeconds) +
                                  figure(" (%.0f%% of the wall);",
                                         run.wallSeconds > 0 ? 100 * start.wallSeconds / run.wallSeconds : 0) +
                                  figure(" with shots %.0fx", speedOf(medianRun(Kind::WithShots)));
                         return speed >= 1000 && run.ok;
                     }),
     bench::addCheck("headless peak RSS over the full game <= 120 MB", {"BM_PlaythroughHeadless"},
                     [](std::string& detail) {
                         const double peak = largestPeakMegabytes(Kind::Plain);
                         detail = figure("%.1f MB", peak) + figure("; with shots %.1f MB",
                                                                   largestPeakMegabytes(Kind::WithShots));
                         return peak > 0 && peak <= 120;
                     }),
     true);

}  // namespace
