// Promotion cycles against the loopback promotion server: the keys each answer
// writes, the pictures it caches, once-per-run guards, and every kind of bad answer
// absorbed with the keys left at their "nothing" values.
#include <filesystem>

#include "PromoServer.h"
#include "Pictures.h"
#include "app/SettingsKeys.h"
#include "bridge/Promotion.h"
#include "engine/content/FileLookup.h"
#include "engine/store/Settings.h"
#include "support/NetFixture.h"
#include "support/TempDir.h"

namespace keys = app::keys;

// Each test gets its own temporary folder, which holds both the settings store and the downloaded
// pictures. A test starts a server, hands its address to Promotion, calls callForLinks() and then
// pumps the stage, because answers only arrive while steps run. What came of it is read back from
// the settings keys, the folder and the server's request counts.
class PromotionCycle : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        engine::Settings::instance().reset();
        engine::Settings::instance().open(data.path());
        engine::FileLookup::instance().setWritableFolder(data.path());
        // What the splash scene writes before it starts the downloads.
        for (const keys::KeyInfo& key : keys::table) {
            // Only the keys marked for the splash are written, and only after open(). Their stored
            // "NULL" texts are what the failure tests later expect to find unchanged.
            if (key.resetBy != keys::ResetBy::Splash) continue;
            if (key.type == keys::KeyType::String) engine::Settings::instance().setString(key.name, key.startText);
            else engine::Settings::instance().setBool(key.name, key.startNumber != 0);
        }
        // The instance is shared by the whole process, so a fresh one is needed for the completion
        // count to start at 0 and for the once-per-run guards not to carry over from the test
        // before. The limits belong to the new instance, so they are set after it is made; one
        // second for an index keeps the stalled case short.
        Promotion::destroyInstance();
        Promotion::Limits quick;
        quick.indexSeconds = 1;
        quick.pictureSeconds = 5;
        Promotion::instance()->setLimits(quick);
    }
    void TearDown() override {
        // The instance goes before the network fixture does, so no download outlives what it runs
        // on. The server address is static and would otherwise reach the next test.
        Promotion::destroyInstance();
        Promotion::setServerAddress("");
        NetFixture::TearDown();
        engine::Settings::instance().reset();
    }

    // The fallback differs from "NULL", so a key that was never written fails a comparison with
    // "NULL" instead of passing for one that was reset.
    static std::string text(std::string_view key) { return engine::Settings::instance().getString(key, "<absent>"); }
    static bool flag(std::string_view key) { return engine::Settings::instance().getBool(key, false); }
    // -1 stands for a number that was never written; the indexes used here carry only positive
    // ones.
    static int number(std::string_view key) { return engine::Settings::instance().getInt(key, -1); }
    std::string cached(const char* name) const { return data.file(name); }

    // Runs until `count` downloads finished and nothing is in flight (or the bound passed).
    void runCycle(int count) {
        // Both halves are needed: the count alone could be reached with another request still
        // open. Running into the bound is not reported here, so a test has to check the count or
        // the results itself.
        runUntil([count] {
            return Promotion::instance()->completionCount() >= count && !engine::Stage::instance().needsRealTime();
        });
    }

    void expectNothingStored() {
        EXPECT_EQ(text(keys::rulesExitMetaResponce), "NULL");
        EXPECT_EQ(text(keys::rulesMetaResponce), "NULL");
        for (auto key : {keys::exitImagePath, keys::adImagePath, keys::newImagePath}) EXPECT_EQ(text(key), "NULL") << key;
        for (auto key : {keys::downloadExitImageComplete, keys::downloadAdImageComplete, keys::downloadThumbImageComplete})
            EXPECT_FALSE(flag(key)) << key;
    }

    TempDir data;
};

