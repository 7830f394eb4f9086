// The desktop stand-in for the Java side: its answers, their timing in steps, the
// banner strip's state and saved photos (also by several games at once).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "Pictures.h"
#include "app/SettingsKeys.h"
#include "bridge/BridgeFixture.h"
#include "engine/content/FileLookup.h"
#include "host/DesktopJavaHost.h"
#include "support/ChildProcess.h"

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

    // A small picture of one grey level, as the camera leaves one.
    static std::string photo(int grey) {
        std::string pixels(size_t(24) * 16 * 4, char(0xff));
        for (size_t i = 0; i < pixels.size(); i += 4) pixels.replace(i, 3, 3, char(grey + int(i % 7)));
        return promo::encodePng(24, 16, pixels);
    }
    // Files in a folder of the writable folder (0 when there is no such folder).
    size_t filesIn(const std::string& folder) const {
        std::error_code none;
        size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(dir.file(folder), none); !none && it != std::filesystem::directory_iterator(); ++it)
            ++count;
        return count;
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
    NDKHelper::sendMessage("savePhoto");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pictures")));
    const std::string first = photo(0x40), second = photo(0xc0);
    dir.write("GalleryImageName.png", first);
    NDKHelper::sendMessage("savePhoto");
    dir.write("GalleryImageName.png", second);
    NDKHelper::sendMessage("savePhoto");
    EXPECT_EQ(dir.read("pictures/Lagoonette-0001.png"), first);
    EXPECT_EQ(dir.read("pictures/Lagoonette-0002.png"), second);
    EXPECT_EQ(filesIn("pictures"), 2u);
}

// A photo that does not decode whole (cut short, as a write torn by another game
// once left it) is never saved, nor said to be.
TEST_F(DesktopJava, ABrokenPhotoIsNotSaved) {
    const std::string whole = photo(0x80);
    for (const std::string& broken : {whole.substr(0, whole.size() / 2), std::string("not a picture")}) {
        dir.write("GalleryImageName.png", broken);
        NDKHelper::sendMessage("savePhoto");
    }
    EXPECT_EQ(filesIn("pictures"), 0u);
    EXPECT_EQ(dir.read("pictures/Lagoonette-0001.png"), "");
}

// A save that cannot be written (here a plain file stands where the pictures folder
// goes, as a full disk would stop it) leaves nothing behind, and the next save works.
TEST_F(DesktopJava, AFailedSaveLeavesNoHalfPictureBehind) {
    const std::string picture = photo(0x20);
    dir.write("GalleryImageName.png", picture);
    dir.write("pictures", "not a folder");
    NDKHelper::sendMessage("savePhoto");
    EXPECT_EQ(dir.read("pictures"), "not a folder");
    std::filesystem::remove(dir.file("pictures"));
    NDKHelper::sendMessage("savePhoto");
    EXPECT_EQ(dir.read("pictures/Lagoonette-0001.png"), picture);
    EXPECT_EQ(filesIn("pictures"), 1u);
}

// Four games saving into one folder at once: every save gets a number of its own and
// holds the whole picture (two once took the same free number and wrote one file
// together, and it was said saved broken).
TEST_F(DesktopJava, GamesSavingAtOnceNeverShareANumberOrBreakAPicture) {
    const std::string picture = photo(0x60);
    dir.write("GalleryImageName.png", picture);
    std::vector<std::unique_ptr<ChildProcess>> savers;
    for (int i = 0; i < 4; ++i)
        savers.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{LAGOONETTE_PHOTO_SAVER, dir.path(), "10"}, dir.file("saver" + std::to_string(i))));
    int said = 0;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(savers[size_t(i)]->waitExitStatus(120), 0);
        const std::string output = dir.read("saver" + std::to_string(i));
        for (size_t at = output.find("photo saved as"); at != std::string::npos; at = output.find("photo saved as", at + 1))
            ++said;
    }
    EXPECT_EQ(said, 40);
    EXPECT_EQ(filesIn("pictures"), 40u);
    for (int number = 1; number <= 40; ++number) {
        char name[40];
        std::snprintf(name, sizeof name, "pictures/Lagoonette-%04d.png", number);
        EXPECT_EQ(dir.read(name), picture) << name;
    }
}
