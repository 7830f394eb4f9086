// The desktop stand-in for the Java side: its answers, their timing in steps, the
// banner strip's state, the house ads it draws and saved photos (also by several
// games at once).
#include <SDL.h>
#include <SDL_image.h>

#include <array>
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

class Counter : public engine::Node {
public:
    void closed(engine::Node*, const Value&) { ++closes; }
    void banner(engine::Node*, const Value&) { ++banners; }
    int closes = 0, banners = 0;
};

}  // namespace

class DesktopJava : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        auto standIn = std::make_unique<DesktopJavaHost>();
        java = standIn.get();
        engine::JavaChannel::install(std::move(standIn));
        engine::FileLookup::instance().setWritableFolder(dir.path());
        counter = engine::createNode<Counter>();
        scene->addChild(counter);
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
    for (Case c : {Case{320, 32}, Case{400, 32}, Case{640, 50}, Case{720, 50}, Case{1000, 90}}) {
        engine::Settings::instance().reset();
        engine::WindowMetrics::setPixelSize(960, c.windowHeight);
        NDKHelper::sendMessage("loadAdMobBanner", Value::dictionary({{"bundleid", "loadADMob"}}));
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
    steps(30);
    EXPECT_FALSE(java->interstitialShowing());
    NDKHelper::sendMessage("loadAdMobInterstitial", Value::dictionary({{"bundleid", "loadADMob"}}));
    EXPECT_TRUE(java->interstitialShowing());
    steps(DesktopJavaHost::kInterstitialSteps);
    EXPECT_EQ(counter->closes, 1);
    EXPECT_FALSE(java->interstitialShowing());
}

TEST_F(DesktopJava, TheBannerStripShowsOnlyOnceABannerIsLoaded) {
    NDKHelper::sendMessage("showAd");
    EXPECT_FALSE(java->bannerVisible());
    NDKHelper::sendMessage("loadAdMobBanner", Value::dictionary({{"bundleid", "loadADMob"}}));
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

// What the stand-in draws over the game: the house ads of the game data, the banner
// as a 50 px strip along the top of a 640 px window and the interstitial over all of
// it; never an empty box.
TEST_F(DesktopJava, TheAdsDrawnAreTheHouseAdPictures) {
    auto& lookup = engine::FileLookup::instance();
    const std::string savedRoot = lookup.resourceRoot();
    lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
    engine::WindowMetrics::setPixelSize(960, 640);
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(window);
    ASSERT_TRUE(window && renderer);
    SDL_Surface* loaded = IMG_Load((std::string(LAGOONETTE_TEST_DATA) + "/adStandIn/interstitial.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* interstitial = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto pixel = [](SDL_Surface* surface, int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 12;
    };
    auto drawOverBlack = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        java->drawOverlay(renderer);
        SDL_RenderFlush(renderer);
    };

    NDKHelper::sendMessage("loadAdMobBanner", Value::dictionary({{"bundleid", "loadADMob"}}));
    steps(DesktopJavaHost::kBannerAnswerSteps);
    NDKHelper::sendMessage("showAd");
    drawOverBlack();
    const std::array<int, 3> black{0, 0, 0};
    for (int x : {2, 300, 480, 660, 957})
        for (int y : {1, 25, 48}) EXPECT_FALSE(near(pixel(window, x, y), black)) << x << ", " << y;
    EXPECT_TRUE(near(pixel(window, 480, 51), black)) << "the strip is 50 px high";
    // Its sides are the picture's sky, its middle the ad (the game's name in orange).
    EXPECT_TRUE(near(pixel(window, 5, 25), pixel(window, 955, 25)));
    bool orange = false;
    for (int x = 400; x < 560; ++x) {
        auto c = pixel(window, x, 20);
        orange = orange || (c[0] > 230 && c[1] > 120 && c[1] < 230 && c[2] < 120);
    }
    EXPECT_TRUE(orange) << "no name on the banner";

    NDKHelper::sendMessage("loadAdMobInterstitial", Value::dictionary({{"bundleid", "loadADMob"}}));
    drawOverBlack();
    for (auto [x, y] : {std::pair{480, 220}, std::pair{480, 400}, std::pair{100, 100}, std::pair{900, 600}})
        EXPECT_TRUE(near(pixel(window, x, y), pixel(interstitial, x, y))) << x << ", " << y;

    SDL_FreeSurface(interstitial);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(window);
    lookup.setResourceRoot(savedRoot);
}
