// The monkey (--monkey N --seed S) as a bug hunter: the same seed plays the same
// game; a game with no way on, a data file that is gone, a walkthrough that no longer
// reaches its level's end, each stop the run with status 3 and the seed.
#include <gtest/gtest.h>
#include <jansson.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <sstream>

#include "playthrough/VariantServer.h"
#include "support/ChildProcess.h"
#include "support/ShadowData.h"
#include "support/TempDir.h"

namespace {

struct MonkeyRun {
    int status;
    std::string output;
    std::string trace;
};

MonkeyRun runMonkey(const TempDir& dir, std::vector<std::string> arguments) {
    std::vector<std::string> command{LAGOONETTE_HOST_BINARY, "--data-dir", dir.file("data"), "--trace",
                                     dir.file("trace.jsonl")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess host(command, dir.file("output.txt"));
    MonkeyRun run{host.waitExitStatus(300), "", ""};
    run.output = dir.read("output.txt");
    run.trace = dir.read("trace.jsonl");
    return run;
}

// main.csb with its play button hidden and moved off the screen: a title screen
// without a way on.
std::string titleWithoutPlay() {
    json_error_t error;
    json_t* document = json_load_file((std::string(LAGOONETTE_TEST_DATA) + "/scenes/main.csb").c_str(), 0, &error);
    std::function<void(json_t*)> hide = [&hide](json_t* node) {
        const char* name = json_string_value(json_object_get(node, "name"));
        if (name && std::string(name) == "play") {
            json_object_set_new(node, "visible", json_false());
            json_object_set_new(node, "position", json_pack("[ii]", -500, -500));
        }
        size_t index;
        json_t* child;
        json_array_foreach(json_object_get(node, "children"), index, child) hide(child);
    };
    hide(json_object_get(document, "root"));
    char* text = json_dumps(document, 0);
    std::string result(text ? text : "");
    free(text);
    json_decref(document);
    return result;
}

// The first half of a data file's bytes.
std::string halfOf(const std::string& path) {
    std::ifstream in(std::string(LAGOONETTE_TEST_DATA) + "/" + path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.substr(0, bytes.size() / 2);
}

// A 4 x 3 RGBA picture stored interlaced (Adam7).
const std::string kInterlacedPicture(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x03"
    "\x08\x06\x00\x00\x01\xc3\xf3\x9e\x50\x00\x00\x00\x2f\x49\x44\x41\x54\x78\x9c\x63\x60\x60\x48\xf9"
    "\xcf\x50\x01\x22\x18\x16\xa4\xfc\xaf\x00\x62\x06\x1b\x20\x6f\x0b\x48\xc4\x06\xc8\xdb\x02\x12\x61"
    "\x08\x48\xf9\x6f\x03\xc4\x15\x40\xbc\x05\x88\x01\x5d\x77\x18\x9d\xf7\xa1\xe5\xdb\x00\x00\x00\x00"
    "\x49\x45\x4e\x44\xae\x42\x60\x82",
    104);

void copyFolder(const std::string& from, const std::string& to) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::filesystem::copy_file(entry.path(), std::filesystem::path(to) / entry.path().filename());
}

}  // namespace

TEST(Monkey, TheSameSeedPlaysTheSameGame) {
    TempDir first, second;
    MonkeyRun a = runMonkey(first, {"--monkey", "300", "--seed", "9"});
    MonkeyRun b = runMonkey(second, {"--monkey", "300", "--seed", "9"});
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_NE(a.output.find("monkey: seed 9: 300 events played in "), std::string::npos) << a.output;
    // What it played is written down as a script that plays the same first launch again.
    ChildProcess replay({LAGOONETTE_HOST_BINARY, "--headless", "--seed", "9", "--data-dir", first.file("again"),
                         "--script", first.file("trace.jsonl.script"), "--trace", first.file("replay.jsonl")});
    ASSERT_EQ(replay.waitExitStatus(120), 0);
    std::string played = a.trace.substr(0, a.trace.find("\"ev\": \"exit\""));
    played = played.substr(0, played.rfind('\n') + 1);  // up to the first launch's exit line
    EXPECT_EQ(first.read("replay.jsonl").substr(0, played.size()), played);
}

TEST(Monkey, StopsWithTheSeedOnWhatAChildWouldMeet) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> data;
        const char* says;
    };
    const Case cases[] = {
        // Found by the 30 s without a way on, or by the probe that taps the exit popup's
        // "no" and the grown-up check's close button, whichever comes first.
        {"a title screen with no way on", {{"scenes/main.csb", titleWithoutPlay()}}, "a soft lock: "},
        {"a picture gone", {{"main/moreFun.png", ""}}, "a data file the game could not find or decode: main/moreFun.png"},
        // Headless frames are drawn only for shots: the monkey decodes what each scene loads.
        {"a picture cut in half", {{"main/bg.png", halfOf("main/bg.png")}},
         "a data file the game could not find or decode: main/bg.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir, data;
        shadowData(data, c.data);
        MonkeyRun run = runMonkey(dir, {"--monkey", "3000", "--seed", "4", "--data", data.path()});
        EXPECT_EQ(run.status, 3) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("seed 4)"), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::exists(dir.file("trace.jsonl.found.json")));
    }
}

