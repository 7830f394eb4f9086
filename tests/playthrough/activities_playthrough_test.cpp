// Levels 1 and 2 played from the launch through the hub to the popup, as a child
// plays them: the named nodes tapped, dragged and scrubbed until clean. The trace must
// say every line of the level in order, the popup must congratulate, and the final
// dump must show the end state.
#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "playthrough/Playthrough.h"
#include "support/LevelPlay.h"

namespace {

const std::string toHub = "wait 8\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\n";  // the hub arms its buttons after 3 s
// From a hub button to the level with its loading screen gone: the hub's 1.2 s, then
// the screen's 4 s (the interstitial asked for 2 s in, closed by the Java side 2 s
// later), and a little more. The start shots are taken here.
const std::string throughTheLoadingScreen = "wait 5.5\n";

std::vector<std::string> speechOf(const Playthrough& run) {
    std::vector<std::string> lines;
    for (const TraceLine* line : run.all("effect")) {
        if (levelplay::isSpeech(line->str("path"))) lines.push_back(line->str("path"));
    }
    return lines;
}

// The `count` speech lines up to and with the congratulation (the main menu speaks
// before the level, the next level after it).
std::vector<std::string> levelLines(const Playthrough& run, size_t count) {
    std::vector<std::string> said = speechOf(run);
    auto end = std::find(said.begin(), said.end(), "congratulation.mp3");
    if (end == said.end()) return said;
    ++end;
    auto begin = end - said.begin() >= long(count) ? end - long(count) : said.begin();
    return std::vector<std::string>(begin, end);
}

struct DumpedNode {
    bool found = false;
    bool visible = false;
    long long opacity = -1;
};

DumpedNode dumped(const Playthrough& run, const std::string& file, const std::string& name) {
    json_error_t error;
    json_t* root = json_load_file(run.path(file).c_str(), 0, &error);
    DumpedNode out;
    if (json_t* node = findInDump(json_object_get(root, "root"), name)) {
        out.found = true;
        out.visible = json_is_true(json_object_get(node, "visible"));
        out.opacity = json_integer_value(json_object_get(node, "opacity"));
    }
    json_decref(root);
    return out;
}

bool hubIsInTheGame(const Playthrough& run) { return run.timeOf("replace", "scene", "GamePlaySceneSelection") > 0; }

// A level played from the launch through the hub: the run ends well, passes the hub
// and the level, misses no data file, and says the lines of the level's walkthrough in
// order, up to the congratulation.
void expectPlayedFromTheHub(const Playthrough& run, const std::string& sceneClass) {
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(hubIsInTheGame(run)) << run.traceText;
    ASSERT_GT(run.timeOf("replace", "scene", sceneClass), 0);
    EXPECT_EQ(run.all("missing").size(), 0u) << run.traceText;
    const std::vector<std::string> expected = levelplay::expectedSpeech(sceneClass);
    EXPECT_EQ(levelLines(run, expected.size()), expected);
}

// Level `level` played from the launch: its hub button, the loading screen, the shot
// "levelN-start.png", the child's `steps`, the shot "levelN-end.png" and the dump
// "levelN-end.json" of the level as the steps leave it, then `after`.
Playthrough playFromTheHub(int level, const std::string& steps, const std::string& after = "") {
    const std::string name = "level" + std::to_string(level);
    return Playthrough::play(toHub + "tap @Button_" + std::to_string(level - 1) + "\n" + throughTheLoadingScreen +
                             "shot " + name + "-start.png\n" + steps + "shot " + name + "-end.png\n" + "dump " + name +
                             "-end.json\n" + after);
}

TEST(PoolRepairPlaythrough, FromTheHubToThePopupAndOnToHairColouring) {
    const std::string steps = "drag @tile1 @brokenfloor 0.4\nwait 1\n"
                              "drag @tile2 @brokenfloor 0.4\nwait 1\n"
                              "drag @tile3 @brokenfloor 0.4\nwait 2.5\n"
                              "drag @glass1 @brokenfloor 0.4\nwait 2\n"
                              "drag @glass2 @brokenfloor 0.4\nwait 2\n"
                              "drag @glass3 @brokenfloor 0.4\nwait 4\n"
                              "tap @gillow\nwait 1\n"
                              "shot level1-middle.png\n"
                              "wait 3.5\n"
                              "drag @leg @pointingHand 0.4\nwait 3\n"
                              "tap @hammer\nwait 7\n"
                              "down @duster\nmove @dust\nscrub @dust 6 9\nup @dust\nwait 2\n"
                              "down @wiper\nmove @water\nscrub @water 6 9\nup @water\nwait 2.5\n";
    Playthrough run = playFromTheHub(1, steps, "tap @next\nwait 1\n");
    ASSERT_NO_FATAL_FAILURE(expectPlayedFromTheHub(run, "GamePlaySceneRenovation"));
    for (const char* anim : {"tileMoveAni", "glass3MoveAni", "gilloMoveAni", "giloAni1", "hammerAni"}) {
        EXPECT_NE(run.first("anim", "name", anim), nullptr) << anim;
    }
    EXPECT_GT(run.timeOf("replace", "scene", "GamePlaySceneMakeUp"),
              run.timeOf("effect", "path", "congratulation.mp3"));

    for (const char* shown : {"tile11", "tile22", "tile33", "chair1"}) {
        DumpedNode node = dumped(run, "level1-end.json", shown);
        EXPECT_TRUE(node.found && node.visible) << shown;
    }
    EXPECT_EQ(dumped(run, "level1-end.json", "dust").opacity, 0);
    EXPECT_EQ(dumped(run, "level1-end.json", "water").opacity, 0);
}

TEST(HairColouringPlaythrough, FromTheHubToThePopup) {
    std::string steps;
    for (int i = 1; i <= 6; ++i) {
        steps += "drag @freeRoller" + std::to_string(i) + " @head 0.4\nwait 3\n";
    }
    steps +=
        "shot level2-middle.png\n"
        "drag @showerPicture @head 0.4\nwait 6\n"
        "tap @dryer\nwait 13\n"
        "tap @brush\nwait 11\n";
    Playthrough run = playFromTheHub(2, steps);
    ASSERT_NO_FATAL_FAILURE(expectPlayedFromTheHub(run, "GamePlaySceneMakeUp"));
    double brush = run.timeOf("anim", "name", "brushAni1");
    EXPECT_NEAR(run.timeOf("effect", "path", "congratulation.mp3") - brush, 10.0, 1 / 15.0);

    // The hair as the level leaves it: six rollers in, the new colour through, dry.
    for (int i = 1; i <= 6; ++i) {
        DumpedNode roller = dumped(run, "level2-end.json", "roll" + std::to_string(i));
        EXPECT_TRUE(roller.found && roller.visible) << i;
    }
    for (const char* colour : {"color1", "color1_0", "color2", "color3", "color4"}) {
        EXPECT_EQ(dumped(run, "level2-end.json", colour).opacity, 255) << colour;
    }
    EXPECT_EQ(dumped(run, "level2-end.json", "waterDrops").opacity, 0);
}

}  // namespace
