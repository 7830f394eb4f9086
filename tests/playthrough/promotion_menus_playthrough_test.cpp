// The exit menus and the main menu's promotion played headless end to end: against the
// loopback promotion server (the panel, the thumbnail, the apps of the exit popup and
// their store pages), offline (the privacy notice, the plain popup), against a server
// that fails in every way we know, and with pictures of other sizes. Each run keeps
// its shots in build/shots/.
#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PromoServer.h"
#include "engine/base/Log.h"
#include "Pictures.h"
#include "playthrough/Playthrough.h"
#include "support/GrownUp.h"
#include "support/TempDir.h"

namespace {

constexpr double kStep = engine::kStepSeconds;

Playthrough::Options against(const promo::PromoServer& server) {
    Playthrough::Options options;
    options.extraArguments = "--promo-server " + server.baseUrl();
    return options;
}

std::string settingText(const Playthrough& run, const char* key) {
    auto settings = run.settings();
    json_t* value = settings ? json_object_get(settings.get(), key) : nullptr;
    if (json_is_string(value)) return json_string_value(value);
    if (json_is_boolean(value)) return json_is_true(value) ? "true" : "false";
    return "<absent>";
}

struct Dump {
    std::shared_ptr<json_t> tree;
    json_t* node(const std::string& name) const { return tree ? findInDump(json_object_get(tree.get(), "root"), name) : nullptr; }
};

Dump readDump(const Playthrough& run, const std::string& file) {
    json_error_t error;
    return Dump{std::shared_ptr<json_t>(json_load_file(run.path(file).c_str(), 0, &error), json_decref)};
}

std::string picture(json_t* node) {
    const char* text = json_string_value(json_object_get(node, "picture"));
    return text ? text : "";
}
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Waits for the scene entered next, `seconds` more, and then for the answer to the
// index at `path` that scene asks for (the second until hears what came since the
// replace, so an answer already in makes it take no step). The shots are taken at the
// same step of the scene in every run, and the exit menu hears the back key only once
// it has its answer.
std::string answerInNextScene(const promo::PromoServer& server, const char* scene, double seconds, const char* path) {
    return std::string("until replace scene=") + scene + " 60\nwait " + engine::formatNumber(seconds) +
           "\nuntil http url=" + server.baseUrl() + path + " 60\n";
}

// The files the exit popups were built from (their animations name them).
std::vector<std::string> exitPopupFiles(const Playthrough& run) {
    std::vector<std::string> files;
    for (const TraceLine* line : run.all("anim", "name", "exitIn")) files.push_back(line->str("file"));
    return files;
}

// Launch, main menu (its notice, then its popup opened and closed), hub, pool repair;
// the back key in each, "no" to close; then yes.
std::string tourWithBackKeys() {
    return "wait 7.6\n"
           "key back\nwait 1\nkey back\nwait 1\nkey back\nwait 1\n"
           "tap @play\nwait 4.5\n"
           "key back\nwait 1\n"
           "tap @no\nwait 1\n"
           "tap @Button_0\nwait 3\n"
           "key back\nwait 1\ntap @no\nwait 1\n"
           "key back\nwait 1\ntap @yes\n" +
           std::string(kPassGrownUpCheck) + "wait 5\n";
}

}  // namespace

