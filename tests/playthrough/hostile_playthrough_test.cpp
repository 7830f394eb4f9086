// What a hostile tester tried from outside, end to end: a data folder whose settings
// file is anything but a plain file, a folder that refuses every write, a file full of
// keys that are not the game's, and the signals that end a run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "playthrough/Playthrough.h"
#include "support/ChildProcess.h"
#include "support/ShadowData.h"

namespace {

// The launch up to the main menu (it enters at 6.4 s).
const char* toMainMenu = "wait 7\n";

size_t logLinesWith(const Playthrough& run, const std::string& words) {
    size_t count = 0;
    for (const TraceLine* line : run.all("log"))
        if (line->str("text").find(words) != std::string::npos) ++count;
    return count;
}

}  // namespace

// A loop of links once threw out of the launch (exit 134); a FIFO blocked it for good.
TEST(HostileSettings, AnySettingsPathLaunchesToTheMainMenu) {
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> make;
    };
    const Case cases[] = {
        {"a loop of links", [](const std::string& file) { ::symlink(file.c_str(), file.c_str()); }},
        {"a FIFO", [](const std::string& file) { ::mkfifo(file.c_str(), 0644); }},
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); }},
        {"2 MB of one junk value",
         [](const std::string& file) { std::ofstream(file) << "{\"junk\": \"" << std::string(2 << 20, 'j') << "\"}"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        c.make(data.file("settings.json"));
        Playthrough::Options options;
        options.dataDir = data.path();
        Playthrough run = Playthrough::play(toMainMenu, options);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NEAR(run.timeOf("replace", "scene", "MainMenu"), 6.4, engine::kStepSeconds);
        EXPECT_EQ(run.first("exit")->num("status"), 0);
    }
}

// An unwritable folder once logged on every step that changed a setting.
TEST(HostileSettings, AFolderThatRefusesWritesIsLoggedOnceAndThePlayGoesOn) {
    TempDir data;
    // A plain file where the writable folder should be: every write of the store fails.
    data.write("not-a-folder", "x");
    Playthrough::Options options;
    options.dataDir = data.file("not-a-folder");
    Playthrough run = Playthrough::play("wait 7.5\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\n", options);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_GT(run.all("setting").size(), 20u);
    EXPECT_EQ(logLinesWith(run, "settings: could not write"), 1u) << run.output;
    EXPECT_GE(run.timeOf("enter", "scene", "GamePlaySceneSelection"), 0);
}

TEST(HostileSettings, KeysThatAreNotTheGamesAreDroppedAtLaunch) {
    TempDir data;
    data.write("settings.json", "{\"isOnMain\": true, \"junk\": \"" + std::string(100000, 'j') +
                                    "\", \"isOnLoading\": \"yes\", \"other\": 3}");
    Playthrough::Options options;
    options.dataDir = data.path();
    Playthrough run = Playthrough::play("wait 1\n", options);
    ASSERT_EQ(run.status, 0) << run.output;
    auto settings = run.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(json_object_get(settings.get(), "junk"), nullptr);
    EXPECT_EQ(json_object_get(settings.get(), "other"), nullptr);
    // A key of the game with another type is not the game's value either.
    EXPECT_EQ(json_object_get(settings.get(), "isOnLoading"), nullptr);
    EXPECT_TRUE(json_is_true(json_object_get(settings.get(), "isOnMain")));
    EXPECT_LT(data.read("settings.json").size(), 4096u);
}

// Headless runs once ignored SIGTERM and SIGINT: only SIGKILL stopped them.
TEST(HostileSignals, TermAndIntEndAHeadlessRunCleanlyWithTheTraceFlushed) {
    for (int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        TempDir dir;
        const std::string trace = dir.file("trace.jsonl");
        ChildProcess host({LAGOONETTE_HOST_BINARY, "--headless", "--seconds", "1000000", "--trace", trace,
                           "--data-dir", dir.file("data")},
                          dir.file("output.txt"));
        ASSERT_TRUE(host.started());
        // Signalled once the game runs (its first setting is in the trace; a minute at
        // most, however long a busy machine takes to start it).
        for (int i = 0; i < 12000 && dir.read("trace.jsonl").find("\"setting\"") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        host.signal(number);
        EXPECT_EQ(host.waitExitStatus(60.0), 128 + number) << dir.read("output.txt");
        std::vector<TraceLine> lines;
        std::string problem;
        ASSERT_TRUE(readTrace(dir.read("trace.jsonl"), lines, problem)) << problem;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().ev, "exit");
        EXPECT_EQ(lines.back().num("status"), 128 + number);
        EXPECT_TRUE(std::filesystem::exists(dir.file("data/settings.json")));
    }
}

