// The interstitial loading screen and the banner squeeze played from the launch: the
// main menu's play asks for the banner, every level opens under the screen, which takes
// every touch while it is up, and once it goes the level is squeezed under the banner.
// The variants come from the promotion server's panel index, as on a device. The
// loading screen of each variant and a squeezed level are shot into build/shots.
#include <gtest/gtest.h>
#include <jansson.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "playthrough/Playthrough.h"
#include "playthrough/VariantServer.h"
#include "support/TempDir.h"

namespace {

constexpr double kStep = 1.0 / 30.0;
// Through the main menu and the hub to the entry of pool repair (the hub's own 1.2 s).
const std::string toPoolRepair = "wait 8\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\ntap @Button_0\nwait 1.2\n";

std::string message(const std::string& name, bool adUnit = false) {
    return R"({"calling_method_name":")" + name + '"' +
           (adUnit ? R"(,"calling_method_params":{"bundleid":"loadADMob"}})" : std::string("}"));
}

// Times from the level's entry of every trace line of that kind and value.
std::vector<double> timesOf(const Playthrough& run, double entry, const std::string& ev, const char* key,
                            const std::string& value) {
    std::vector<double> times;
    for (const TraceLine* line : run.all(ev, key, value)) {
        if (line->t >= entry - 1e-6) times.push_back(line->t - entry);
    }
    return times;
}

void expectTimes(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kStep / 2) << what << " #" << i;
}

// A dump of the running scene; its layer is the scene's first child.
struct Dump {
    std::shared_ptr<json_t> json;
    json_t* root() const { return json_object_get(json.get(), "root"); }
    json_t* layer() const { return json_array_get(json_object_get(root(), "children"), 0); }
    bool has(const std::string& name) const { return findInDump(root(), name) != nullptr; }
    double boxHeight(json_t* node) const { return json_number_value(json_array_get(json_object_get(node, "box"), 3)); }
    double boxBottom(json_t* node) const { return json_number_value(json_array_get(json_object_get(node, "box"), 1)); }
};
Dump readDump(const Playthrough& run, const std::string& file) {
    json_error_t error;
    return Dump{std::shared_ptr<json_t>(json_load_file(run.path(file).c_str(), 0, &error), json_decref)};
}

// Plays `script` against a server picking that variant; `entry` is pool repair's.
struct VariantRun {
    Playthrough run;
    double entry = -1;
};
VariantRun playVariant(int useCase, int load, int show, const std::string& script, const std::string& extra = "") {
    VariantServer promotion;
    std::string error;
    EXPECT_TRUE(promotion.start(useCase, load, show, error)) << error;
    Playthrough::Options options;
    if (promotion.server) options.extraArguments = "--promo-server " + promotion.server->baseUrl() + extra;
    VariantRun played{Playthrough::play(toPoolRepair + script, options)};
    EXPECT_EQ(played.run.status, 0) << played.run.output;
    played.entry = played.run.timeOf("replace", "scene", "GamePlaySceneRenovation");
    EXPECT_GT(played.entry, 0) << played.run.traceText;
    return played;
}

// The loading screen's beats, in seconds from the level's entry: the interstitial asked
// for, the variant's own ending line, the screen gone and, where a Java side answers,
// its close coming after the screen went.
struct ScreenBeats {
    double interstitialAsked = -1;
    const char* endingLine = "";
    double ending = -1;
    double gone = -1;
    double lateClose = -1;  // -1: no close to look for
};
void expectScreenBeats(const Playthrough& run, double entry, const ScreenBeats& beats) {
    expectTimes(timesOf(run, entry, "to-java", "json", message("loadAdMobInterstitial", true)),
                {beats.interstitialAsked}, "interstitial asked");
    expectTimes(timesOf(run, entry, "log", "text", beats.endingLine), {beats.ending}, beats.endingLine);
    expectTimes(timesOf(run, entry, "log", "text", "loading screen: gone"), {beats.gone}, "screen gone");
    if (beats.lateClose >= 0) {
        expectTimes(timesOf(run, entry, "log", "text", "i am called onCloseReturn"), {beats.lateClose}, "late close");
    }
}

}  // namespace

