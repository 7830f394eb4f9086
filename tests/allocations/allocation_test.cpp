// Zero allocations where the game runs steadily: each level is played from its entry
// by the input script of its walkthrough (tests/activities/walkthroughs), every frame
// drawn by our renderer as the headless host draws (OpenGL through EGL; the driver's
// own allocations are C and not counted, only our code's C++ ones are). Over the whole
// walkthrough, every drawn frame and every step in which the game is steady (no finger
// event, no trace line: no sound started, no tool armed, no scene change; no new
// action started and no picture opened for the first time: nothing appeared) must
// allocate nothing in our code. A frame is
// steady when it shows no picture for the first time and needs no more room than the
// frames before it. The pool cleaning goes on by itself once the pool is clean (the
// party in the water, until the camera): ten minutes of it are played the same way.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "activities/ActivityTest.h"
#include "support/LevelPlay.h"
#include "allocations/AllocationCounter.h"
#include "app/LevelTable.h"
#include "engine/actions/ActionManager.h"
#include "engine/render/Renderer.h"

namespace {

// The GL driver keeps start-up and shader allocations for the life of the process, in
// code the leak checker cannot name (it is unloaded by then); as the host does, what it
// allocates while opening and drawing is not leak-checked here.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

constexpr unsigned kEndlessLevel = 7;  // the pool cleaning's party, until the camera
constexpr int kEndlessSeconds = 600;

std::string describeOne(void* caller);

// Where the first counted allocation came from: each frame of its stack.
std::string describe(void*) {
    void* frames[16];
    int depth = allocations::firstStackTrace(frames, 16);
    std::string text;
    for (int i = 1; i < depth; ++i) text += "\n    " + describeOne(frames[i]);
    return text;
}

std::string describeOne(void* caller) {
    // The symbol when the dynamic table has it, else file and offset (addr2line -f -e FILE OFFSET).
    Dl_info info{};
    if (!caller || !dladdr(caller, &info)) return "?";
    if (info.dli_sname) return info.dli_sname;
    std::ostringstream text;
    text << (info.dli_fname ? info.dli_fname : "?") << " +0x" << std::hex
         << (static_cast<const char*>(caller) - static_cast<const char*>(info.dli_fbase));
    return text.str();
}

struct Moment {
    long long step = 0;
    long long stepAllocations = 0, frameAllocations = 0;
    bool steady = false;
    size_t commands = 0;
    bool steadyFrame = false;
    std::string stepCaller, frameCaller;
};

// True when every picture `root` would draw is already on the GPU of `sdl`: a frame
// that shows a picture for the first time decodes and uploads it, once.
bool everyPictureUploaded(engine::Node* root, SDL_Renderer* sdl, engine::DrawList& scratch) {
    scratch.clear();
    if (root) engine::Renderer::collect(root, engine::Affine{1, 0, 0, -1, 0, 640}, 255, scratch);
    for (const engine::DrawCommand& command : scratch.commands)
        if (command.texture && !command.texture->hasGpuTexture(sdl)) return false;
    return true;
}

class Allocations : public ActivityTest, public testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // As the headless host draws: SDL's offscreen video driver, OpenGL through EGL.
        [[maybe_unused]] DriverAllocations driver;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A quarter of the design size a side, the stretch set on the renderer as the
        // window's is: our code does the same work for every frame while the driver
        // fills a sixteenth of the pixels (ten minutes of frames at full size cost about
        // two minutes of CPU in the rasterizer alone).
        window_ = SDL_CreateWindow("allocations", 0, 0, 240, 160, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(sdl_, nullptr) << SDL_GetError();
        SDL_RenderSetScale(sdl_, 0.25f, 0.25f);
        renderer_ = std::make_unique<engine::Renderer>(sdl_);
    }
    void TearDown() override {
        mostVertices_ = mostIndices_ = mostCommands_ = 0;
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        sdl_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ActivityTest::TearDown();
    }

