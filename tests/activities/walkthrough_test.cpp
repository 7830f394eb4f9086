// Every level's walkthrough (tests/activities/walkthroughs/<SceneClass>.script and
// .expect, README.md there): the host plays the script from the launch, and the trace
// must hold every expected event, in order, within one step of its time from the
// level's entry (or, for a "+" time, from the moment its loading screen went), and no
// data file may be missing. A new level adds its two files. The same play must be
// whole for a child: one voice line at a time, no sound stopped in the step it
// started, every tool the level arms on screen when it is taken, and every picture
// the script shoots written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/StepRate.h"
#include "playthrough/Playthrough.h"
#include "playthrough/SeenAndHeard.h"

namespace {

const std::string folder = std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/";
constexpr double oneStep = engine::kStepSeconds;
// The trace writes times with three decimals.
constexpr double tolerance = oneStep + 0.0015;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> walkthroughs() {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Expected {
    int line = 0;
    double t = 0;
    bool afterLoadingScreen = false;  // "+TIME"
    std::string kind, value;
};

// The log line of the loading screen's going, which "+" times count from.
const std::string loadingScreenGone = "loading screen: gone";

// "[+]TIME KIND [VALUE]" a line; VALUE is the rest of the line. False with `error` set
// on a line that does not read.
bool parseExpect(const std::string& name, const std::string& text, std::vector<Expected>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        Expected e;
        e.line = number;
        fields >> std::ws;
        if (fields.peek() == '+') {
            e.afterLoadingScreen = true;
            fields.get();
        }
        if (!(fields >> e.t >> e.kind)) {
            error = name + ".expect:" + std::to_string(number) + ": wants [+]TIME KIND [VALUE]";
            return false;
        }
        std::getline(fields >> std::ws, e.value);
        while (!e.value.empty() && (e.value.back() == ' ' || e.value.back() == '\r')) e.value.pop_back();
        out.push_back(e);
    }
    return true;
}

// The field that names what happened, per trace kind.
std::string valueOf(const TraceLine& line) {
    for (const char* key : {"path", "name", "scene", "node", "text", "key", "url", "json", "file"}) {
        if (line.has(key)) return line.str(key);
    }
    return "";
}

// An expected value ending in "*" stands for every value that begins with the rest
// (a line the game draws at random: "dress-up/speaking/*").
bool matches(const std::string& expected, const std::string& value) {
    if (!expected.empty() && expected.back() == '*') return value.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
    return value == expected;
}

class Walkthrough : public testing::TestWithParam<std::string> {};

TEST_P(Walkthrough, PlaysToTheEndWithEveryEventInOrderAndOnTime) {
    const std::string& scene = GetParam();
    std::string script = readFile(folder + scene + ".script");
    std::string expectText = readFile(folder + scene + ".expect");
    std::vector<Expected> expected;
    std::string error;
    ASSERT_TRUE(parseExpect(scene, expectText, expected, error)) << error;
    ASSERT_FALSE(expected.empty()) << scene << ".expect has no events";

    Playthrough run = Playthrough::play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    double entry = run.timeOf("replace", "scene", scene);
    ASSERT_GE(entry, 0) << scene << " never entered\n" << run.output;
    // The level's own loading screen: the first that goes after its entry.
    double screenGone = -1;
    for (const TraceLine* line : run.all("log", "text", loadingScreenGone)) {
        if (line->t >= entry) {
            screenGone = line->t;
            break;
        }
    }

    size_t from = 0;
    for (const Expected& e : expected) {
        if (e.afterLoadingScreen && screenGone < 0) {
            ADD_FAILURE() << scene << ".expect:" << e.line << ": a + time, but no loading screen went after the entry";
            continue;
        }
        double due = (e.afterLoadingScreen ? screenGone : entry) + e.t;
        size_t found = run.trace.size();
        const TraceLine* late = nullptr;
        for (size_t i = from; i < run.trace.size(); ++i) {
            const TraceLine& line = run.trace[i];
            if (line.ev != e.kind || !matches(e.value, valueOf(line))) continue;
            if (std::abs(line.t - due) <= tolerance) {
                found = i;
                break;
            }
            if (!late) late = &line;
        }
        if (found == run.trace.size()) {
            double origin = e.afterLoadingScreen ? screenGone : entry;
            ADD_FAILURE() << scene << ".expect:" << e.line << ": " << e.kind << " " << e.value << " at "
                          << (e.afterLoadingScreen ? "+" : "") << e.t << " s: "
                          << (late ? "came at " + std::string(e.afterLoadingScreen ? "+" : "") +
                                         std::to_string(late->t - origin) + " s"
                                   : std::string("never came"));
            continue;
        }
        from = found + 1;
    }
    for (const TraceLine* missing : run.all("missing")) ADD_FAILURE() << "missing " << missing->str("path");
}

TEST_P(Walkthrough, OneVoiceAtATimeEverySoundHeardEveryToolOnScreen) {
    const std::string& scene = GetParam();
    DumpedPlay play = playWithDumps(readFile(folder + scene + ".script"));
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    SoundLengths lengths;
    for (const std::string& fault : overlappingVoiceLines(play.run, lengths)) ADD_FAILURE() << fault;
    for (const std::string& fault : effectsStoppedAtOnce(play.run)) ADD_FAILURE() << fault;
    for (const std::string& fault : armedToolsOffScreen(play, scene)) ADD_FAILURE() << fault;
    for (const std::string& fault : unwrittenShots(play)) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Levels, Walkthrough, testing::ValuesIn(walkthroughs()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
