// Scene build to its first frame: loading the largest scene file of the game with all
// its pictures (parse, node tree, pictures' headers) and drawing it once (every picture
// decoded and uploaded, the frame read back so the GPU's work is inside the timing),
// against a floor measured in the same run: decoding the same PNG files with libpng
// (SDL2_image) alone, which is what building it cost before the load-ready pictures.
// Both start cold every iteration (scene-file and texture caches emptied), so decoding
// later than the build cannot hide: the figure ends at the first frame. Drawn as the
// headless host draws (SDL's offscreen video driver, OpenGL through EGL).
// Target: ratio <= 0.5.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <set>

#include "app/DataFolders.h"
#include "engine/base/Ref.h"
#include "engine/content/FileLookup.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "support/BenchMain.h"
#include "support/OffscreenDisplay.h"

namespace {

struct SceneFixture {
    std::string file;             // the largest scene file, as the game names it
    std::vector<std::string> pictures;  // full paths of the pictures it shows

    bench::OffscreenDisplay display;
    std::unique_ptr<engine::Renderer> renderer;

    SceneFixture() {
        renderer = std::make_unique<engine::Renderer>(display.sdl);
        auto& lookup = engine::FileLookup::instance();
        lookup.setResourceRoot(LAGOONETTE_BENCH_DATA);
        app::useSearchFolders(lookup);
        uintmax_t largest = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(LAGOONETTE_BENCH_DATA)) {
            if (entry.path().extension() != ".csb" || entry.file_size() <= largest) continue;
            largest = entry.file_size();
            file = std::filesystem::relative(entry.path(), LAGOONETTE_BENCH_DATA).string();
        }
        engine::Node* root = engine::SceneFile::createNode(file);
        std::set<std::string> unique;
        collect(root, unique);
        pictures.assign(unique.begin(), unique.end());
        engine::AutoreleasePool::instance().drain();
    }
    void collect(engine::Node* node, std::set<std::string>& out) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            std::string path = engine::FileLookup::instance().fullPath(sprite->picturePath());
            if (!path.empty()) out.insert(path);
        }
        for (engine::Node* child : node->children()) collect(child, out);
    }
};

SceneFixture& fixture() {
    static SceneFixture f;
    return f;
}

void BM_SceneBuild(benchmark::State& state) {
    SceneFixture& f = fixture();
    for (auto _ : state) {
        engine::SceneFile::clearCache();
        engine::TextureCache::instance().removeAllTextures();
        engine::Node* root = engine::SceneFile::createNode(f.file);
        f.display.clear();
        f.renderer->drawTree(root);
        f.display.sync();
        engine::AutoreleasePool::instance().drain();
    }
    state.SetLabel(f.file + ", " + std::to_string(f.pictures.size()) + " pictures, to the first frame");
}

void BM_SceneBuildPngFloor(benchmark::State& state) {
    SceneFixture& f = fixture();
    for (auto _ : state) {
        for (const std::string& path : f.pictures) {
            SDL_Surface* surface = IMG_Load(path.c_str());
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
    state.SetLabel(std::to_string(f.pictures.size()) + " pictures");
}

BENCHMARK(BM_SceneBuildPngFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond);

const bool registered = (bench::compareAgainstFloor("BM_SceneBuild", "BM_SceneBuildPngFloor", 0.5), true);

}  // namespace