TEST(PromotionMenusPlaythrough, AgainstTheServerTheMenusShowAndOpenTheDownloadedApps) {
    promo::PromoServer server({.lifetimeSeconds = 600});
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    // Each way out of the game (the panel's app, the thumbnail's, rate us, yes) once a
    // grown-up has passed the check.
    const std::string grownUp = kPassGrownUpCheck;
    Playthrough run = Playthrough::play(
        answerInNextScene(server, "MainMenu", 1.2, promo::kPanelIndexPath) +
        "shot main-menu-panel.png\ndump main.json\n"
        "tap @ad\n" + grownUp + "wait 1\n"
        "tap @newImg\n" + grownUp + "wait 1\n"
        "tap @play\n" + answerInNextScene(server, "GamePlaySceneSelection", 3.9, promo::kExitIndexPath) +
        "key back\nwait 1.2\n"
        "shot exit-menu-apps.png\ndump hub.json\n"
        "tap @no\nwait 1\n"
        // Past pool repair's loading screen and its interstitial (4 s from the entry).
        "tap @Button_0\n" + answerInNextScene(server, "GamePlaySceneRenovation", 4.75, promo::kExitIndexPath) +
        "key back\nwait 1.2\n"
        "shot exit-menu-apps-in-pool-repair.png\n"
        "tap @rateus\n" + grownUp + "wait 1\n"
        "key back\nwait 1\ntap @yes\n" + grownUp + "wait 5\n",
        against(server));
    ASSERT_EQ(run.status, 0) << run.output;

    // One download of each picture in the whole run, however many menus came.
    for (const char* file : {"exitImage.png", "adImage.png", "newImage.png"}) {
        auto downloads = run.all("download", "file", file);
        ASSERT_EQ(downloads.size(), 1u) << file << "\n" << run.traceText;
        EXPECT_TRUE(downloads[0]->boolean("ok")) << file;
    }

    // The main menu: the panel in view, the thumbnail showing the downloaded picture.
    Dump main = readDump(run, "main.json");
    json_t* panel = main.node("ad");
    json_t* thumbnail = main.node("newImg");
    ASSERT_TRUE(panel && thumbnail) << "no panel or thumbnail in the main menu's dump";
    EXPECT_TRUE(json_is_true(json_object_get(panel, "visible")));
    EXPECT_EQ(json_integer_value(json_object_get(panel, "opacity")), 255);
    EXPECT_TRUE(endsWith(picture(panel), "/adImage.png")) << picture(panel);
    EXPECT_TRUE(json_is_true(json_object_get(thumbnail, "visible")));
    EXPECT_TRUE(endsWith(picture(thumbnail), "/newImage.png")) << picture(thumbnail);
    EXPECT_NEAR(boxInDump(thumbnail)[2], 150, 0.5);

    // Its store pages: the panel's app, then one of the four new apps.
    std::vector<std::string> opened;
    for (const TraceLine* line : run.all("open-url")) opened.push_back(line->str("url"));
    ASSERT_EQ(opened.size(), 3u) << run.traceText;
    EXPECT_EQ(opened[0], "market://details?id=com.fernwick.UnicornGarden");
    const std::vector<std::string> newApps = {
        "market://details?id=com.fernwick.MermaidBakery", "market://details?id=com.fernwick.UnicornGarden",
        "market://details?id=com.fernwick.PuppySpa", "market://details?id=com.fernwick.CastleCakes"};
    EXPECT_NE(std::find(newApps.begin(), newApps.end(), opened[1]), newApps.end()) << opened[1];
    EXPECT_EQ(opened[2], "market://details?id=com.fernwick.Lagoonette");

    // The hub's and pool repair's popups show two apps, each a cell of the exit picture.
    EXPECT_EQ(exitPopupFiles(run), (std::vector<std::string>{"exitMenuLand.csb", "exitMenuLand.csb",
                                                             "exitMenuLand.csb"}));
    Dump hub = readDump(run, "hub.json");
    for (const char* name : {"exitAd_0", "exitAd_1"}) {
        json_t* app = hub.node(name);
        ASSERT_TRUE(app) << name;
        EXPECT_TRUE(endsWith(picture(app), "/exitImage.png")) << name;
        EXPECT_NEAR(boxInDump(app)[2], 160, 0.5) << name;
        EXPECT_NEAR(boxInDump(app)[3], 160, 0.5) << name;
    }

    // Yes ends the loop in its step, with the settings on disk as they were then.
    const TraceLine& last = run.trace.back();
    EXPECT_EQ(last.ev, "exit");
    EXPECT_EQ(last.num("status"), 0);
    EXPECT_LT(last.t, 40.0);  // the script's last "wait 5" (to 42.7 s) never ran
    EXPECT_EQ(settingText(run, "touchState"), "false");  // the popup was open
    EXPECT_EQ(settingText(run, "downloadExitImageComplete"), "true");
    EXPECT_TRUE(run.all("missing").empty()) << run.traceText;
}

TEST(PromotionMenusPlaythrough, OfflineTheNoticeAndThePlainPopupComeWithoutWaiting) {
    Playthrough run = Playthrough::play(
        "wait 7.4\n"
        "shot main-menu-privacy-notice.png\n"
        "key back\nwait 1\n"
        "key back\nwait 1\nkey back\nwait 1\n"
        "tap @play\nwait 4.5\n"
        "key back\nwait 1.2\n"
        "shot exit-menu-plain.png\n"
        "tap @no\nwait 1\n");
    ASSERT_EQ(run.status, 0) << run.output;
    // The notice comes in 0.1 s after the main menu is built, without asking anyone.
    EXPECT_NEAR(run.timeOf("anim", "name", "policyInComing"), run.timeOf("replace", "scene", "MainMenu") + 0.1, kStep);
    EXPECT_EQ(run.all("anim", "name", "adIncoming").size(), 0u);
    // Back 1 takes the notice, back 2 opens the popup at once, back 3 closes it.
    auto ins = run.all("anim", "name", "exitIn");
    ASSERT_EQ(ins.size(), 2u) << run.traceText;
    EXPECT_NEAR(ins[0]->t, 7.4 + 1, kStep);
    EXPECT_EQ(exitPopupFiles(run), (std::vector<std::string>{"exitMenu.csb", "exitMenu.csb"}));
    EXPECT_NEAR(run.timeOf("replace", "scene", "GamePlaySceneSelection") + 0, 7.4 + 3 + 0.55, 2 * kStep);
    EXPECT_TRUE(run.all("missing").empty()) << run.traceText;
}