// An interlaced picture is a picture like any other: decoded, nothing missing.
TEST(Monkey, AnInterlacedPictureIsNoMissingFile) {
    TempDir dir, data;
    shadowData(data, {{"main/bg.png", kInterlacedPicture}});
    MonkeyRun run = runMonkey(dir, {"--monkey", "300", "--seed", "4", "--data", data.path()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.trace.find("\"missing\""), std::string::npos);
    EXPECT_NE(run.trace.find("\"scene\": \"MainMenu\""), std::string::npos);
}

TEST(Monkey, GuidedFindsALevelThatNoLongerFinishesOrHasNoWalkthrough) {
    const std::string walkthroughs = std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs";
    TempDir dir;
    // Pool repair's walkthrough stopped before its last step: the level cannot end.
    copyFolder(walkthroughs, dir.file("cut"));
    std::string script = dir.read("cut/GamePlaySceneRenovation.script");
    ASSERT_NE(script.find("# +34.8: the wiper"), std::string::npos) << "the walkthrough's wiper step moved";
    dir.write("cut/GamePlaySceneRenovation.script", script.substr(0, script.find("# +34.8: the wiper")));
    MonkeyRun cut = runMonkey(dir, {"--monkey", "5", "--seed", "2", "--guided", dir.file("cut")});
    EXPECT_EQ(cut.status, 3) << cut.output;
    EXPECT_NE(cut.output.find("the walkthrough of GamePlaySceneRenovation no longer finishes"), std::string::npos)
        << cut.output;
    // A level in the game without its walkthrough is a gap, not a pass.
    copyFolder(walkthroughs, dir.file("gap"));
    std::filesystem::remove(dir.file("gap/GamePlaySceneMakeUp.script"));
    MonkeyRun gap = runMonkey(dir, {"--monkey", "5", "--seed", "2", "--guided", dir.file("gap")});
    EXPECT_EQ(gap.status, 3) << gap.output;
    EXPECT_NE(gap.output.find("level 2 is in the game but has no walkthrough"), std::string::npos) << gap.output;
}

TEST(Monkey, TheLongestLoadingScreenThePromotionServerMaySetIsPlayNotALock) {
    // "load" 30 s, the most the screen holds: each activity opens under a screen of 31.2 s.
    VariantServer promotion;
    std::string error;
    ASSERT_TRUE(promotion.start(2, 30, 30, error)) << error;
    TempDir dir;
    MonkeyRun run = runMonkey(dir, {"--monkey", "1000", "--seed", "5", "--promo-server", promotion.server->baseUrl()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("monkey: nothing found"), std::string::npos) << run.output;
    // At least one screen stayed up its whole time: "isOnLoading" true, then false 31 s on.
    double longest = 0, upAt = -1;
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
        json_error_t parseError;
        json_t* event = json_loads(line.c_str(), 0, &parseError);
        const char* key = json_string_value(json_object_get(event, "key"));
        if (key && std::string(key) == "isOnLoading") {
            const double t = json_number_value(json_object_get(event, "t"));
            if (json_is_true(json_object_get(event, "value"))) upAt = t;
            else if (upAt >= 0) longest = std::max(longest, t - upAt), upAt = -1;
        }
        json_decref(event);
    }
    EXPECT_GT(longest, 30.9) << "no loading screen ran its whole time";
}