// The start values and the desktop Java side: what every walkthrough plays under.
TEST(AdsPlaythrough, EveryLevelOpensUnderTheScreenUntilTheInterstitialCloses) {
    Playthrough run = Playthrough::play(toPoolRepair +
                                        "wait 1.9\n"
                                        "shot loading-variant2.png\n"
                                        "wait 1.0\n"
                                        // 2.9 s: back and next under the screen (and the interstitial),
                                        // and the back key, which is the interstitial's.
                                        "tap @backButton\ntap @nextButton\nkey back\n"
                                        "wait 0.933\n"
                                        "dump covered.json\n"
                                        "wait 0.2\n"
                                        "dump squeezed.json\n"
                                        "wait 0.5\n"
                                        "shot level1-squeezed.png\n"
                                        "tap @backButton\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.output;
    double entry = run.timeOf("replace", "scene", "GamePlaySceneRenovation");
    ASSERT_GT(entry, 0) << run.traceText;

    // The banner was asked for on the way from the main menu; its height is known.
    EXPECT_LT(run.timeOf("to-java", "json", message("loadAdMobBanner", true)), entry);
    expectTimes(timesOf(run, entry, "to-java", "json", message("requestAdMobInterstitial", true)), {0},
                "interstitial asked for");
    expectTimes(timesOf(run, entry, "to-java", "json", message("loadAdMobInterstitial", true)), {2.0},
                "interstitial shown");
    expectTimes(timesOf(run, entry, "from-java", "json", message("onCloseReturn")), {4.0}, "interstitial closed");
    expectTimes(timesOf(run, entry, "log", "text", "i am called onCloseReturn"), {4.0}, "close answered");
    expectTimes(timesOf(run, entry, "log", "text", "loading screen: gone"), {4.0}, "screen gone");
    EXPECT_TRUE(timesOf(run, entry, "log", "text", "i am back form hell").empty()) << "the close came first";
    std::vector<bool> loading;
    for (const TraceLine* line : run.all("setting", "key", "isOnLoading")) loading.push_back(line->boolean("value"));
    EXPECT_EQ(loading, (std::vector<bool>{true, false}));
    expectTimes(timesOf(run, entry, "setting", "key", "isOnLoading"), {0, 4.0}, "isOnLoading");

    // Back and next under the screen did nothing, nor did the back key under the
    // interstitial (no exit popup under its cover); back once it had gone leads to the hub.
    EXPECT_TRUE(run.all("anim", "name", "exitIn").empty()) << run.traceText;
    auto hubs = timesOf(run, entry, "replace", "scene", "GamePlaySceneSelection");
    ASSERT_EQ(hubs.size(), 1u) << run.traceText;
    EXPECT_NEAR(hubs[0], 4.6, 2 * kStep);

    Dump covered = readDump(run, "covered.json");
    ASSERT_TRUE(covered.json);
    EXPECT_TRUE(covered.has("loadingScreen"));
    EXPECT_NEAR(covered.boxHeight(covered.layer()), 640, 1e-3) << "no squeeze under the screen";
    Dump squeezed = readDump(run, "squeezed.json");
    ASSERT_TRUE(squeezed.json);
    EXPECT_FALSE(squeezed.has("loadingScreen"));
    // The desktop banner of a 640-pixel window is 50 pixels high.
    EXPECT_NEAR(squeezed.boxHeight(squeezed.layer()), 640 - 50, 1e-3);
    EXPECT_NEAR(squeezed.boxBottom(squeezed.layer()), 0, 1e-3);
    EXPECT_TRUE(run.all("missing").empty()) << run.traceText;
}

TEST(AdsPlaythrough, TheSqueezeFollowsTheBannerAtEveryWindowHeight) {
    struct Case {
        int windowHeight;
        int banner;  // what the desktop Java side reports for that window
    };
    for (Case c : {Case{400, 32}, Case{768, 90}, Case{1000, 90}}) {
        SCOPED_TRACE(c.windowHeight);
        Playthrough::Options options;
        options.extraArguments = "--window 960x" + std::to_string(c.windowHeight);
        Playthrough run = Playthrough::play(toPoolRepair + "wait 4.5\ndump level.json\n", options);
        ASSERT_EQ(run.status, 0) << run.output;
        Dump level = readDump(run, "level.json");
        ASSERT_TRUE(level.json);
        // The scene's height on screen loses the banner's pixels: 640 x (1 - banner / height).
        EXPECT_NEAR(level.boxHeight(level.layer()), 640.0 * (1 - double(c.banner) / c.windowHeight), 1e-2);
        EXPECT_GE(run.all("log", "text", "ad size form java " + std::to_string(double(c.banner))).size(), 2u)
            << "the report and the squeeze";
    }
}

// However tall a banner the Java side reports, the level takes at most a quarter of its
// height off (said in the log), and the exit popup, closed, is not shown and answers no
// tap: once it showed in the band above a level squeezed to half, and its yes quit the
// game. Yes sits at (370, 460) in the squeezed pool repair of old; tapped closed, before
// and after the popup was opened and closed again, it ends nothing.
TEST(AdsPlaythrough, UnderAnyBannerTheClosedExitPopupIsNeitherShownNorAnswers) {
    struct Case {
        const char* banner;
        double layerHeight;  // the level's height on screen (640 design pixels)
        bool clamped;
    };
    for (Case c : {Case{"50", 590, false}, Case{"160", 480, false}, Case{"200", 480, true}, Case{"400", 480, true},
                   Case{"99999999", 480, true}}) {
        SCOPED_TRACE(c.banner);
        const std::string banner =
            std::string(R"(java {"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":")") +
            c.banner + "\"}}\n";
        Playthrough run = Playthrough::play("wait 8\ntap @btnOk\nwait 0.6\ntap @play\nwait 4\n" + banner +
                                            "tap @Button_0\nwait 7\n"
                                            "dump closed.json\ntap 370 460\nwait 1\n"
                                            "key back\nwait 1.2\ntap @no\nwait 2\n"
                                            "dump closed-again.json\ntap 370 460\nwait 1\n");
        ASSERT_EQ(run.status, 0) << run.output;
        for (const char* file : {"closed.json", "closed-again.json"}) {
            Dump level = readDump(run, file);
            ASSERT_TRUE(level.json) << file;
            EXPECT_NEAR(level.boxHeight(level.layer()), c.layerHeight, 0.5) << file;
            json_t* popup = findInDump(level.root(), "exitPopup");
            ASSERT_TRUE(popup) << file;
            EXPECT_TRUE(json_is_false(json_object_get(popup, "visible"))) << file;
        }
        // The game played on to the script's end: the popup opened and closed once.
        EXPECT_EQ(run.all("anim", "name", "exitIn").size(), 1u);
        EXPECT_EQ(run.all("anim", "name", "exitOut").size(), 1u);
        EXPECT_GT(run.trace.back().t, run.timeOf("anim", "name", "exitOut") + 3) << run.traceText;
        EXPECT_EQ(run.all("log", "text", "bridge: a banner of " + std::string(c.banner) +
                                            " pixels is more than a scene of 640 pixels can give; scale held at 0.750000")
                      .empty(),
                  !c.clamped);
    }
}

// The variants the promotion server may choose, each timed from the level's entry
// with the desktop Java side answering (its interstitial closes 2 s after it is shown).
TEST(AdsPlaythrough, VariantOneFillsItsBarAndAClosedInterstitialComingLateOnlySqueezesAgain) {
    auto [run, entry] = playVariant(1, 3, 2, "wait 2.5\nshot loading-variant1.png\nwait 3\n");
    ASSERT_GT(entry, 0);
    // The bar: 1 s, then 3 s of filling; the interstitial at "show" + 1 = 3 s, closed at 5.
    expectScreenBeats(run, entry,
                      {.interstitialAsked = 3.0, .endingLine = "i am back form hell", .ending = 4.0, .gone = 4.2,
                       .lateClose = 5.0});
    expectTimes(timesOf(run, entry, "setting", "key", "isOnLoading"), {0, 4.0, 5.0}, "isOnLoading");
}

TEST(AdsPlaythrough, VariantThreeIsAGlimpseThroughTheFade) {
    auto [run, entry] = playVariant(3, 5, 1, "wait 3\n");
    ASSERT_GT(entry, 0);
    // The screen goes while the level is still fading in.
    expectScreenBeats(run, entry,
                      {.interstitialAsked = 0.2, .endingLine = "i am back form another hell", .ending = 0.4,
                       .gone = 0.4, .lateClose = 2.2});

    // Its screen is up only while the level fades in from black; shot there, without
    // the interstitial the desktop Java side would draw over it from 0.2 s on.
    VariantRun shot = playVariant(3, 5, 1, "wait 0.3\nshot loading-variant3.png\n", " --java-host none");
    EXPECT_TRUE(shot.run.all("log", "text", "loading screen: gone").empty()) << "shot after the screen went";
}

TEST(AdsPlaythrough, AnUnknownVariantRunsAsTwoInsteadOfCoveringTheLevelForGood) {
    auto [run, entry] = playVariant(7, 5, 1, "wait 7\n", " --java-host none");
    ASSERT_GT(entry, 0);
    // No Java side to close anything: variant 2's own timers end the screen.
    expectTimes(timesOf(run, entry, "log", "text", "loading screen: useCase 7 is not 1, 2 or 3; it runs as 2"), {0},
                "told");
    expectScreenBeats(run, entry,
                      {.interstitialAsked = 2.0, .endingLine = "i am back form hell", .ending = 6.0, .gone = 6.2});
}
