// Screen capture: the next drawn frame becomes a PNG of the window's pixel size in
// the writable folder, written whole (no temporary file left), and the completion
// comes on the step after the frame, traced as `capture`. A folder that cannot be
// written, or a host that could not draw, completes with ok = false. Drawn with
// SDL's software renderer into a surface, so the pixels are exact.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"
#include "support/SoftwareTarget.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

struct Completed {
    int calls = 0;
    bool ok = false;
    std::string path;
    long long step = -1;
};

}  // namespace

class Capture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ScreenCapture::reset();
        FileLookup::instance().setWritableFolder(dir.path());
        engine::Trace::setClock([] { return Stage::instance().time(); });
    }
    void TearDown() override {
        ScreenCapture::reset();
        window_.reset();
        engine::Trace::close();
        engine::Trace::setClock(nullptr);
        FileLookup::instance().setWritableFolder("");
        WindowMetrics::setPixelSize(960, 640);
        EngineTest::TearDown();
    }
    // The window: a surface of width x height pixels.
    void window(int width, int height) {
        WindowMetrics::setPixelSize(width, height);
        window_.emplace(width, height);
    }
    // What the host does after a step: draw the frame, then hand it to the captures.
    void drawFrame() {
        window_->draw();
        ScreenCapture::fulfil(&window_->renderer());
    }
    ScreenCapture::Completion recordInto(Completed& completed) {
        return [&completed](bool ok, const std::string& path) {
            ++completed.calls;
            completed.ok = ok;
            completed.path = path;
            completed.step = Stage::instance().stepCount();
        };
    }
    // A scene of flat colours: a red left half and a blue right half.
    void runTwoColourScene() {
        Scene* scene = runEmptyScene();
        Sprite* red = Sprite::createWithTexture(solidTexture(230, 40, 30, 10));
        red->setAnchorPoint(Vec2(0, 0));
        red->setScale(48, 64);
        scene->addChild(red);
        Sprite* blue = Sprite::createWithTexture(solidTexture(20, 60, 220, 10));
        blue->setAnchorPoint(Vec2(0, 0));
        blue->setPosition(480, 0);
        blue->setScale(48, 64);
        scene->addChild(blue);
    }

    TempDir dir;
    std::optional<SoftwareTarget> window_;
};

TEST_F(Capture, TheNextFrameBecomesAPngOfTheWindowSizeAndCompletesOnALaterStep) {
    ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
    window(320, 200);
    runTwoColourScene();
    Completed completed;
    ScreenCapture::captureScreen("GalleryImageName.png", recordInto(completed));
    EXPECT_TRUE(ScreenCapture::pending());
    steps(1);
    EXPECT_EQ(completed.calls, 0);  // nothing was drawn yet
    drawFrame();
    EXPECT_FALSE(ScreenCapture::pending());
    long long drawnAfter = stepNow();
    EXPECT_EQ(completed.calls, 0);  // not inside the host's drawing
    steps(1);
    ASSERT_EQ(completed.calls, 1);
    EXPECT_TRUE(completed.ok);
    EXPECT_EQ(completed.step, drawnAfter + 1);
    EXPECT_EQ(completed.path, dir.file("GalleryImageName.png"));
    steps(3);
    EXPECT_EQ(completed.calls, 1);  // once only

    SDL_Surface* loaded = IMG_Load(completed.path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(picture->w, 320);
    EXPECT_EQ(picture->h, 200);
    struct Probe {
        int x, y;
        uint8_t r, g, b;
    } probes[] = {{10, 10, 230, 40, 30}, {150, 190, 230, 40, 30}, {170, 10, 20, 60, 220}, {310, 190, 20, 60, 220}};
    for (const Probe& p : probes) {
        Uint8 r, g, b, a;
        Uint32 value = static_cast<Uint32*>(picture->pixels)[p.y * picture->pitch / 4 + p.x];
        SDL_GetRGBA(value, picture->format, &r, &g, &b, &a);
        EXPECT_NEAR(r, p.r, 3) << p.x << "," << p.y;
        EXPECT_NEAR(g, p.g, 3) << p.x << "," << p.y;
        EXPECT_NEAR(b, p.b, 3) << p.x << "," << p.y;
    }
    SDL_FreeSurface(picture);

    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().extension() == ".part", false) << entry.path();
    }
    engine::Trace::close();
    std::string trace = dir.read("trace.jsonl");
    std::string line = "{\"t\": 0.067, \"ev\": \"capture\", \"file\": \"GalleryImageName.png\", \"ok\": true}\n";
    EXPECT_NE(trace.find(line), std::string::npos) << trace;
    EXPECT_EQ(trace.find("capture"), trace.find(line) + line.find("capture")) << "one capture line only";
}

TEST_F(Capture, FailuresCompleteWithOkFalse) {
    struct Case {
        const char* what;
        bool writableIsAFile;  // the writable folder cannot hold files
        bool hostDrew;
    } cases[] = {
        {"unwritable folder", true, true},
        {"the host could not draw", false, false},
    };
    for (const Case& c : cases) {
        std::string folder = dir.path();
        if (c.writableIsAFile) {
            dir.write("blocker", "a file where the folder should be");
            folder = dir.file("blocker");
        }
        FileLookup::instance().setWritableFolder(folder);
        window(64, 48);
        runEmptyScene();
        Completed completed;
        ScreenCapture::captureScreen("photo.png", recordInto(completed));
        steps(1);
        if (c.hostDrew) drawFrame();
        else ScreenCapture::fulfil(nullptr);
        steps(1);
        ASSERT_EQ(completed.calls, 1) << c.what;
        EXPECT_FALSE(completed.ok) << c.what;
        EXPECT_EQ(completed.path, folder + "/photo.png") << c.what;
        EXPECT_FALSE(std::filesystem::exists(completed.path)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(completed.path + ".part")) << c.what;
        window_.reset();
        Stage::instance().reset();
    }
}

TEST_F(Capture, ACompletionWhoseOwnerDiedIsNotCalled) {
    window(64, 48);
    runEmptyScene();
    Completed completed;
    {
        RefPtr<Node> owner(Node::create());
        ScreenCapture::captureScreen("photo.png", recordInto(completed), owner.get());
        steps(1);
        drawFrame();
    }  // the scene that asked is gone before the completion arrives
    steps(1);
    EXPECT_EQ(completed.calls, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("photo.png")));  // the picture was still taken
}

TEST_F(Capture, ANewPictureReplacesTheOneThatWasThere) {
    window(64, 48);
    dir.write("photo.png", "an older, broken picture");
    runTwoColourScene();
    Completed completed;
    ScreenCapture::captureScreen("photo.png", recordInto(completed));
    drawFrame();
    steps(1);
    ASSERT_TRUE(completed.ok);
    SDL_Surface* loaded = IMG_Load(dir.file("photo.png").c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 64);
    EXPECT_EQ(loaded->h, 48);
    SDL_FreeSurface(loaded);
}