TEST_F(PromotionCycle, AFullCycleStoresBothIndexesAndCachesThreePictures) {
    promo::PromoServer& server = startServer();
    // The address ends in a slash here and has none added in the other tests; both forms must lead
    // to the same paths.
    Promotion::setServerAddress(server.baseUrl() + "/");
    Promotion::instance()->callForLinks();
    runCycle(3);

    // Completions count pictures, not indexes: two indexes and three pictures give 3.
    EXPECT_EQ(Promotion::instance()->completionCount(), 3);
    EXPECT_EQ(text(keys::rulesExitMetaResponce), promo::builtInExitIndex(server.baseUrl()));
    EXPECT_EQ(text(keys::rulesMetaResponce), promo::builtInPanelIndex(server.baseUrl()));
    EXPECT_EQ(number(keys::useCase), 2);
    EXPECT_EQ(number(keys::load), 5);
    EXPECT_EQ(number(keys::show), 1);
    EXPECT_TRUE(flag(keys::laodingImages));
    struct Picture {
        std::string_view pathKey, doneKey;
        const char* file;
        std::string bytes;
    };
    const Picture pictures[] = {
        {keys::exitImagePath, keys::downloadExitImageComplete, "exitImage.png", promo::exitPicturePng()},
        {keys::adImagePath, keys::downloadAdImageComplete, "adImage.png", promo::panelPicturePng()},
        {keys::newImagePath, keys::downloadThumbImageComplete, "newImage.png", promo::thumbnailPicturePng()},
    };
    for (const Picture& picture : pictures) {
        EXPECT_EQ(text(picture.pathKey), cached(picture.file)) << picture.file;
        EXPECT_TRUE(flag(picture.doneKey)) << picture.file;
        EXPECT_EQ(data.read(picture.file), picture.bytes) << picture.file;
    }
    ASSERT_TRUE(Promotion::instance()->exitIndex());
    EXPECT_EQ(Promotion::instance()->exitIndex()->exitStoreIds[0], "com.fernwick.MermaidBakery");
    ASSERT_TRUE(Promotion::instance()->panelIndex());
    EXPECT_EQ(Promotion::instance()->panelIndex()->panelStoreId, "com.fernwick.UnicornGarden");

    // Everything is on the device: a later call asks for nothing.
    Promotion::instance()->callForLinks();
    // The condition is never true, so this runs the full 0.2 s and gives an unwanted request time
    // to reach the server before the counts are read.
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.requestCount(promo::kExitIndexPath), 1);
    EXPECT_EQ(server.requestCount(promo::kPanelIndexPath), 1);
}

TEST_F(PromotionCycle, ASecondCallStartsNoPictureTwice) {
    // The delay keeps the first call's index answers outstanding when the second call is made.
    // Both calls therefore ask for the indexes, 2 requests each, and the guard shows only at the
    // pictures: 1 request each and 3 completions, not 6.
    promo::PromoServer& server = startServer({.faults = {.delayMilliseconds = 100}});
    Promotion::setServerAddress(server.baseUrl());
    Promotion::instance()->callForLinks();
    Promotion::instance()->callForLinks();
    runCycle(3);
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(server.requestCount(promo::kExitIndexPath), 2);
    EXPECT_EQ(server.requestCount(promo::kPanelIndexPath), 2);
    for (const char* picture : {promo::kExitPicturePath, promo::kThumbnailPicturePath, promo::kPanelPicturePath})
        EXPECT_EQ(server.requestCount(picture), 1) << picture;
    EXPECT_EQ(Promotion::instance()->completionCount(), 3);
}

TEST_F(PromotionCycle, IndexesThatDoNotComeStoreNothing) {
    struct Case {
        const char* what;
        promo::Faults faults;
        bool dropConnections;
        bool offline;
    };
    const Case cases[] = {
        {"no server address", {}, false, true},
        {"404", {.status = 404}, false, false},
        {"500", {.status = 500}, false, false},
        {"stalled past the timeout", {.stall = true}, false, false},
        {"cut half way", {.truncate = true}, false, false},
        {"garbage", {.garbage = true}, false, false},
        {"oversize", {.oversizeBytes = 200 * 1024}, false, false},
        {"dropped", {}, true, false},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp() once and will run TearDown() once more after the
        // body, so both must stand being called twice in a row. The folder is a member and stays
        // the same for all cases: a picture left by one case would fail the next.
        SetUp();
        std::string base;
        promo::PromoServer* server = nullptr;
        if (!c.offline) {
            server = &startServer({.faults = c.faults, .dropConnections = c.dropConnections});
            base = server->baseUrl();
        }
        Promotion::setServerAddress(base);
        Promotion::instance()->callForLinks();
        // No completion is expected, so waiting on a count would only run into the bound; the end
        // of network activity is the signal instead.
        runUntil([] { return !engine::Stage::instance().needsRealTime(); });
        engine::Stage::instance().step();  // failures without a connection arrive at the next step
        EXPECT_FALSE(flag(keys::laodingImages)) << c.what;
        expectNothingStored();
        EXPECT_EQ(Promotion::instance()->completionCount(), 0) << c.what;
        EXPECT_EQ(number(keys::useCase), -1) << c.what;
        for (const char* file : {"exitImage.png", "adImage.png", "newImage.png"})
            EXPECT_FALSE(std::filesystem::exists(cached(file))) << c.what << ": " << file;
        if (server) server->stop();
        TearDown();
    }
}

