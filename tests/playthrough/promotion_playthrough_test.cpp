// The promotion downloads end to end: the game played headless against the loopback
// promotion server (`--promo-server`), offline, and with a server that stalls.
#include <jansson.h>

#include "PromoServer.h"
#include "support/NetFixture.h"
#include "playthrough/Playthrough.h"

namespace {

// A missing settings file, an absent key and any value other than JSON true all come back as
// false. The tests that expect false therefore also compare a text setting, which does tell an
// absent key apart.
bool settingBool(const Playthrough& run, const char* key) {
    auto settings = run.settings();
    return settings && json_is_true(json_object_get(settings.get(), key));
}

// The text belongs to the JSON tree that `settings` holds, so it is copied into the returned
// string before that tree is released. An absent or non-string value gives "<absent>", which
// differs from the stored word "NULL".
std::string settingText(const Playthrough& run, const char* key) {
    auto settings = run.settings();
    const char* text = settings ? json_string_value(json_object_get(settings.get(), key)) : nullptr;
    return text ? text : "<absent>";
}

// Reads the base URL at the moment of the call, so both tests call it after start() has succeeded.
// The server object has to live until the play is over.
Playthrough::Options against(const promo::PromoServer& server) {
    Playthrough::Options options;
    options.extraArguments = "--promo-server " + server.baseUrl();
    return options;
}

}  // namespace

TEST(PromotionPlaythrough, TheSplashFetchesIndexesAndPicturesFromTheServer) {
    promo::PromoServer server({.lifetimeSeconds = 600});
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    // The three pictures, in whatever order they come, then a step for their settings.
    Playthrough run = Playthrough::play(
        "until download file=exitImage.png 60\nuntil download file=adImage.png 60\n"
        "until download file=newImage.png 60\nwait 0.1\n",
        against(server));
    ASSERT_EQ(run.status, 0) << run.output;
    // One answer for each index path checked below; the pictures are traced as "download" lines
    // instead.
    EXPECT_EQ(run.all("http", "status").size(), 2u) << run.traceText;
    for (const char* path : {promo::kExitIndexPath, promo::kPanelIndexPath}) {
        const TraceLine* answer = run.first("http", "url", server.baseUrl() + path);
        ASSERT_TRUE(answer) << path << "\n" << run.traceText;
        EXPECT_EQ(answer->num("status"), 200) << path;
    }
    for (const char* file : {"exitImage.png", "adImage.png", "newImage.png"}) {
        const TraceLine* download = run.first("download", "file", file);
        ASSERT_TRUE(download) << file << "\n" << run.traceText;
        EXPECT_TRUE(download->boolean("ok")) << file;
    }
    EXPECT_TRUE(settingBool(run, "downloadExitImageComplete"));
    EXPECT_TRUE(settingBool(run, "downloadAdImageComplete"));
    EXPECT_TRUE(settingBool(run, "downloadThumbImageComplete"));
    // An exact comparison: the setting must hold the index text as built for this server's base
    // URL.
    EXPECT_EQ(settingText(run, "rulesExitMetaResponce"), promo::builtInExitIndex(server.baseUrl()));
    EXPECT_EQ(settingText(run, "exitImagePath"), run.dataDir + "/exitImage.png");
}

TEST(PromotionPlaythrough, OfflineTheKeysKeepTheirNothingValues) {
    Playthrough run = Playthrough::play("wait 2\n");
    ASSERT_EQ(run.status, 0) << run.output;
    // Also holds when the trace has no "http" line; any request that was traced must carry status
    // 0.
    for (const TraceLine* answer : run.all("http")) EXPECT_EQ(answer->num("status"), 0);
    EXPECT_TRUE(run.all("download").empty());
    EXPECT_FALSE(settingBool(run, "laodingImages"));
    // "NULL" is a four-letter string here, so the key has to exist.
    EXPECT_EQ(settingText(run, "rulesExitMetaResponce"), "NULL");
    EXPECT_EQ(settingText(run, "rulesMetaResponce"), "NULL");
}

TEST(PromotionPlaythrough, AStallingServerCostsTheGameNothing) {
    promo::PromoServer server({.lifetimeSeconds = 600, .faults = {.stall = true}});
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    // The splash stops the HTTP client after 5 s and the main menu follows.
    Playthrough run = Playthrough::play("wait 8\n", against(server));
    ASSERT_EQ(run.status, 0) << run.output;
    // Checks that the main menu was reached within the 8 s played, not the exact moment.
    EXPECT_GT(run.timeOf("replace", "scene", "MainMenu"), 0) << run.traceText;
    EXPECT_EQ(settingText(run, "rulesExitMetaResponce"), "NULL");
    EXPECT_FALSE(settingBool(run, "downloadExitImageComplete"));
}
