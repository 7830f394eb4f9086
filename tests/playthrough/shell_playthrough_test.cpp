// The game shell end to end: the launch values in settings.json whatever the last
// launch left (or a corrupt file), the sound button muting by volume and the next
// scene following "soundState", and the background holding the game's clock.
#include <gtest/gtest.h>

#include <fstream>

#include "playthrough/Playthrough.h"

namespace {

// The launch to the hub: main menu at 6.4 s, play, hub at about 8.1 s.
const char* toHub = "wait 7.5\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\n";

json_t* member(const std::shared_ptr<json_t>& settings, const char* key) {
    return settings ? json_object_get(settings.get(), key) : nullptr;
}

}  // namespace

TEST(ShellPlaythrough, LaunchWritesStartValuesWhateverThePreviousLaunchLeft) {
    Playthrough first = Playthrough::play("wait 1\n");
    ASSERT_EQ(first.status, 0) << first.output;
    // What a previous launch might have left behind.
    {
        std::ofstream out(first.dataDir + "/settings.json");
        out << R"({"totalCoins": 99, "currentLevel": 6, "soundState": false, "effectState": false,)"
            << R"( "touchState": false, "useCase": 3, "load": 9, "show": 4, "bannerAllowed": true,)"
            << R"( "isOnLoading": true, "isOnMain": true, "isAdShowing": true, "rulesMetaResponce": "old"})";
    }
    Playthrough::Options options;
    options.dataDir = first.dataDir;
    // Up to the splash: the main menu, which writes some of these itself, is not built yet.
    Playthrough second = Playthrough::play("wait 1\n", options);
    ASSERT_EQ(second.status, 0) << second.output;
    auto settings = second.settings();
    ASSERT_TRUE(settings);
    struct Case {
        const char* key;
        json_t* expected;
    } cases[] = {
        {"totalCoins", json_integer(20)},   {"currentLevel", json_integer(0)}, {"soundState", json_true()},
        {"effectState", json_true()},       {"touchState", json_true()},       {"useCase", json_integer(2)},
        {"load", json_integer(5)},          {"show", json_integer(1)},         {"bannerAllowed", json_false()},
        {"rulesMetaResponce", json_string("NULL")},
        // Not reset at launch: they keep what the last launch stored.
        {"isOnLoading", json_true()},       {"isOnMain", json_true()},         {"isAdShowing", json_true()},
    };
    for (const Case& c : cases) {
        json_t* value = member(settings, c.key);
        EXPECT_TRUE(value && json_equal(value, c.expected)) << c.key;
        json_decref(c.expected);
    }
}

TEST(ShellPlaythrough, CorruptSettingsFileStillLaunches) {
    Playthrough first = Playthrough::play("wait 0.1\n");
    ASSERT_EQ(first.status, 0) << first.output;
    { std::ofstream(first.dataDir + "/settings.json") << "{\"totalCoins\": 5, \"soundSt"; }
    Playthrough::Options options;
    options.dataDir = first.dataDir;
    Playthrough run = Playthrough::play("wait 7\n", options);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NEAR(run.timeOf("replace", "scene", "MainMenu"), 6.4, engine::kStepSeconds);
    auto settings = run.settings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(json_integer_value(member(settings, "totalCoins")), 20);
}

TEST(ShellPlaythrough, SoundButtonMutesByVolumeAndTheNextSceneFollows) {
    Playthrough run = Playthrough::play(std::string(toHub) +
                                        "tap @soundButton\nwait 1\n"
                                        "tap @homeButton\nwait 2\n"
                                        // the main menu's notice again, modal
                                        "tap @btnOk\nwait 0.6\n"
                                        "tap @soundButton\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.output;
    double hub = run.timeOf("replace", "scene", "GamePlaySceneSelection");
    double menu = -1;
    for (const TraceLine* line : run.all("replace", "scene", "MainMenu"))
        if (line->t > hub) menu = line->t;
    ASSERT_GT(hub, 0);
    ASSERT_GT(menu, hub);
    // Volumes set after the hub has entered, in order: mute in the hub, the main menu
    // kept muted while it is built and enters, unmute in the main menu.
    std::vector<double> volumes;
    for (const TraceLine* line : run.all("volume"))
        if (line->t > hub + 0.5) volumes.push_back(line->num("value"));
    ASSERT_GE(volumes.size(), 3u);
    EXPECT_EQ(volumes.back(), 1);
    for (size_t i = 0; i + 1 < volumes.size(); ++i) EXPECT_EQ(volumes[i], 0) << i;
    // Muted, the main menu starts no music; the track was never stopped.
    for (const TraceLine* line : run.all("music")) EXPECT_LE(line->t, hub + 0.1);
    EXPECT_FALSE(run.first("stop-music"));
    EXPECT_TRUE(json_is_true(member(run.settings(), "soundState")));
}

TEST(ShellPlaythrough, BackgroundHoldsTheGameClock) {
    Playthrough run = Playthrough::play("wait 0.2\nbackground\nwait 2\nforeground\nwait 7\n");
    ASSERT_EQ(run.status, 0) << run.output;
    // Timers stand still in the background: the splash and the main menu come 2 s late.
    EXPECT_NEAR(run.timeOf("replace", "scene", "Splash"), 2.4, engine::kStepSeconds);
    EXPECT_NEAR(run.timeOf("replace", "scene", "MainMenu"), 8.4, engine::kStepSeconds);
}
