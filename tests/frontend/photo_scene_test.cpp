// The photo scene over a prepared "GalleryImageName.png": the picture covers the
// design area whatever size it was captured at; save captures again without the
// buttons and only then tells the Java side; a failed capture brings the buttons back;
// home, replay and a missing photo. Drawn with SDL's software renderer into a surface,
// as the host draws a frame, so the captured pixels can be read back.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>

#include "playthrough/ShotCheck.h"
#include "app/SettingsKeys.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/store/Settings.h"
#include "frontend/GamePlaySceneSnapShot.h"
#include "services/ServicesTest.h"

using namespace engine;

namespace {

constexpr const char* kSavePhoto = R"(calling_method_name\":\"savePhoto)";

}  // namespace

class PhotoScene : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ScreenCapture::reset();
        Trace::setClock([] { return Stage::instance().time(); });
        WindowMetrics::setPixelSize(960, 640);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        renderer_ = std::make_unique<Renderer>(sdl_);
    }
    void TearDown() override {
        ScreenCapture::reset();
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        ServicesTest::TearDown();
        Trace::setClock(nullptr);
        FileLookup::instance().setWritableFolder("");
    }

    // A one-colour photo of that size where pool cleaning leaves it.
    void preparePhoto(int width, int height, SDL_Color color) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, color.r, color.g, color.b, 255));
        ASSERT_EQ(IMG_SavePNG(picture, dir.file(GamePlaySceneSnapShot::photoFile).c_str()), 0);
        SDL_FreeSurface(picture);
    }
    GamePlaySceneSnapShot* show() {
        Scene* scene = GamePlaySceneSnapShot::createScene();
        Stage::instance().runWithScene(scene);
        steps(1);
        return dynamic_cast<GamePlaySceneSnapShot*>(scene->children().front());
    }
    static Node* named(const char* name) { return Stage::instance().runningScene()->findDescendant(name); }
    static void tap(const char* name) {
        Node* node = named(name);
        ASSERT_NE(node, nullptr) << name;
        Vec2 at = node->worldBoundingBox().origin + Vec2(node->worldBoundingBox().size.width / 2,
                                                         node->worldBoundingBox().size.height / 2);
        auto& dispatcher = EventDispatcher::instance();
        dispatcher.dispatchTouch(TouchPhase::Began, 0, at, WindowMetrics::designToView(at));
        dispatcher.dispatchTouch(TouchPhase::Ended, 0, at, WindowMetrics::designToView(at));
    }
    // What the host does after a step: draw the frame, then hand it to the captures.
    void drawFrame(bool drew = true) {
        renderer_->drawStage();
        SDL_RenderFlush(sdl_);
        ScreenCapture::fulfil(drew ? renderer_.get() : nullptr);
    }
    static std::string runningTitle() { return Stage::instance().runningScene()->title(); }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(PhotoScene, LooksLikeThis) {
    // A game picture standing for the captured pool, kept in build/shots/photo-scene.png.
    SDL_Surface* picture = IMG_Load((std::string(LAGOONETTE_TEST_DATA) + "/main/bg.png").c_str());
    ASSERT_NE(picture, nullptr);
    SDL_Surface* photo = SDL_CreateRGBSurfaceWithFormat(0, 480, 320, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_BlitScaled(picture, nullptr, photo, nullptr);
    ASSERT_EQ(IMG_SavePNG(photo, dir.file(GamePlaySceneSnapShot::photoFile).c_str()), 0);
    SDL_FreeSurface(photo);
    SDL_FreeSurface(picture);
    show();
    steps(45);  // the buttons have pulsed in
    drawFrame();
    EXPECT_TRUE(named("photoMenu")->isVisible());
    std::filesystem::create_directories(LAGOONETTE_SHOTS_DIR);
    const std::string shot = std::string(LAGOONETTE_SHOTS_DIR) + "/photo-scene.png";
    ASSERT_EQ(IMG_SavePNG(surface_, shot.c_str()), 0);
    // The photo fills the screen under the three buttons, with no band left black.
    EXPECT_EQ(shots::compareWithReference(shot), "");
}

TEST_F(PhotoScene, ThePictureCoversTheDesignAreaWhateverItsSize) {
    struct Case {
        int width, height;
    };
    for (Case c : {Case{960, 640}, Case{480, 320}, Case{1920, 1280}, Case{1000, 500}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        preparePhoto(c.width, c.height, {200, 40, 40, 255});
        GamePlaySceneSnapShot* layer = show();
        ASSERT_TRUE(layer->hasPhoto());
        Rect box = named("photoSprite")->worldBoundingBox();
        EXPECT_NEAR(box.minX(), 0, 0.01);
        EXPECT_NEAR(box.minY(), 0, 0.01);
        EXPECT_NEAR(box.size.width, 960, 0.01);
        EXPECT_NEAR(box.size.height, 640, 0.01);
    }
}

TEST_F(PhotoScene, SaveCapturesWithoutTheButtonsAndThenTellsJava) {
    // Half size: SDL 2.26's software renderer reads past a 960 x 640 picture drawn
    // 1:1 on a 960 x 640 target (the game itself draws through GL).
    preparePhoto(480, 320, {200, 40, 40, 255});
    show();
    tap("saveButton");
    EXPECT_FALSE(named("photoMenu")->isVisible());
    EXPECT_TRUE(ScreenCapture::pending());
    EXPECT_TRUE(traced({kSavePhoto}).empty()) << "sent before the picture was written";
    steps(1);
    drawFrame();
    steps(1);
    ASSERT_EQ(traced({kSavePhoto}).size(), 1u);
    ASSERT_EQ(traced({"\"capture\"", "\"ok\": true"}).size(), 1u);
    EXPECT_TRUE(named("photoMenu")->isVisible());
    EXPECT_FALSE(static_cast<MenuItem*>(named("saveButton"))->isEnabled());

    // Where the buttons stand the picture shows the photo, not a button.
    SDL_Surface* written = IMG_Load(dir.file(GamePlaySceneSnapShot::photoFile).c_str());
    ASSERT_NE(written, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(written, SDL_PIXELFORMAT_RGBA32, 0);
    for (const char* name : {"homeButton", "saveButton", "replayButton"}) {
        Rect button = named(name)->worldBoundingBox();
        Vec2 centre = button.origin + Vec2(button.size.width / 2, button.size.height / 2);
        Vec2 view = WindowMetrics::designToView(centre);
        Uint32 value = static_cast<Uint32*>(rgba->pixels)[int(view.y) * rgba->pitch / 4 + int(view.x)];
        Uint8 r, g, b, a;
        SDL_GetRGBA(value, rgba->format, &r, &g, &b, &a);
        EXPECT_EQ(r, 200) << name;
        EXPECT_EQ(g, 40) << name;
        EXPECT_EQ(b, 40) << name;
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(written);

    // Save works once per visit.
    tap("saveButton");
    EXPECT_FALSE(ScreenCapture::pending());
    EXPECT_TRUE(named("photoMenu")->isVisible());
}

// Under a banner the scene is squeezed (the exit menu does it when it is built): the
// photo saved is still the whole picture, with no black band at its top, and the
// child sees it was saved: a flash, then the photo flying into the corner.
TEST_F(PhotoScene, ASqueezedSceneSavesThePhotoWholeAndShowsItWasSaved) {
    preparePhoto(480, 320, {200, 40, 40, 255});
    GamePlaySceneSnapShot* layer = show();
    layer->setAnchorPoint(Vec2(0, 0));
    layer->setScaleY(0.921875f);  // a 50 px banner over 640
    tap("saveButton");
    steps(1);
    drawFrame();
    steps(1);
    ASSERT_EQ(traced({"\"capture\"", "\"ok\": true"}).size(), 1u);
    EXPECT_FLOAT_EQ(layer->scaleY(), 0.921875f) << "squeezed again after the photo";
    SDL_Surface* written = IMG_Load(dir.file(GamePlaySceneSnapShot::photoFile).c_str());
    ASSERT_NE(written, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(written, SDL_PIXELFORMAT_RGBA32, 0);
    for (int row : {2, 30, 60}) {
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch + 480 * 4;
        EXPECT_EQ(p[0], 200) << "row " << row;
        EXPECT_EQ(p[1], 40) << "row " << row;
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(written);
    EXPECT_NE(named("photoFlash"), nullptr);
    Node* saved = named("savedPhoto");
    ASSERT_NE(saved, nullptr);
    steps(20);  // flown into the corner
    EXPECT_GT(saved->worldBoundingBox().minX(), 600);
    EXPECT_LT(saved->worldBoundingBox().maxY(), 260);
    steps(45);
    EXPECT_EQ(named("savedPhoto"), nullptr) << "gone after a second and a half";
    EXPECT_EQ(named("photoFlash"), nullptr);
}

// The photo scene fades in over 0.8 s after the camera's flash; a child who taps save
// at once is heard when the fade ends: a tap, or a finger still down then lifted.
TEST_F(PhotoScene, ASaveTappedDuringTheFadeInIsNotLost) {
    struct Case {
        const char* what;
        bool liftedDuringTheFade;
    };
    for (Case c : {Case{"a tap", true}, Case{"a finger held over the end of the fade", false}}) {
        SCOPED_TRACE(c.what);
        ScreenCapture::reset();
        preparePhoto(480, 320, {200, 40, 40, 255});
        Stage::instance().runWithScene(Scene::create());
        steps(1);
        Stage::instance().replaceScene(GamePlaySceneSnapShot::createScene(), 0.8f);
        steps(6);
        ASSERT_TRUE(Stage::instance().inTransition());
        Rect box = named("saveButton")->worldBoundingBox();
        Vec2 at = box.center();
        auto& dispatcher = EventDispatcher::instance();
        dispatcher.dispatchTouch(TouchPhase::Began, 0, at, WindowMetrics::designToView(at));
        if (c.liftedDuringTheFade) dispatcher.dispatchTouch(TouchPhase::Ended, 0, at, WindowMetrics::designToView(at));
        steps(6);
        EXPECT_FALSE(ScreenCapture::pending()) << "nothing before the photo has come in";
        steps(12);
        ASSERT_FALSE(Stage::instance().inTransition());
        if (!c.liftedDuringTheFade) dispatcher.dispatchTouch(TouchPhase::Ended, 0, at, WindowMetrics::designToView(at));
        EXPECT_TRUE(ScreenCapture::pending()) << "the save was heard";
        EXPECT_FALSE(named("photoMenu")->isVisible());
    }
}

TEST_F(PhotoScene, AFailedSaveBringsTheButtonsBackAndSendsNothing) {
    preparePhoto(480, 320, {20, 120, 220, 255});
    show();
    tap("saveButton");
    steps(1);
    drawFrame(false);
    steps(1);
    EXPECT_EQ(traced({"\"capture\"", "\"ok\": false"}).size(), 1u);
    EXPECT_TRUE(traced({kSavePhoto}).empty());
    EXPECT_TRUE(named("photoMenu")->isVisible());
    EXPECT_FALSE(static_cast<MenuItem*>(named("saveButton"))->isEnabled());
    EXPECT_EQ(traced({"\"log\"", "could not be written"}).size(), 1u);
    // Not silence: a sad face on save, and no photo flying.
    Node* sad = named("photoFailed");
    ASSERT_NE(sad, nullptr);
    EXPECT_TRUE(sad->worldBoundingBox().containsPoint(named("saveButton")->worldBoundingBox().center()));
    EXPECT_EQ(named("savedPhoto"), nullptr);
    // The way out still works.
    tap("homeButton");
    EXPECT_EQ(runningTitle(), "MainMenu");
}

TEST_F(PhotoScene, WithoutAPhotoTheSceneStillLeadsOnAndSaveIsOff) {
    GamePlaySceneSnapShot* layer = show();
    EXPECT_FALSE(layer->hasPhoto());
    EXPECT_EQ(traced({"\"log\"", "no photo at"}).size(), 1u);
    tap("saveButton");
    EXPECT_FALSE(ScreenCapture::pending());
    EXPECT_TRUE(named("photoMenu")->isVisible());
    tap("homeButton");
    EXPECT_EQ(runningTitle(), "MainMenu");
}

TEST_F(PhotoScene, ReplayStartsPoolCleaning) {
    preparePhoto(480, 320, {200, 40, 40, 255});
    show();
    tap("replayButton");
    EXPECT_EQ(runningTitle(), "GamePlaySceneCleaning");
}

TEST_F(PhotoScene, BuildingSetsTheStoredLevelToOne) {
    for (int before : {0, 5, -3}) {
        Settings::instance().setInt(app::keys::currentLevel, before);
        show();
        EXPECT_EQ(Settings::instance().getInt(app::keys::currentLevel), 1) << before;
    }
}
