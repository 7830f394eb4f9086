// The window as a child sees it: every level's walkthrough (launch, main menu, hub, the
// level, the scene after it; shots left out) played by build/lagoonette in a window
// under Xvfb with --frame-log, sounds decoded as on a device (SDL's dummy audio
// driver behind the real mixer). One repetition is one whole playthrough: the
// walkthroughs play side by side, each pinned to two cores of its own (taskset), as
// many at once as the machine has pairs of cores (the next starts as one ends). The figure of a playthrough is the
// longest gap between two frames handed to the display (finished, the present called)
// in any of its walkthroughs; the longest present (the X server taking the picture) is
// printed beside.
//   BM_WindowFrameGaps: the longest gap, reported as the iteration time.
//     Target: the median over the repetitions <= 34.3 ms: one frame at 30 fps (33.3 ms)
//     and 1 ms for the system's own jitter, so no frame held at any scene change, nor
//     anywhere else. The game hands its frames over within a few hundredths of a
//     millisecond of the beat; what the system adds beyond that (an interrupt, the
//     sound thread mixing on the frame's core: 0.1-0.3 ms) is not a frame held, while
//     anything the game itself holds (a step, a decode, an upload) is milliseconds.
//     The gaps over 33.4 ms are counted and printed beside.
// The longest late frames (> 34.3 ms; held: > 50 ms) of the median playthrough are
// printed with their scene and where their time went (the game's step, drawing, the
// present, uploads), so a miss names its cause.
// Needs xvfb-run and taskset (tools/ci/debian-packages.txt). LAGOONETTE_FRAME_GAP_HOST names
// another build of the game to measure instead (an older one, for a before and after);
// it plays over this build's data.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/FrameGapLog.h"
#include "support/BenchMain.h"
#include "support/Spawn.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A 30 fps frame and 1 ms of jitter (above): the log's own bound for a late frame.
constexpr double kBudgetMs = host::FrameGapLog::kLateMs;
constexpr size_t kHeldListed = 16;  // late frames printed, the longest

struct Playthrough {
    double longestMs = 0;
    double longestPresentMs = 0;  // the display server taking a frame, after the hand-over
    long long frames = 0, overBudget = 0;
    std::vector<std::string> held;  // "walkthrough: late|held ... ms at ... in Scene (...)"
    bool ok = true;
};

std::vector<Playthrough>& playthroughs() {
    static std::vector<Playthrough> runs;
    return runs;
}

// The walkthroughs without their shots, copied into `into`.
std::vector<fs::path> scripts(const fs::path& into) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(LAGOONETTE_SOURCE_DIR "/tests/activities/walkthroughs")) {
        if (entry.path().extension() != ".script") continue;
        std::ifstream in(entry.path());
        std::ostringstream kept;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("shot ", 0) != 0) kept << line << "\n";
        const fs::path copy = into / entry.path().filename();
        std::ofstream(copy) << kept.str();
        out.push_back(copy);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The game measured: this build's, unless LAGOONETTE_FRAME_GAP_HOST names another.
std::string hostBinary() {
    const char* other = std::getenv("LAGOONETTE_FRAME_GAP_HOST");
    return other && *other ? other : LAGOONETTE_HOST_BINARY;
}

// Starts one walkthrough in the window on cores `first` and `first + 1`.
pid_t start(const fs::path& script, const fs::path& work, int first) {
    const std::string name = script.stem().string();
    const fs::path data = work / ("data-" + name);
    fs::remove_all(data);
    std::vector<std::string> words = {"taskset", "-c", std::to_string(first) + "," + std::to_string(first + 1),
                                      "xvfb-run", "-a", "-s", "-screen 0 1280x800x24", hostBinary(),
                                      "--data", LAGOONETTE_BENCH_DATA, "--script", script.string(), "--data-dir", data.string(), "--frame-log",
                                      (work / ("gaps-" + name + ".txt")).string()};
    // The real mixer back end, on a device that plays nothing.
    std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy"};
    for (char** variable = environ; *variable; ++variable)
        if (std::string_view(*variable).rfind("SDL_AUDIODRIVER=", 0) != 0) environment.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    return bench::spawnQuiet(std::move(words), work, envp.data());
}

