// Frame cost of each level's busiest moment: the level is played by its walkthrough's
// script (tests/support/LevelPlay.h) to the frame with the most draw commands outside
// fades, and that frame is drawn again and again by our renderer (tree walk, sort,
// batching, SDL_RenderGeometryRaw). The floor, in the same run on the same renderer:
// the very batches our renderer sent for that frame, prepared once (its vertices and
// each batch's indices) and replayed with one indexed SDL_RenderGeometryRaw call each,
// as the renderer sends them, so the floor is never slower than our way. Each figure's
// frames are timed between frames of the other, untimed, so both are measured in the
// same surroundings. Both end by reading one
// pixel back, so the GPU's work is inside the timing. Drawn as the headless host draws
// (SDL's offscreen video driver, OpenGL through EGL). Target: ratio <= 1.1 per level.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/LevelTable.h"
#include "app/SettingsKeys.h"
#include "engine/audio/Audio.h"
#include "engine/content/FileLookup.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Texture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/stage/Stage.h"
#include "engine/store/Settings.h"
#include "support/BenchMain.h"
#include "support/OffscreenDisplay.h"
#include "support/RecordedFrame.h"
#include "support/LevelPlay.h"

namespace {

struct Display : bench::OffscreenDisplay {
    std::unique_ptr<engine::Renderer> renderer;
    std::string writable;

    Display() {
        renderer = std::make_unique<engine::Renderer>(sdl);
        auto& lookup = engine::FileLookup::instance();
        lookup.setResourceRoot(LAGOONETTE_BENCH_DATA);
        for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) lookup.addSearchFolder(folder);
        writable = (std::filesystem::temp_directory_path() / ("lagoonette-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(writable);
        lookup.setWritableFolder(writable);
        engine::Settings::instance().open(writable);
        // The levels are played as their tests play them: under the quickest loading
        // screen (variant 3), which the walkthroughs' waits allow for.
        engine::Settings::instance().setInt(app::keys::useCase, 3);
        engine::Audio::instance().open(true);
        // The level left running is taken down while the engine still stands.
        bench::addCleanup([this] {
            engine::Stage::instance().reset();
            engine::EventDispatcher::instance().reset();
            engine::TextureCache::instance().removeAllTextures();
            renderer.reset();
            SDL_DestroyRenderer(sdl);
            SDL_DestroyWindow(window);
        });
    }
    ~Display() { std::filesystem::remove_all(writable); }
};

Display& display() {
    static Display d;
    return d;
}

// Plays `level` fresh to its busiest frame and leaves it running there (drawing does
// not change the game, so a level already there is left as it is).
bool reachBusiestMoment(unsigned level, std::string& label) {
    static unsigned reached = 0;
    static std::string reachedLabel;
    if (reached == level) {
        label = reachedLabel;
        return true;
    }
    reached = 0;
    engine::Stage::instance().reset();
    engine::EventDispatcher::instance().reset();
    engine::TextureCache::instance().removeAllTextures();
    engine::SceneFile::clearCache();
    size_t commands = 0;
    std::string error;
    const long long busiest = levelplay::busiestStep(level, &commands, error);
    if (busiest < 0) {
        label = error;
        return false;
    }
    engine::Stage::instance().reset();
    levelplay::StepHooks hooks;
    hooks.after = [busiest](long long step, bool) { return step < busiest; };
    if (!levelplay::play(level, hooks, error)) {
        label = error;
        return false;
    }
    label = "at " + std::to_string(busiest / 30.0).substr(0, 5) + " s, " + std::to_string(commands) + " commands";
    reached = level;
    reachedLabel = label;
    return true;
}

// The frame as our renderer sent it, prepared once for the floor: its vertices as they
// are and each batch's indices, replayed as our renderer sends them (one indexed
// SDL_RenderGeometryRaw a batch), without the tree walk, the sort or the batching.
struct Floor {
    bench::RecordedFrame frame;
    std::vector<SDL_Texture*> textures;
};

const Floor& floorOf(unsigned level) {
    static unsigned recorded = 0;
    static Floor floor;
    if (recorded != level) {
        Display& d = display();
        d.clear();
        d.renderer->drawStage();
        floor.frame = bench::recordLastFrame(*d.renderer);
        floor.textures.clear();
        for (const bench::RecordedBatch& batch : floor.frame.batches)
            floor.textures.push_back(batch.texture ? const_cast<engine::Texture*>(batch.texture)->gpuTexture(d.sdl)
                                                   : nullptr);
        recorded = level;
    }
    return floor;
}

void drawOurs(Display& d) {
    d.clear();
    d.renderer->drawStage();
    d.sync();
}

void drawFloor(Display& d, const Floor& floor) {
    d.clear();
    for (size_t i = 0; i < floor.frame.batches.size(); ++i)
        bench::drawBatch(d.sdl, floor.frame, floor.frame.batches[i], floor.textures[i]);
    d.sync();
}

// Each iteration draws the other way's frame first, untimed, then its own, timed: both
// figures are measured frame for frame in the same surroundings (the GL driver's
// threads and caches), so their ratio is the renderer's own cost and not the order
// the benchmarks ran in.
void frameFigure(benchmark::State& state, unsigned level, bool ours) {
    Display& d = display();
    std::string label;
    if (!reachBusiestMoment(level, label)) {
        state.SkipWithError(label.c_str());
        return;
    }
    const Floor& floor = floorOf(level);
    for (auto _ : state) {
        if (ours) drawFloor(d, floor);
        else drawOurs(d);
        const auto start = std::chrono::steady_clock::now();
        if (ours) drawOurs(d);
        else drawFloor(d, floor);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(label + ", " + std::to_string(floor.frame.batches.size()) + " batches");
}

void ourFrame(benchmark::State& state, unsigned level) { frameFigure(state, level, true); }
void plainSdlFrame(benchmark::State& state, unsigned level) { frameFigure(state, level, false); }

const bool registered = [] {
    for (unsigned level = app::firstLevel; level <= app::lastLevel; ++level) {
        if (levelplay::walkthroughPath(level).empty()) continue;
        const std::string ours = "BM_FrameLevel" + std::to_string(level);
        const std::string floor = ours + "PlainSdlFloor";
        benchmark::RegisterBenchmark(floor.c_str(), plainSdlFrame, level)
            ->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseManualTime();
        benchmark::RegisterBenchmark(ours.c_str(), ourFrame, level)
            ->Unit(benchmark::kMillisecond)->MinTime(0.2)->UseManualTime();
        bench::compareAgainstFloor(ours, floor, 1.1);
    }
    return true;
}();

}  // namespace