    // Plays `script` (from the level's entry on); every step and frame is drawn,
    // measured and its allocations counted into `moments`.
    void playLevel(unsigned level, const std::string& script, std::vector<Moment>& moments) {
        const std::string tracePath = dir_.file("trace.jsonl");
        Moment moment;
        std::uintmax_t traceBefore = 0;
        long long actionsBefore = 0;
        size_t texturesBefore = 0;
        levelplay::StepHooks hooks;
        hooks.before = [&] {
            moment = Moment();
            moment.step = stepNow() + 1;
            traceBefore = std::filesystem::file_size(tracePath);
            actionsBefore = engine::ActionManager::instance().startedCount();
            texturesBefore = engine::TextureCache::instance().count();
            allocations::startCounting();
        };
        hooks.after = [&](long long, bool fingersActed) {
            moment.stepAllocations = allocations::stopCounting();
            if (moment.stepAllocations) moment.stepCaller = describe(allocations::firstCaller());
            // A step the fingers acted in, that traced something, started actions or
            // opened a picture for the first time began something new.
            moment.steady = !fingersActed && std::filesystem::file_size(tracePath) == traceBefore &&
                            engine::ActionManager::instance().startedCount() == actionsBefore &&
                            engine::TextureCache::instance().count() == texturesBefore;
            engine::Stage& stage = engine::Stage::instance();
            moment.steadyFrame =
                everyPictureUploaded(stage.inTransition() ? stage.outgoingScene() : nullptr, sdl_, scratch_) &&
                everyPictureUploaded(stage.runningScene(), sdl_, scratch_);
            [[maybe_unused]] DriverAllocations driver;
            allocations::startCounting();
            renderer_->drawStage();
            moment.frameAllocations = allocations::stopCounting();
            if (moment.frameAllocations) moment.frameCaller = describe(allocations::firstCaller());
            const engine::DrawList& drawn = renderer_->lastDrawList();
            moment.commands = drawn.commands.size();
            moment.steadyFrame = moment.steadyFrame && drawn.vertices.size() <= mostVertices_ &&
                                 drawn.indices.size() <= mostIndices_ && moment.commands <= mostCommands_;
            mostVertices_ = std::max(mostVertices_, drawn.vertices.size());
            mostIndices_ = std::max(mostIndices_, drawn.indices.size());
            mostCommands_ = std::max(mostCommands_, moment.commands);
            moments.push_back(moment);
            return true;
        };
        std::string error;
        ASSERT_TRUE(levelplay::playScript(level, script, hooks, error)) << error;
    }

    // Every steady step and frame of `moments` allocated nothing; at least a second's
    // worth of each was seen, or the play proves little.
    void expectNoneWhenSteady(const std::vector<Moment>& moments, const std::string& what) {
        int steadySteps = 0, steadyFrames = 0;
        for (const Moment& moment : moments) {
            if (moment.steadyFrame) {
                ++steadyFrames;
                EXPECT_EQ(moment.frameAllocations, 0) << what << ": frame of step " << moment.step << ", first from "
                                                       << moment.frameCaller;
            }
            if (moment.steady) {
                ++steadySteps;
                EXPECT_EQ(moment.stepAllocations, 0) << what << ": step " << moment.step << " (t = " << moment.step / 30.0
                                                      << " s), first from " << moment.stepCaller;
            }
        }
        EXPECT_GE(steadySteps, 30) << what << " is hardly steady";
        EXPECT_GE(steadyFrames, 30) << what << " is hardly steady";
        std::printf("%s: %zu steps, %d steady steps and %d steady frames counted\n", what.c_str(), moments.size(),
                    steadySteps, steadyFrames);
    }

    static std::string walkthroughFromTheEntry(unsigned level) {
        std::ifstream in(levelplay::walkthroughPath(level));
        std::ostringstream text;
        text << in.rdbuf();
        return levelplay::fromTheLevelsEntry(text.str());
    }

    SDL_Window* window_ = nullptr;
    engine::DrawList scratch_;
    size_t mostVertices_ = 0, mostIndices_ = 0, mostCommands_ = 0;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_P(Allocations, NoneInAnySteadyStepOrFrameOfTheWholeWalkthrough) {
    const unsigned level = GetParam();
    if (levelplay::walkthroughPath(level).empty()) GTEST_SKIP() << "level " << level << " has no walkthrough yet";
    std::vector<Moment> moments;
    playLevel(level, walkthroughFromTheEntry(level), moments);
    expectNoneWhenSteady(moments, "level " + std::to_string(level) + "'s walkthrough");
}

// The pool cleaning once the pool is clean: the walkthrough up to the camera, then ten
// minutes of the party going on by itself (animations changing pictures all along).
TEST_F(Allocations, NoneOverTenMinutesOfThePoolCleaningsEndlessPart) {
    const std::string walkthrough = walkthroughFromTheEntry(kEndlessLevel);
    const size_t camera = walkthrough.find("down @cameraButton");
    ASSERT_NE(camera, std::string::npos) << "the pool cleaning's walkthrough no longer takes its photo";
    std::vector<Moment> moments;
    playLevel(kEndlessLevel, walkthrough.substr(0, camera) + "wait " + std::to_string(kEndlessSeconds) + "\n",
              moments);
    ASSERT_GT(moments.size(), size_t(kEndlessSeconds * 30)) << "the level ended before its ten minutes";
    expectNoneWhenSteady(moments, "the pool cleaning's endless part");
}

INSTANTIATE_TEST_SUITE_P(Levels, Allocations, testing::Range(app::firstLevel, app::lastLevel + 1),
                         [](const testing::TestParamInfo<unsigned>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
