// The front-end scenes played the way a child would, headless: the launch from the
// start-up scene through the splash to the main menu, the settings every launch starts
// with, the main menu's buttons and princess, and the hub.
#include <gtest/gtest.h>
#include <jansson.h>

#include <string>
#include <vector>

#include "app/LevelTable.h"
#include "app/SettingsKeys.h"
#include "PromoServer.h"
#include "playthrough/Playthrough.h"
#include "support/GrownUp.h"

namespace {

constexpr double kStep = engine::kStepSeconds;

// The launch values the start-up scene and the splash write, as settings.json holds them.
void expectStartValue(json_t* settings, const app::keys::KeyInfo& key) {
    std::string name(key.name);
    json_t* value = json_object_get(settings, name.c_str());
    ASSERT_NE(value, nullptr) << name;
    switch (key.type) {
        case app::keys::KeyType::Bool:
            EXPECT_EQ(json_is_true(value), key.startNumber != 0) << name;
            break;
        case app::keys::KeyType::Integer:
            EXPECT_EQ(json_integer_value(value), key.startNumber) << name;
            break;
        case app::keys::KeyType::String:
            EXPECT_EQ(std::string(json_string_value(value) ? json_string_value(value) : ""), key.startText) << name;
            break;
    }
}

json_t* dumpedNode(const Playthrough& run, const std::string& file, const std::string& name,
                   std::shared_ptr<json_t>& holder) {
    json_error_t error;
    holder = std::shared_ptr<json_t>(json_load_file(run.path(file).c_str(), 0, &error), json_decref);
    if (!holder) return nullptr;
    return findInDump(json_object_get(holder.get(), "root"), name);
}

int countLogs(const Playthrough& run, const std::string& text) { return int(run.all("log", "text", text).size()); }

// The trace up to `until` seconds, as text (to compare two runs).
std::string traceUntil(const Playthrough& run, double until) {
    std::string text;
    for (const TraceLine& line : run.trace) {
        if (line.t > until) break;
        char* dumped = json_dumps(line.fields.get(), JSON_SORT_KEYS | JSON_COMPACT);
        text += dumped;
        text += "\n";
        free(dumped);
    }
    return text;
}

// The main menu has entered and its buttons listen from 6.8 s on.
// The main menu with its privacy notice closed (the notice is modal; the menu hears
// taps again 0.5 s after its OK).
constexpr const char* kToMainMenu = "wait 8\ntap @btnOk\nwait 0.6\n";
// From the main menu into the hub: the play button squashes for 0.55 s, then 0.4 s fade.
constexpr const char* kToHub = "wait 8\ntap @btnOk\nwait 0.6\ntap @play\nwait 1\n";

}  // namespace

TEST(FrontendLaunch, FollowsTheLaunchTimelineOffline) {
    Playthrough run = Playthrough::play("wait 7\n");
    ASSERT_EQ(run.status, 0) << run.output;

    struct Expected {
        const char* scene;
        double at;
        double fade;
    };
    const std::vector<Expected> replacements = {{"Policy", 0, 0}, {"Splash", 0.4, 0.4}, {"MainMenu", 6.4, 0.4}};
    auto replaces = run.all("replace");
    ASSERT_EQ(replaces.size(), replacements.size()) << run.traceText;
    for (size_t i = 0; i < replacements.size(); ++i) {
        EXPECT_EQ(replaces[i]->str("scene"), replacements[i].scene);
        EXPECT_NEAR(replaces[i]->t, replacements[i].at, kStep) << replacements[i].scene;
        EXPECT_NEAR(replaces[i]->num("fade"), replacements[i].fade, 1e-9) << replacements[i].scene;
    }
    EXPECT_NEAR(run.timeOf("effect", "path", "allPubSounds/fernWick.mp3"), 1.8, kStep);
    EXPECT_NEAR(run.timeOf("anim", "name", "timeLineSN"), 0.8, kStep);
    EXPECT_EQ(countLogs(run, "load next scene crash"), 1);
    EXPECT_EQ(run.all("missing").size(), 0u) << run.traceText;
}

