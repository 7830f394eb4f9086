// Scene build: loading the largest scene file of the game with all its pictures
// (parse, node tree, texture decode), against a floor measured in the same run:
// decoding the same PNG files with SDL2_image alone. Both start cold every
// iteration (scene-file and texture caches emptied). Target: ratio <= 1.5.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>

#include "app/DataFolders.h"
#include "engine/base/Ref.h"
#include "engine/content/FileLookup.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Texture.h"
#include "engine/scene/Sprite.h"
#include "support/BenchMain.h"

namespace {

struct SceneFixture {
    std::string file;             // the largest scene file, as the game names it
    std::vector<std::string> pictures;  // full paths of the pictures it shows

    SceneFixture() {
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
        benchmark::DoNotOptimize(root);
        engine::AutoreleasePool::instance().drain();
    }
    state.SetLabel(f.file + ", " + std::to_string(f.pictures.size()) + " pictures");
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

const bool registered = (bench::compareAgainstFloor("BM_SceneBuild", "BM_SceneBuildPngFloor", 1.5), true);

}  // namespace