// 941 of 1,000 monkey traces once had `from-java` lines that were not JSON.
TEST(HostileJavaText, AMessageOfInvalidUtf8KeepsEveryTraceLineJson) {
    Playthrough run = Playthrough::play("wait 1\n"
                                        "java \xff\xfe{\"calling_method_name\": \"banner\xc3\"}\n"
                                        "java {\"calling_method_name\": \"\xed\xa0\x80\"}\n"
                                        "wait 0.5\n");
    ASSERT_EQ(run.status, 0) << run.output;
    auto arrived = run.all("from-java");
    ASSERT_EQ(arrived.size(), 2u) << run.traceText;
    EXPECT_EQ(arrived[0]->str("json"), "\xef\xbf\xbd\xef\xbf\xbd{\"calling_method_name\": \"banner\xef\xbf\xbd\"}");
}

// A broken "main.csb" once gave a title screen with no play button.
TEST(HostileData, ABrokenTitleSceneFileStillHasAPlayButtonThatLeadsToTheHub) {
    TempDir data;
    shadowData(data, {{"scenes/main.csb", "{\"format\": \"lagoonette-scene\", \"root\": {\"kind\": "}});
    Playthrough::Options options;
    options.extraArguments = "--data " + data.path();
    Playthrough run = Playthrough::play("wait 7.5\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\n", options);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_GE(run.timeOf("enter", "scene", "GamePlaySceneSelection"), 0) << run.traceText;
    size_t said = 0;
    for (const TraceLine* line : run.all("log")) said += line->str("text") == "main.csb is broken: a plain play button stands in";
    EXPECT_EQ(said, 1u);
}

// A broken "selection.csb" once gave a hub with no activity to choose: each button
// stands in where the file puts it, with its activity's picture, and leads to it.
TEST(HostileData, ABrokenHubSceneFileStillHasItsButtonsThatLeadToTheirActivities) {
    TempDir data;
    shadowData(data, {{"scenes/selection.csb", "not a scene file"}});
    Playthrough::Options options;
    options.extraArguments = "--data " + data.path();
    struct Case {
        const char* button;
        const char* scene;
    };
    for (Case c : {Case{"Button_0", "GamePlaySceneRenovation"}, Case{"Button_6", "GamePlaySceneCleaning"}}) {
        SCOPED_TRACE(c.button);
        Playthrough run = Playthrough::play(std::string("wait 7.5\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\ntap @") + c.button + "\nwait 2\n",
                                            options);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_GE(run.timeOf("replace", "scene", c.scene), 0) << run.traceText;
        size_t said = 0;
        for (const TraceLine* line : run.all("log"))
            said += line->str("text") == std::string("selection.csb is broken: a plain ") + c.button + " button stands in";
        EXPECT_EQ(said, 1u);
    }
}

// Found by the guided monkey: while the pool camera took its picture, back and next
// were hidden but still answered, so a tap where back had been left for dress-up and
// the photo scene never came.
TEST(HostileTouches, HiddenBackAndNextDoNotAnswerWhileThePoolCameraTakesItsPicture) {
    std::ifstream in(std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/GamePlaySceneCleaning.script");
    std::stringstream text;
    text << in.rdbuf();
    const std::string walkthrough = text.str();
    const std::string camera = "down @cameraButton\nup @cameraButton\n";
    const size_t at = walkthrough.find(camera);
    ASSERT_NE(at, std::string::npos);
    for (const char* where : {"60 580", "900 580"}) {
        SCOPED_TRACE(where);
        // One step after the camera: the picture is taken, the photo scene not yet called.
        Playthrough run = Playthrough::play(walkthrough.substr(0, at) + camera + "wait 0.034\ntap " + where +
                                            "\nwait 2\n");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_GT(run.timeOf("replace", "scene", "GamePlaySceneSnapShot"), 0) << run.traceText;
        EXPECT_EQ(run.all("replace", "scene", "GamePlaySceneDressUp").size(), 0u);
        EXPECT_EQ(run.all("replace", "scene", "GamePlaySceneCleaning").size(), 1u);
    }
}