TEST(FrontendLaunch, KeepsTheTimelineAgainstAPromotionServerThatAnswersOrStalls) {
    struct Case {
        const char* name;
        promo::Faults faults;
    };
    promo::Faults stalled;
    stalled.stall = true;
    for (const Case& c : {Case{"answers", {}}, Case{"stalls", stalled}}) {
        SCOPED_TRACE(c.name);
        promo::ServerOptions serverOptions;
        serverOptions.lifetimeSeconds = 600;
        serverOptions.faults = c.faults;
        promo::PromoServer server(serverOptions);
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        Playthrough::Options options;
        options.extraArguments = "--promo-server " + server.baseUrl();
        Playthrough run = Playthrough::play("wait 7\n", options);
        ASSERT_EQ(run.status, 0) << run.output;
        if (run.output.find("--promo-server is read;") != std::string::npos)
            GTEST_SKIP() << "the host does not hand the server to the promotion downloader yet";
        EXPECT_GE(server.requestCount(promo::kPanelIndexPath), 1);
        EXPECT_NEAR(run.timeOf("replace", "scene", "Splash"), 0.4, kStep);
        EXPECT_NEAR(run.timeOf("effect", "path", "allPubSounds/fernWick.mp3"), 1.8, kStep);
        EXPECT_NEAR(run.timeOf("replace", "scene", "MainMenu"), 6.4, kStep);
    }
}

TEST(FrontendLaunch, StartsWithTheLaunchValuesWhateverThePreviousLaunchLeft) {
    // The previous launch's store: every key off its launch value, the keys that are
    // never reset set to true.
    const std::string stale = R"({"touchState": false, "soundState": false, "effectState": false,
        "totalCoins": 77, "currentLevel": 6, "scaleY": true, "adData": 90, "bannerAllowed": true,
        "useCase": 3, "load": 9, "show": 4, "isOnLoading": true, "isOnMain": true, "isAdShowing": true,
        "rulesMetaResponce": "old", "rulesExitMetaResponce": "old", "adImagePath": "/x.png",
        "newImagePath": "/y.png", "exitImagePath": "/z.png", "laodingImages": false,
        "downloadAdImageComplete": true, "downloadExitImageComplete": true, "downloadThumbImageComplete": true,
        "grownUpCheck": true})";
    struct Case {
        const char* name;
        std::string previous;  // settings.json before the launch; "" = no file
        bool keepsNotReset;     // the never-reset keys must read true afterwards
    };
    const std::vector<Case> cases = {
        {"stale", stale, true},
        {"corrupt", "{\"totalCoins\": 5, \"soundSt", false},
        {"not an object", "[1, 2, 3]", false},
        {"no file", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        if (!c.previous.empty()) data.write("settings.json", c.previous);
        Playthrough::Options options;
        options.dataDir = data.path();
        // Before the main menu, which writes "isOnMain" and "isAdShowing" itself.
        Playthrough run = Playthrough::play("wait 1.5\n", options);
        ASSERT_EQ(run.status, 0) << run.output;
        auto settings = run.settings();
        ASSERT_NE(settings, nullptr);
        for (const auto& key : app::keys::table) {
            if (key.resetBy == app::keys::ResetBy::Policy) {
                expectStartValue(settings.get(), key);
            } else if (key.resetBy == app::keys::ResetBy::Splash) {
                // The promotion download may write these afterwards: the splash's
                // own write is the launch value.
                const TraceLine* write = nullptr;
                for (const TraceLine* line : run.all("setting", "key", std::string(key.name)))
                    if (!write && line->t >= run.timeOf("replace", "scene", "Splash")) write = line;
                ASSERT_NE(write, nullptr) << key.name;
                json_t* holder = json_object();
                json_object_set(holder, std::string(key.name).c_str(), json_object_get(write->fields.get(), "value"));
                expectStartValue(holder, key);
                json_decref(holder);
            } else if (c.keepsNotReset) {
                EXPECT_TRUE(json_is_true(json_object_get(settings.get(), std::string(key.name).c_str()))) << key.name;
            }
        }
    }
}

TEST(FrontendLaunch, TouchesAndTheBackKeyDuringStartUpAndSplashChangeNothing) {
    Playthrough quiet = Playthrough::play("wait 7\n");
    Playthrough busy = Playthrough::play(
        "tap 480 320\nkey back\nwait 0.3\ntap 10 10\nwait 0.2\nkey back\ntap 480 320\n"
        "wait 0.5\ndrag 100 100 800 500 1\nkey back\nwait 1\ntap 480 390\ntap 480 190\n"
        "wait 2\nkey back\ntap 900 600\nwait 0.5\ndown 300 300\nwait 0.5\nup 300 300\nwait 1.5\n");
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    ASSERT_EQ(busy.status, 0) << busy.output;
    // Through the start of the fade to the main menu, both runs trace the same.
    EXPECT_EQ(traceUntil(busy, 6.4), traceUntil(quiet, 6.4));
    EXPECT_NEAR(busy.timeOf("replace", "scene", "MainMenu"), 6.4, kStep);
}

