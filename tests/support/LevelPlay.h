// Playing one level the way its walkthrough does, in this process, for the tests and
// benchmarks that measure a level's busiest moment: the walkthrough's lines from the
// level's entry on (what follows the hub's "up @Button_N" and its "wait 1.2"; shots
// and dumps left out), played against the level started as the first scene, one step
// at a time.
// The caller sets up the engine (data folder, settings, audio) first.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace levelplay {

// Whether an effect the trace names is a speech line: anything under a "speaking/"
// folder, an expression, the popup's congratulation.
inline bool isSpeech(const std::string& path) {
    return path.find("/speaking/") != std::string::npos || path.find("expressions/") != std::string::npos ||
           path == "congratulation.mp3";
}

// The speech lines the walkthrough of `sceneClass` expects, in order: the speech among
// the effect lines of its .expect file, the one place the tests write a level's lines.
inline std::vector<std::string> expectedSpeech(const std::string& sceneClass) {
    std::ifstream in(std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/" + sceneClass + ".expect");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string time, kind, path;
        if (!(fields >> time >> kind) || time[0] == '#' || kind != "effect") continue;
        std::getline(fields >> std::ws, path);
        while (!path.empty() && (path.back() == ' ' || path.back() == '\r')) path.pop_back();
        if (isSpeech(path)) lines.push_back(path);
    }
    return lines;
}

// The walkthrough script of `level` ("" when the level has none yet).
std::string walkthroughPath(unsigned level);
// The lines of a walkthrough from the level's entry on, shots and dumps left out.
std::string fromTheLevelsEntry(const std::string& script);
// Around every step the play makes: `before` runs just before it, `after` just after
// (with the step's number and whether the fingers acted at its start) and may return
// false to stop the play there.
struct StepHooks {
    std::function<void()> before;
    std::function<bool(long long step, bool fingersActed)> after;
};
// Starts the level as the first scene and plays its walkthrough until the level hands
// over to another scene or asks for a screen capture (both need the host). False with `error` set when the script does not parse or a
// command fails.
bool play(unsigned level, const StepHooks& hooks, std::string& error);
// The same with the lines of `script` (from the level's entry on) instead of its walkthrough's.
bool playScript(unsigned level, const std::string& script, const StepHooks& hooks, std::string& error);
// The step of the level's busiest frame outside fades and the loading screen: the
// most draw commands.
long long busiestStep(unsigned level, size_t* commands, std::string& error);

}  // namespace levelplay