// Adds one walkthrough's frame log to `run`.
bool readLog(const fs::path& log, const std::string& name, Playthrough& run) {
    std::ifstream in(log);
    if (!in) return false;
    bool any = false;
    for (std::string line; std::getline(in, line);) {
        double value = 0;
        long long count = 0;
        if (std::sscanf(line.c_str(), "longest gap %lf ms", &value) == 1) {
            run.longestMs = std::max(run.longestMs, value);
            any = true;
        } else if (std::sscanf(line.c_str(), "longest present %lf ms", &value) == 1) {
            run.longestPresentMs = std::max(run.longestPresentMs, value);
        } else if (std::sscanf(line.c_str(), "frames %lld", &count) == 1) {
            run.frames += count;
        } else if (std::sscanf(line.c_str(), "gaps over %*f ms: %lld", &count) == 1) {
            run.overBudget += count;
        } else if ((line.rfind("held ", 0) == 0 && line.rfind("held frames", 0) != 0) || line.rfind("late ", 0) == 0) {
            run.held.push_back(name + ": " + line);
        }
    }
    return any;
}

int corePairs() { return std::max(1, int(std::thread::hardware_concurrency()) / 2); }

void BM_WindowFrameGaps(benchmark::State& state) {
    const fs::path work = fs::temp_directory_path() / ("lagoonette-gaps-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::vector<fs::path> list = scripts(work);
    for (auto _ : state) {
        Playthrough run;
        // A pair of cores is given to the next walkthrough as soon as one ends.
        std::vector<pid_t> onPair(size_t(corePairs()), 0);
        std::vector<size_t> playing(onPair.size(), 0);
        size_t next = 0, running = 0;
        while (next < list.size() || running > 0) {
            for (size_t pair = 0; pair < onPair.size() && next < list.size(); ++pair) {
                if (onPair[pair] != 0) continue;
                onPair[pair] = start(list[next], work, int(pair) * 2);
                playing[pair] = next++;
                if (onPair[pair] > 0) {
                    ++running;
                } else {
                    onPair[pair] = 0;
                    run.ok = false;
                }
            }
            if (running == 0) break;
            int status = -1;
            const pid_t ended = ::wait(&status);
            if (ended <= 0) break;
            for (size_t pair = 0; pair < onPair.size(); ++pair) {
                if (onPair[pair] != ended) continue;
                onPair[pair] = 0;
                --running;
                const std::string name = list[playing[pair]].stem().string();
                const bool played = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                run.ok = readLog(work / ("gaps-" + name + ".txt"), name, run) && played && run.ok;
            }
        }
        state.SetIterationTime(run.longestMs / 1000);
        state.counters["frames"] = double(run.frames);
        state.counters["gaps_over_33ms"] = double(run.overBudget);
        state.counters["held_over_50ms"] = double(run.held.size());
        playthroughs().push_back(run);
        if (!run.ok) state.SkipWithError("a walkthrough did not play in the window (xvfb-run, taskset?)");
    }
    state.SetLabel(hostBinary() + ": " + std::to_string(list.size()) + " walkthroughs, " + std::to_string(std::min<size_t>(list.size(), size_t(corePairs()))) +
                   " at once on 2 cores each");
    fs::remove_all(work);
}

BENCHMARK(BM_WindowFrameGaps)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The milliseconds of a "name: held 61.1 ms at ..." or "name: late 35.1 ms at ..." line.
double heldMs(const std::string& line) {
    const size_t at = line.find(": ");
    return at == std::string::npos ? 0 : std::atof(line.c_str() + at + 7);
}

std::string figure(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const bool registered = bench::addCheck(
    "window frame gaps, longest over the whole game <= 34.3 ms (a 30 fps frame and 1 ms; median playthrough)",
    {"BM_WindowFrameGaps"}, [](std::string& detail) {
        std::vector<Playthrough> runs = playthroughs();
        if (runs.empty()) return false;
        std::sort(runs.begin(), runs.end(),
                  [](const Playthrough& a, const Playthrough& b) { return a.longestMs < b.longestMs; });
        const Playthrough& median = runs[runs.size() / 2];
        detail = figure("%.1f ms", median.longestMs) + " (" + std::to_string(runs.size()) + " playthroughs:";
        for (const Playthrough& run : runs) detail += figure(" %.1f", run.longestMs);
        detail += " ms; " + std::to_string(std::thread::hardware_concurrency()) + " cores); its longest present " +
                  figure("%.1f ms", median.longestPresentMs) + ", gaps over 33.4 ms " +
                  std::to_string(median.overBudget) + " of " + std::to_string(median.frames) + "; the median one's " +
                  std::to_string(median.held.size()) + " late frames, longest first:";
        std::vector<std::string> held = median.held;
        std::sort(held.begin(), held.end(), [](const std::string& a, const std::string& b) {
            return heldMs(a) > heldMs(b);
        });
        held.resize(std::min<size_t>(held.size(), kHeldListed));
        for (const std::string& line : held) detail += "\n    " + line;
        bool ok = true;
        for (const Playthrough& run : runs) ok = ok && run.ok;
        return ok && median.longestMs <= kBudgetMs;
    });

}  // namespace