TEST(FrontendMainMenu, PlayLeadsToTheHubAndHomeComesBack) {
    Playthrough run = Playthrough::play(std::string(kToHub) + "wait 1\ntap @homeButton\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.output;
    auto replaces = run.all("replace");
    std::vector<std::string> scenes;
    for (auto* line : replaces) scenes.push_back(line->str("scene"));
    EXPECT_EQ(scenes, (std::vector<std::string>{"Policy", "Splash", "MainMenu", "GamePlaySceneSelection", "MainMenu"}));
    ASSERT_EQ(replaces.size(), 5u);
    // The tap at 8.63 s (OK at 8 s, one step, 0.6 s); the button squashes for 0.55 s
    // before the hub fades in.
    EXPECT_NEAR(replaces[3]->t, 8.63 + 0.55, 2 * kStep);
    EXPECT_NEAR(replaces[3]->num("fade"), 0.4, 1e-9);
    // "hideAd" at each entry of the main menu; on the way out a banner is asked for and
    // "showAd" sent; the hub's exit menu shows the banner and squeezes the hub, which
    // asks for a banner again while its height is still unknown; the desktop Java side
    // reports the height half a second after each request, and the bridge answers each
    // report with "hideAd".
    const std::string banner = R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})";
    const std::string show = R"({"calling_method_name":"showAd"})", hide = R"({"calling_method_name":"hideAd"})";
    std::vector<std::string> toJava;
    for (auto* line : run.all("to-java")) toJava.push_back(line->str("json"));
    EXPECT_EQ(toJava, (std::vector<std::string>{hide, banner, show, show, banner, hide, hide, hide}));
    EXPECT_NEAR(run.timeOf("to-java", "json", toJava.size() > 1 ? toJava[1] : ""), replaces[3]->t, kStep);
    std::vector<bool> isOnMain;
    for (auto* line : run.all("setting", "key", "isOnMain")) isOnMain.push_back(line->boolean("value"));
    EXPECT_EQ(isOnMain, (std::vector<bool>{true, false, true}));
}

// The privacy notice is modal: what lies under it (play, more fun, the sound button)
// hears nothing until OK or the cross closes it.
TEST(FrontendMainMenu, ThePrivacyNoticeSwallowsEveryTapUntilItIsClosed) {
    struct Case {
        const char* script;
        bool hub;
    };
    const Case cases[] = {
        {"wait 8\ntap @play\nwait 2\n", false},
        {"wait 8\ntap @modal\nwait 2\n", false},  // the middle of the notice, over the play button
        {"wait 8\ntap @morfun\ntap @soundButton\ntap @play\nwait 2\n", false},
        {"wait 8\ntap @btnOk\ntap @play\nwait 2\n", false},  // the menu still waits for the notice to go
        {"wait 8\ntap @btnOk\nwait 0.6\ntap @play\nwait 2\n", true},
        {"wait 8\ntap @modal/cross\nwait 0.6\ntap @play\nwait 2\n", true},
    };
    for (const Case& c : cases) {
        Playthrough run = Playthrough::play(c.script);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.all("replace", "scene", "GamePlaySceneSelection").size(), c.hub ? 1u : 0u) << c.script;
        EXPECT_TRUE(run.all("open-url").empty()) << c.script;
        if (!c.hub) {
            for (const TraceLine* line : run.all("volume")) EXPECT_LT(line->t, 8.0) << c.script << ": the sound button answered";
        }
    }
}

