// The desktop stand-in for the Java side: its answers, their timing in steps, the
// banner strip's state and saved photos.
#include <filesystem>

#include "app/SettingsKeys.h"
#include "bridge/BridgeFixture.h"
#include "engine/content/FileLookup.h"
#include "host/DesktopJavaHost.h"

using bridge::NDKHelper;
using bridge::Value;
using host::DesktopJavaHost;

namespace {

// Counts calls without looking at the data. Its two methods stand for the callbacks that the
// bridge looks up under the names onCloseReturn and returnFromBanner.
class Counter : public engine::Node {
public:
    void closed(engine::Node*, const Value&) { ++closes; }
    void banner(engine::Node*, const Value&) { ++banners; }
    int closes = 0, banners = 0;
};

}  // namespace

class DesktopJava : public BridgeFixture {
protected:
    // The base set-up runs first, because the rest uses its scene and folder. The raw pointer is
    // taken before the move, which leaves standIn empty.
    void SetUp() override {
        BridgeFixture::SetUp();
        auto standIn = std::make_unique<DesktopJavaHost>();
        java = standIn.get();
        engine::JavaChannel::install(std::move(standIn));
        engine::FileLookup::instance().setWritableFolder(dir.path());
        counter = engine::createNode<Counter>();
        scene->addChild(counter);
        // Needed although the callback is not expected to run: the bridge ignores a height report
        // whose name has no entry.
        NDKHelper::addSelector("bannerSel", "returnFromBanner", &Counter::banner, counter);
        NDKHelper::addSelector("AdSelectors", "onCloseReturn", &Counter::closed, counter);
    }

    DesktopJavaHost* java = nullptr;  // owned by the Java channel
    Counter* counter = nullptr;       // owned by the scene
};

TEST_F(DesktopJava, TheBannerHeightComesHalfASecondAfterTheRequest) {
    struct Case {
        int windowHeight, banner;
    };
    // The answer depends on the window height in steps: 32 up to 400, 50 for 640 and 720, 90 at
    // 1000.
    for (Case c : {Case{320, 32}, Case{400, 32}, Case{640, 50}, Case{720, 50}, Case{1000, 90}}) {
        engine::Settings::instance().reset();
        engine::WindowMetrics::setPixelSize(960, c.windowHeight);
        NDKHelper::sendMessage("loadAdMobBanner", Value::dictionary({{"bundleid", "loadADMob"}}));
        // Stopping one step short and then taking one more pins the answer to the exact step,
        // neither early nor late.
        steps(DesktopJavaHost::kBannerAnswerSteps - 1);
        EXPECT_FALSE(engine::Settings::instance().has(app::keys::adData)) << c.windowHeight;
        steps(1);
        EXPECT_EQ(engine::Settings::instance().getInt(app::keys::adData), c.banner) << c.windowHeight;
        EXPECT_TRUE(engine::Settings::instance().getBool(app::keys::scaleY)) << c.windowHeight;
    }
    EXPECT_EQ(counter->banners, 0) << "the bridge handles the height itself";
}

TEST_F(DesktopJava, TheInterstitialClosesAfterTwoSeconds) {
    NDKHelper::sendMessage("requestAdMobInterstitial", Value::dictionary({{"bundleid", "loadADMob"}}));
    // A request by itself shows nothing, even after 30 steps; the load message below shows the
    // interstitial at once, without a step.
    steps(30);
    EXPECT_FALSE(java->interstitialShowing());
    NDKHelper::sendMessage("loadAdMobInterstitial", Value::dictionary({{"bundleid", "loadADMob"}}));
    EXPECT_TRUE(java->interstitialShowing());
    // The count includes the callback: by the last of these steps the close has passed through the
    // bridge and been counted.
    steps(DesktopJavaHost::kInterstitialSteps);
    EXPECT_EQ(counter->closes, 1);
    EXPECT_FALSE(java->interstitialShowing());
}

TEST_F(DesktopJava, TheBannerStripShowsOnlyOnceABannerIsLoaded) {
    NDKHelper::sendMessage("showAd");
    EXPECT_FALSE(java->bannerVisible());
    NDKHelper::sendMessage("loadAdMobBanner", Value::dictionary({{"bundleid", "loadADMob"}}));
    // By now the banner is loaded, so the next showAd works where the one above did not.
    steps(DesktopJavaHost::kBannerAnswerSteps);
    // The bridge answers the height report with "hideAd".
    EXPECT_FALSE(java->bannerVisible());
    NDKHelper::sendMessage("showAd");
    EXPECT_TRUE(java->bannerVisible());
    NDKHelper::sendMessage("hideAd");
    EXPECT_FALSE(java->bannerVisible());
}

TEST_F(DesktopJava, SavedPhotosGetNamesOfTheirOwn) {
    // With no picture to copy, the save makes no folder and uses up no number: the first real save
    // below is still 0001.
    NDKHelper::sendMessage("savePhoto");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pictures")));
    dir.write("GalleryImageName.png", "first");
    NDKHelper::sendMessage("savePhoto");
    dir.write("GalleryImageName.png", "second");
    NDKHelper::sendMessage("savePhoto");
    // The source file has the same name both times, so the contents show that the second save did
    // not overwrite the first.
    EXPECT_EQ(dir.read("pictures/Lagoonette-0001.png"), "first");
    EXPECT_EQ(dir.read("pictures/Lagoonette-0002.png"), "second");
}

// A save that cannot be written (here a folder stands where the copy goes, as a full
// disk would stop it) leaves nothing under the picture's name, and the next save works.
TEST_F(DesktopJava, AFailedSaveLeavesNoHalfPictureBehind) {
    dir.write("GalleryImageName.png", "photo");
    // The folder inside makes the .part folder non-empty, so it can neither be written as a file
    // nor removed by a plain delete. Creating it also creates pictures.
    std::filesystem::create_directories(dir.file("pictures/Lagoonette-0001.png.part/blocked"));
    NDKHelper::sendMessage("savePhoto");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pictures/Lagoonette-0001.png")));
    std::filesystem::remove_all(dir.file("pictures/Lagoonette-0001.png.part"));
    // The failed try did not take the number, so this save becomes 0001, and its .part file is
    // gone afterwards.
    NDKHelper::sendMessage("savePhoto");
    EXPECT_EQ(dir.read("pictures/Lagoonette-0001.png"), "photo");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pictures/Lagoonette-0001.png.part")));
}
