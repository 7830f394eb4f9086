// The whole game in one run, as a child who never stops would play it: the launch, the
// main menu, the hub, pool repair, then each popup's next (and dress-up's next button)
// through all seven activities, the camera of pool cleaning, the photo scene and its
// home. Each activity is played by the steps of its own walkthrough
// (tests/activities/walkthroughs/<SceneClass>.script, from the line after the hub's
// 1.2 s to the comment "# Leaving"), so the two cannot drift apart. The trace must hold
// the scenes in that order, every voice line of each level's .expect in order while
// that level runs, no missing file, one voice at a time, every sound heard and every
// armed tool on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/Script.h"
#include "playthrough/Playthrough.h"
#include "playthrough/SeenAndHeard.h"
#include "services/Music.h"

namespace {

const std::string folder = std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/";

// The activities in the order the game chains them, and the touch that takes the
// child from each to the next.
struct Leg {
    const char* scene;
    const char* leave;
};
const Leg legs[] = {
    {"GamePlaySceneRenovation", "tap @next\n"},
    {"GamePlaySceneMakeUp", "tap @next\n"},
    {"GamePlaySceneSpaw", "tap @next\n"},
    {"GamePlaySceneEating", "tap @next\n"},
    {"GamePlaySceneShoping", "tap @next\n"},
    {"GamePlaySceneDressUp", "tap @nextButton\n"},
    // The photo scene fades in over 0.8 s; its home leads to the main menu.
    {"GamePlaySceneCleaning", "tap @cameraButton\nwait 1\ntap @homeButton\nwait 2\n"},
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool startsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// A level's walkthrough cut in two: the way in from the launch through the hub (up to
// the hub's "wait 1.2" after its button), and the level's own steps from there to the
// line "# Leaving ...", without its shots and dumps.
struct Walkthrough {
    std::string wayIn, steps;
    double seconds = 0;  // how long the steps take
};

Walkthrough cut(const std::string& scene, std::string& problem) {
    Walkthrough out;
    std::vector<std::string> lines = linesOf(readFile(folder + scene + ".script"));
    size_t i = 0;
    bool button = false;
    for (; i < lines.size(); ++i) {
        out.wayIn += lines[i] + "\n";
        if (startsWith(lines[i], "up @Button_")) button = true;
        if (button && lines[i] == "wait 1.2") break;
    }
    if (i == lines.size()) {
        problem = scene + ".script: no way in through the hub (\"up @Button_N\", then \"wait 1.2\")";
        return out;
    }
    for (++i; i < lines.size() && !startsWith(lines[i], "# Leaving"); ++i) {
        if (startsWith(lines[i], "shot ") || startsWith(lines[i], "dump ")) continue;
        out.steps += lines[i] + "\n";
    }
    if (i == lines.size()) {
        problem = scene + ".script: no line \"# Leaving ...\" before the touch that leaves the level";
        return out;
    }
    host::Script parsed;
    if (!host::parseScript(scene + ".script", out.steps, parsed, problem)) return out;
    int steps = 0;
    for (const host::ScriptCommand& command : parsed.commands) {
        using Kind = host::ScriptCommand::Kind;
        if (command.kind == Kind::Wait || command.kind == Kind::Drag || command.kind == Kind::Scrub)
            steps += int(std::lround(command.seconds * 30));
        if (command.kind == Kind::Tap) ++steps;
    }
    out.seconds = steps / 30.0;
    return out;
}

// An expected value ending in "*" stands for any line drawn at random from there.
bool matches(const std::string& expected, const std::string& value) {
    if (!expected.empty() && expected.back() == '*') return value.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
    return value == expected;
}

// The voice lines a level's .expect lists for its own steps (up to `seconds` from its
// entry), in order. A "+" time counts from the end of the level's loading screen,
// `screenGone` seconds after the entry.
std::vector<std::string> expectedVoices(const std::string& scene, double seconds, double screenGone) {
    std::vector<std::string> voices;
    for (const std::string& line : linesOf(readFile(folder + scene + ".expect"))) {
        std::istringstream fields(line);
        fields >> std::ws;
        bool afterScreen = fields.peek() == '+';
        double t;
        std::string kind, value;
        if (!(fields >> t >> kind >> value) || kind != "effect") continue;
        if (afterScreen) t += screenGone;
        if (t <= seconds && Music::isVoiceLine(value)) voices.push_back(value);
    }
    return voices;
}

TEST(WholeGame, FromTheLaunchThroughEveryActivityToThePhotoSceneAndHome) {
    std::string script, problem;
    std::vector<Walkthrough> walks;
    for (const Leg& leg : legs) {
        walks.push_back(cut(leg.scene, problem));
        ASSERT_TRUE(problem.empty()) << problem;
        if (script.empty()) script = walks.back().wayIn;
        script += walks.back().steps + leg.leave;
    }

    DumpedPlay play = playWithDumps(script);
    const Playthrough& run = play.run;
    ASSERT_EQ(run.status, 0) << run.output;

    std::vector<std::string> scenes, expectedScenes{"Policy", "Splash", "MainMenu", "GamePlaySceneSelection"};
    for (const Leg& leg : legs) expectedScenes.push_back(leg.scene);
    expectedScenes.push_back("GamePlaySceneSnapShot");
    expectedScenes.push_back("MainMenu");
    for (const TraceLine* line : run.all("replace")) scenes.push_back(line->str("scene"));
    ASSERT_EQ(scenes, expectedScenes);

    // Each level says its lines, in order, while it runs.
    for (size_t i = 0; i < std::size(legs); ++i) {
        double from = run.timeOf("replace", "scene", legs[i].scene);
        double to = i + 1 < std::size(legs) ? run.timeOf("replace", "scene", legs[i + 1].scene)
                                            : run.timeOf("replace", "scene", "GamePlaySceneSnapShot");
        std::vector<std::string> said;
        for (const TraceLine* line : run.all("effect")) {
            if (line->t >= from && line->t < to && Music::isVoiceLine(line->str("path"))) said.push_back(line->str("path"));
        }
        double screenGone = -1;
        for (const TraceLine* line : run.all("log", "text", "loading screen: gone")) {
            if (line->t >= from) {
                screenGone = line->t - from;
                break;
            }
        }
        EXPECT_GE(screenGone, 0) << legs[i].scene << " opened without its loading screen";
        std::vector<std::string> expected = expectedVoices(legs[i].scene, walks[i].seconds, screenGone);
        EXPECT_FALSE(expected.empty()) << legs[i].scene << " says nothing";
        size_t next = 0;
        for (const std::string& voice : said) {
            if (next < expected.size() && matches(expected[next], voice)) ++next;
        }
        EXPECT_EQ(next, expected.size()) << legs[i].scene << ": \"" << (next < expected.size() ? expected[next] : "")
                                         << "\" was not said in its turn";
    }
    bool photographed = false;
    for (const TraceLine* capture : run.all("capture")) photographed = photographed || capture->boolean("ok");
    EXPECT_TRUE(photographed) << "no photo for the photo scene";
    for (const TraceLine* missing : run.all("missing")) ADD_FAILURE() << "missing " << missing->str("path");
    SoundLengths lengths;
    for (const std::string& fault : overlappingVoiceLines(run, lengths)) ADD_FAILURE() << fault;
    for (const std::string& fault : effectsStoppedAtOnce(run)) ADD_FAILURE() << fault;
    for (const std::string& fault : armedToolsOffScreen(play)) ADD_FAILURE() << fault;
}

}  // namespace