TEST(FrontendMainMenu, RapidTapsOnPlayStartOneTransition) {
    Playthrough run = Playthrough::play("wait 8\ntap @btnOk\nwait 0.6\ntap @play\ntap @play\ntap @play\nwait 0.1\ntap @play\nwait 2\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.all("replace", "scene", "GamePlaySceneSelection").size(), 1u);
    EXPECT_EQ(run.all("replace", "scene", "MainMenu").size(), 1u);
}

// More fun leads to the store once a grown-up has passed the check, each time; given
// up (its cross), nothing opens; the menu stays.
TEST(FrontendMainMenu, MoreFunOpensTheStoreEachTimeAGrownUpSaysSoAndStays) {
    const std::string grownUp = kPassGrownUpCheck;
    Playthrough run = Playthrough::play(std::string(kToMainMenu) + "tap @morfun\n" + grownUp + "wait 0.5\n" +
                                        "tap @morfun\n" + grownUp + "wait 0.5\n" +
                                        "tap @morfun\nwait 0.5\ntap @grownUpCloseButton\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.all("replace").size(), 3u);
    EXPECT_EQ(run.all("open-url", "url", "market://search?q=pub:fernwick").size(), 2u);
}

TEST(FrontendMainMenu, TheEyeFollowsTheFingerAndReturnsWhenLifted) {
    Playthrough run = Playthrough::play(std::string(kToMainMenu) +
                                        "dump rest.json\ndown 100 500\nwait 0.2\ndump looking.json\n"
                                        "move 900 100\nwait 0.2\ndump following.json\nup 900 100\nwait 0.1\n"
                                        "dump back.json\n");
    ASSERT_EQ(run.status, 0) << run.output;
    std::shared_ptr<json_t> a, b, c, d;
    json_t* rest = dumpedNode(run, "rest.json", "lenz", a);
    json_t* looking = dumpedNode(run, "looking.json", "lenz", b);
    json_t* following = dumpedNode(run, "following.json", "lenz", c);
    json_t* back = dumpedNode(run, "back.json", "lenz", d);
    ASSERT_TRUE(rest && looking && following && back);
    // Left and up, then right and down of the rest place; back exactly at rest.
    EXPECT_LT(boxInDump(looking)[0], boxInDump(rest)[0]);
    EXPECT_GT(boxInDump(looking)[1], boxInDump(rest)[1]);
    EXPECT_GT(boxInDump(following)[0], boxInDump(rest)[0]);
    EXPECT_LT(boxInDump(following)[1], boxInDump(rest)[1]);
    EXPECT_EQ(boxInDump(back), boxInDump(rest));
    EXPECT_GE(run.all("log", "text", "2").size(), 1u);  // left and above: quadrant 2
}

TEST(FrontendSound, TheButtonMutesAndUnmutesAndNewScenesRespectIt) {
    Playthrough run = Playthrough::play(std::string(kToMainMenu) +
                                        "tap @soundButton\nwait 0.2\ntap @soundButton\nwait 0.2\n"
                                        "tap @soundButton\nwait 0.2\ntap @play\nwait 1.5\ndump hub.json\n");
    ASSERT_EQ(run.status, 0) << run.output;
    double menuEntered = run.timeOf("enter", "scene", "MainMenu");
    double hubAt = run.timeOf("replace", "scene", "GamePlaySceneSelection");
    ASSERT_GT(hubAt, 0);
    std::vector<double> inMenu, inHub;
    for (auto* line : run.all("volume")) {
        if (line->t > menuEntered && line->t < hubAt - kStep) inMenu.push_back(line->num("value"));
        if (line->t >= hubAt - kStep) inHub.push_back(line->num("value"));
    }
    // Off, on, off; then everything the hub builds sets the music off.
    EXPECT_EQ(inMenu, (std::vector<double>{0, 1, 0}));
    ASSERT_FALSE(inHub.empty());
    for (double volume : inHub) EXPECT_EQ(volume, 0);
    std::vector<bool> soundState;
    for (auto* line : run.all("setting", "key", "soundState"))
        if (line->t > menuEntered) soundState.push_back(line->boolean("value"));
    EXPECT_EQ(soundState, (std::vector<bool>{false, true, false}));
    // No music is started by the hub while it is off.
    for (auto* line : run.all("music")) EXPECT_LT(line->t, hubAt);
    std::shared_ptr<json_t> holder;
    json_t* button = dumpedNode(run, "hub.json", "soundButton", holder);
    ASSERT_NE(button, nullptr);
    std::string shown;
    size_t index;
    json_t* child;
    json_array_foreach(json_object_get(button, "children"), index, child) {
        const char* picture = json_string_value(json_object_get(child, "picture"));
        if (json_is_true(json_object_get(child, "visible")) && picture) shown = picture;
    }
    EXPECT_EQ(shown, "soundOff.png");
}

std::string buttonOf(unsigned level) { return "@Button_" + std::to_string(level - 1); }

TEST(FrontendHub, ButtonsDoNothingBeforeTheyAreArmed) {
    std::string script = kToHub;
    for (unsigned level = app::firstLevel; level <= app::lastLevel; ++level) script += "tap " + buttonOf(level) + "\n";
    script += "wait 1\ntap @homeButton\nwait 1\n";
    Playthrough run = Playthrough::play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(countLogs(run, "touch is working out"), 0);
    // Nothing was chosen, so home still leads back.
    EXPECT_EQ(run.all("replace", "scene", "MainMenu").size(), 2u);
    for (unsigned level = app::firstLevel; level <= app::lastLevel; ++level)
        EXPECT_EQ(run.all("replace", "scene", std::string(app::levelInfo(level)->sceneClass)).size(), 0u);
}

TEST(FrontendHub, ArmsEveryButtonThreeSecondsAfterEntry) {
    Playthrough run = Playthrough::play(std::string(kToHub) + "wait 3\n");
    ASSERT_EQ(run.status, 0) << run.output;
    double hubAt = run.timeOf("replace", "scene", "GamePlaySceneSelection");
    ASSERT_GT(hubAt, 0);
    EXPECT_NEAR(run.timeOf("log", "text", "btn is working"), hubAt + 3.0, kStep);
    EXPECT_EQ(countLogs(run, "btn is working"), int(app::levelCount));  // one per button
}

TEST(FrontendHub, EveryButtonStartsItsActivity) {
    for (unsigned level = app::firstLevel; level <= app::lastLevel; ++level) {
        std::string activity(app::levelInfo(level)->sceneClass);
        SCOPED_TRACE(activity);
        Playthrough run = Playthrough::play(std::string(kToHub) + "wait 3.5\ntap " + buttonOf(level) + "\nwait 2\n");
        ASSERT_EQ(run.status, 0) << run.output;
        double chosenAt = run.timeOf("log", "text", "touch is working");
        ASSERT_GT(chosenAt, 0);
        EXPECT_NEAR(run.timeOf("replace", "scene", activity), chosenAt + 1.2, kStep);
    }
}

TEST(FrontendHub, TwoButtonsInQuickSuccessionOnlyTheFirstCounts) {
    unsigned level = 1, other = 2;
    Playthrough run = Playthrough::play(std::string(kToHub) + "wait 3.5\ntap " + buttonOf(level) + "\ntap " +
                                        buttonOf(other) + "\ntap @homeButton\nwait 0.5\ndump chosen.json\nwait 1.5\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(countLogs(run, "touch is working"), 1);
    double chosenAt = run.timeOf("log", "text", "touch is working");
    const TraceLine* activity = run.first("replace", "scene", std::string(app::levelInfo(level)->sceneClass));
    ASSERT_NE(activity, nullptr) << run.traceText;
    EXPECT_NEAR(activity->t, chosenAt + 1.2, kStep);
    EXPECT_NEAR(activity->num("fade"), 0.4, 1e-9);
    EXPECT_EQ(run.all("replace", "scene", std::string(app::levelInfo(other)->sceneClass)).size(), 0u);
    // Home after a choice does nothing.
    EXPECT_EQ(run.all("replace", "scene", "MainMenu").size(), 1u);
    // Only the chosen vehicle shows, and the sparkle sits on the chosen button.
    for (unsigned car = app::firstLevel; car <= app::lastLevel; ++car) {
        std::shared_ptr<json_t> holder;
        json_t* node = dumpedNode(run, "chosen.json", "car" + std::to_string(car), holder);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(json_is_true(json_object_get(node, "visible")), car == level) << car;
    }
    std::shared_ptr<json_t> a, b;
    json_t* sparkle = dumpedNode(run, "chosen.json", "choiceSparkle", a);
    json_t* button = dumpedNode(run, "chosen.json", "Button_" + std::to_string(level - 1), b);
    ASSERT_TRUE(sparkle && button);
    std::vector<double> at = boxInDump(sparkle), target = boxInDump(button);
    EXPECT_NEAR(at[0] + at[2] / 2, target[0] + target[2] / 2, 1.0);
    EXPECT_NEAR(at[1] + at[3] / 2, target[1] + target[3] / 2, 1.0);
}