TEST_F(PromotionCycle, APanelIndexWithoutPictureLinksDownloadsNothing) {
    TempDir site;
    // Both picture links are empty, so the exit picture is the only download and the cycle ends at
    // one completion. The numbers 3, 4, 2 differ from the built-in index's 2, 5, 1, which shows
    // they were read from this file.
    site.write(std::string(promo::kPanelIndexPath).substr(1),
               "one=on|two=on|useCase=3|load=4|show=2|apps=a,b,c,d|thumb=|panelApp=p|panel=");
    site.write(std::string(promo::kExitIndexPath).substr(1), "<ids>a,b,c,d</ids><img>{base}/exit.png</img>");
    site.write("exit.png", promo::exitPicturePng());
    promo::PromoServer& server = startServer({.folder = site.path()});
    Promotion::setServerAddress(server.baseUrl());
    Promotion::instance()->callForLinks();
    runCycle(1);
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(Promotion::instance()->completionCount(), 1);
    EXPECT_EQ(number(keys::useCase), 3);
    EXPECT_EQ(number(keys::load), 4);
    EXPECT_EQ(number(keys::show), 2);
    EXPECT_TRUE(flag(keys::downloadExitImageComplete));
    EXPECT_FALSE(flag(keys::downloadAdImageComplete));
    EXPECT_FALSE(flag(keys::downloadThumbImageComplete));
    EXPECT_EQ(text(keys::adImagePath), "NULL");
    EXPECT_EQ(text(keys::newImagePath), "NULL");
    EXPECT_FALSE(std::filesystem::exists(cached("adImage.png")));
    EXPECT_FALSE(std::filesystem::exists(cached("newImage.png")));
}

TEST_F(PromotionCycle, PicturesThatAreNotPngAreNotUsed) {
    // The prefix limits the fault to the pictures; both indexes arrive intact, so what is missing
    // afterwards is due to the pictures alone.
    promo::PromoServer& server = startServer({.faults = {.garbage = true, .pathPrefix = "/fernwick_extra/pictures/"}});
    Promotion::setServerAddress(server.baseUrl());
    Promotion::instance()->callForLinks();
    runCycle(3);
    // A failed picture still counts as a completion, unlike a failed index, so the cycle reaches 3
    // with nothing cached.
    EXPECT_EQ(Promotion::instance()->completionCount(), 3);
    for (auto key : {keys::downloadExitImageComplete, keys::downloadAdImageComplete, keys::downloadThumbImageComplete})
        EXPECT_FALSE(flag(key)) << key;
    for (const char* file : {"exitImage.png", "adImage.png", "newImage.png"})
        EXPECT_FALSE(std::filesystem::exists(cached(file))) << file;
    // A failed picture takes its index answer with it.
    EXPECT_EQ(text(keys::rulesExitMetaResponce), "NULL");
    EXPECT_EQ(text(keys::rulesMetaResponce), "NULL");
}

TEST_F(PromotionCycle, OneFailedPictureLeavesTheOthersAlone) {
    promo::PromoServer& server = startServer({.faults = {.status = 404, .pathPrefix = promo::kThumbnailPicturePath}});
    Promotion::setServerAddress(server.baseUrl());
    Promotion::instance()->callForLinks();
    runCycle(3);
    EXPECT_TRUE(flag(keys::downloadExitImageComplete));
    EXPECT_TRUE(flag(keys::downloadAdImageComplete));
    EXPECT_FALSE(flag(keys::downloadThumbImageComplete));
    EXPECT_EQ(text(keys::rulesExitMetaResponce), promo::builtInExitIndex(server.baseUrl()));
    // The panel index survives the loss of its thumbnail because its panel picture came; in the
    // test above both of its pictures failed and it went back to "NULL".
    EXPECT_EQ(text(keys::rulesMetaResponce), promo::builtInPanelIndex(server.baseUrl()));
}

TEST_F(PromotionCycle, DestroyingTheInstanceMidFlightCallsNothing) {
    promo::PromoServer& server = startServer({.faults = {.delayMilliseconds = 200}});
    Promotion::setServerAddress(server.baseUrl());
    Promotion::instance()->callForLinks();
    // Once the server has counted the request, its answer is still held back by the 200 ms delay,
    // so the instance is destroyed with a download open.
    runUntil([&] { return server.requestCount(promo::kPanelIndexPath) == 1; });
    Promotion::destroyInstance();
    runUntil([] { return !engine::Stage::instance().needsRealTime(); });
    expectNothingStored();
    // A failed index turns this flag to false, so finding it still true shows that no failure
    // handler ran either.
    EXPECT_TRUE(flag(keys::laodingImages)) << "the splash's value, untouched";
}