TEST(PromotionMenusPlaythrough, AServerThatFailsLeavesTheResetValuesAndTheGamePlaysOn) {
    struct Case {
        const char* name;
        promo::Faults faults;
        bool indexesFail = true;  // else good indexes, bad pictures
    };
    const std::vector<Case> cases = {
        {"404", {.status = 404}},
        {"truncated", {.truncate = true}},
        {"garbage", {.garbage = true}},
        {"oversize", {.oversizeBytes = 9u << 20}},
        {"pictures only, garbage", {.garbage = true, .pathPrefix = "/fernwick_extra/pictures/"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        promo::PromoServer server({.lifetimeSeconds = 600, .faults = c.faults});
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        Playthrough run = Playthrough::play(tourWithBackKeys(), against(server));
        ASSERT_EQ(run.status, 0) << run.output;
        if (c.indexesFail) {
            for (const char* key : {"rulesMetaResponce", "rulesExitMetaResponce"})
                EXPECT_EQ(settingText(run, key), "NULL") << key;
        }
        for (const char* key : {"downloadExitImageComplete", "downloadAdImageComplete", "downloadThumbImageComplete"})
            EXPECT_EQ(settingText(run, key), "false") << key;
        // Plain popups everywhere, the level played, the game ended by yes.
        std::vector<std::string> files = exitPopupFiles(run);
        EXPECT_GE(files.size(), 3u);
        for (const std::string& file : files) EXPECT_EQ(file, "exitMenu.csb");
        EXPECT_GT(run.timeOf("replace", "scene", "GamePlaySceneRenovation"), 0);
        EXPECT_EQ(run.trace.back().ev, "exit");
        EXPECT_TRUE(run.all("missing").empty()) << run.traceText;
    }
}

TEST(PromotionMenusPlaythrough, AServerSlowerThanTheTimeoutCostsTheMenusNothing) {
    // Indexes answered only after every limit: the splash gives up after 5 s, the
    // exit menu's own requests are still on their way when the game ends.
    promo::PromoServer server({.lifetimeSeconds = 600, .faults = {.delayMilliseconds = 12000}});
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    Playthrough run = Playthrough::play(
        "wait 7.6\nkey back\nwait 1\nkey back\nwait 1\nkey back\nwait 1\n"
        "tap @play\nwait 4.5\nkey back\nwait 1\ntap @no\nwait 1\n",
        against(server));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(settingText(run, "rulesMetaResponce"), "NULL");
    EXPECT_EQ(settingText(run, "rulesExitMetaResponce"), "NULL");
    EXPECT_EQ(settingText(run, "downloadExitImageComplete"), "false");
    EXPECT_EQ(exitPopupFiles(run), (std::vector<std::string>{"exitMenu.csb", "exitMenu.csb"}));
    // Nothing waited: the main menu and the hub came on time.
    EXPECT_NEAR(run.timeOf("replace", "scene", "MainMenu"), 6.4, kStep);
    EXPECT_NEAR(run.timeOf("replace", "scene", "GamePlaySceneSelection"), 7.6 + 3 + 0.55, 2 * kStep);
}

TEST(PromotionMenusPlaythrough, PicturesOfOtherSizesAreShownInTheirSlots) {
    TempDir content;
    std::string error;
    ASSERT_TRUE(promo::writeBuiltInContent(content.path(), error)) << error;
    struct Picture {
        const char* path;
        int width, height;
    };
    for (Picture p : {Picture{promo::kExitPicturePath, 600, 400}, Picture{promo::kThumbnailPicturePath, 450, 450},
                      Picture{promo::kPanelPicturePath, 300, 200}}) {
        std::string pixels(size_t(p.width) * size_t(p.height) * 4, '\0');
        for (size_t i = 0; i < pixels.size(); i += 4) pixels.replace(i, 4, "\xff\xa0\x40\xff", 4);
        content.write(std::string(p.path).substr(1), promo::encodePng(p.width, p.height, pixels));
    }
    promo::PromoServer server({.folder = content.path(), .lifetimeSeconds = 600});
    ASSERT_TRUE(server.start(error)) << error;
    Playthrough run = Playthrough::play(answerInNextScene(server, "MainMenu", 0, promo::kPanelIndexPath) +
                                            "wait 1.1\ndump main.json\ntap @ad/cross\nwait 1\ntap @play\n" +
                                            answerInNextScene(server, "GamePlaySceneSelection", 0, promo::kExitIndexPath) +
                                            "wait 3.5\nkey back\nwait 1.2\ndump hub.json\n",
                                        against(server));
    ASSERT_EQ(run.status, 0) << run.output;
    Dump main = readDump(run, "main.json"), hub = readDump(run, "hub.json");
    ASSERT_TRUE(main.node("ad") && main.node("newImg") && hub.node("exitAd_0")) << run.traceText;
    // The panel's 600 x 400 slot takes the 300 x 200 picture at twice its size; the
    // thumbnail's 150 slot a 225 cell; each exit app's 160 slot a 300 x 200 cell.
    EXPECT_NEAR(boxInDump(main.node("ad"))[2], 600, 0.5);
    EXPECT_NEAR(boxInDump(main.node("ad"))[3], 400, 0.5);
    EXPECT_NEAR(boxInDump(main.node("newImg"))[2], 150, 0.5);
    EXPECT_NEAR(boxInDump(hub.node("exitAd_0"))[2], 160, 0.5);
    EXPECT_NEAR(boxInDump(hub.node("exitAd_0"))[3], 160.0 * 200 / 300, 0.5);
    EXPECT_TRUE(run.all("missing").empty()) << run.traceText;
}
