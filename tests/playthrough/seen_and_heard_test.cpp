// The checks of what a child sees and hears, on small hand-written traces: which
// voice lines overlap (lengths from the generated data: the welcome speaks 2.7 s,
// "Wow!" 0.7 s) and which sounds are stopped in the step they started.
#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <string>
#include <vector>

#include "playthrough/SeenAndHeard.h"

namespace {

// A run whose trace is `lines` (JSON Lines).
Playthrough traced(const std::vector<std::string>& lines) {
    Playthrough run;
    for (const std::string& text : lines) {
        json_error_t error;
        TraceLine line;
        line.fields = std::shared_ptr<json_t>(json_loads(text.c_str(), 0, &error), json_decref);
        EXPECT_NE(line.fields, nullptr) << text;
        line.t = line.num("t");
        line.ev = line.str("ev");
        run.trace.push_back(line);
    }
    return run;
}

std::string effect(double t, const std::string& path) {
    return "{\"t\": " + std::to_string(t) + ", \"ev\": \"effect\", \"path\": \"" + path + "\", \"loop\": false}";
}
std::string event(double t, const std::string& ev) {
    return "{\"t\": " + std::to_string(t) + ", \"ev\": \"" + ev + "\"}";
}

const std::string welcome = "sounds/main-page/welcome.mp3";
const std::string wow = "sounds/expressions/1.mp3";

}  // namespace

TEST(SeenAndHeard, VoiceLinesOverlapUnlessTheFirstHasEndedOrWasCut) {
    struct Case {
        const char* name;
        std::vector<std::string> trace;
        size_t faults;
    };
    const std::vector<Case> cases = {
        {"the next line too soon", {effect(0, welcome), effect(1.0, wow)}, 1},
        {"the next line after the end", {effect(0, welcome), effect(3.0, wow)}, 0},
        {"cut by stopping every effect", {effect(0, welcome), event(0.5, "stop-effects"), effect(1.0, wow)}, 0},
        {"cut by the scene leaving", {effect(0, welcome), event(0.5, "replace"), effect(1.0, wow)}, 0},
        {"a click is no voice", {effect(0, welcome), effect(0.5, "sounds/selection.mp3")}, 0},
        {"three at once", {effect(0, welcome), effect(0.1, wow), effect(0.2, "congratulation.mp3")}, 3},
        {"in the same step", {effect(2.0, wow), effect(2.0, "sounds/hair-colouring/speaking/at-last.mp3")}, 1},
    };
    SoundLengths lengths;
    ASSERT_GT(lengths.seconds(welcome), 2.0);
    for (const Case& c : cases) EXPECT_EQ(overlappingVoiceLines(traced(c.trace), lengths).size(), c.faults) << c.name;
}

TEST(SeenAndHeard, ASoundStoppedInTheStepItStartedIsAFault) {
    struct Case {
        const char* name;
        std::vector<std::string> trace;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases = {
        {"play, then stop", {effect(41.067, "sounds/completion.mp3"), event(41.067, "stop-effects")},
         {"sounds/completion.mp3 is stopped in the step it started (41.067 s)"}},
        {"stop, then play", {event(41.067, "stop-effects"), effect(41.067, "sounds/completion.mp3")}, {}},
        {"a step apart", {effect(41.033, "sounds/completion.mp3"), event(41.067, "stop-effects")}, {}},
        {"a voice too", {effect(3.0, wow), event(3.0, "replace"), event(3.0, "stop-effects")},
         {wow + " is stopped in the step it started (3.000 s)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(effectsStoppedAtOnce(traced(c.trace)), c.faults) << c.name;
}

// Pool repair played to its first tiles, with the scene dumped before each named
// touch; the `arm` lines are added to the trace by hand, as the frame writes them.
TEST(SeenAndHeard, AnArmedToolMustBeWholeOnScreenWhenItIsTaken) {
    DumpedPlay play = playWithDumps(
        "wait 8\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\ntap @Button_0\nwait 3\n"
        "tap @tile3\nwait 0.5\n"
        // The glue still waits outside the screen, at (1190, 300).
        "tap @gillow\nwait 0.5\n");
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    ASSERT_EQ(play.touches.size(), 5u);  // the notice's OK, play, the hub's button, tile, glue
    EXPECT_TRUE(unwrittenShots(play).empty());
    play.shots.push_back("elsewhere.png");  // as if the script had shot it
    EXPECT_EQ(unwrittenShots(play), std::vector<std::string>{"elsewhere.png was not written"});
    double tile = play.touches[3].t, glue = play.touches[4].t;
    EXPECT_EQ(play.touches[4].target, "gillow");
    auto arm = [](double t, const std::string& node) {
        TraceLine line;
        line.t = t;
        line.ev = "arm";
        line.fields = std::shared_ptr<json_t>(json_pack("{s:f, s:s, s:s}", "t", t, "ev", "arm", "node", node.c_str()),
                                              json_decref);
        return line;
    };
    // The level's own arms (tile 1 at its start) give way to the ones of this test.
    auto& trace = play.run.trace;
    trace.erase(std::remove_if(trace.begin(), trace.end(), [](const TraceLine& line) { return line.ev == "arm"; }),
                trace.end());
    play.run.trace.push_back(arm(tile - 0.5, "tile3"));
    EXPECT_TRUE(armedToolsOffScreen(play).empty());
    play.run.trace.push_back(arm(glue - 0.1, "gillow"));
    std::vector<std::string> faults = armedToolsOffScreen(play);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("gillow, armed at"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("[1135, 220] to [1245, 380]"), std::string::npos) << faults[0];
    // Only the tools of the scene asked for count.
    EXPECT_TRUE(armedToolsOffScreen(play, "GamePlaySceneMakeUp").empty());
    EXPECT_EQ(armedToolsOffScreen(play, "GamePlaySceneRenovation").size(), 1u);
    // Armed again before it is taken: the earlier arming is not this touch's.
    play.run.trace.push_back(arm(glue - 0.05, "gillow"));
    EXPECT_EQ(armedToolsOffScreen(play).size(), 1u);
    // Taken by a path that ends in its name, it is the same tool.
    play.touches[4].target = "root/gillow";
    EXPECT_EQ(armedToolsOffScreen(play).size(), 1u) << "the renovation root is named root";
}
