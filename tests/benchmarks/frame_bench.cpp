// Frame cost: a scene of 1,000 rotated, blended sprites from five textures drawn by
// our renderer (tree walk, sort by global order, batching, SDL_RenderGeometryRaw),
// against a floor measured in the same run on the same renderer: plain SDL drawing
// the same quads, prepared once, in one SDL_RenderGeometry call per texture.
// Both end by reading one pixel back, so the GPU's work is inside the timing.
// Drawn through SDL's offscreen video driver with the OpenGL renderer (EGL), as the
// headless host draws; the label says which renderer ran.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "support/BenchMain.h"
#include "support/OffscreenDisplay.h"

namespace {

constexpr int kSprites = 1000, kTextures = 5, kSide = 96;

struct Fixture {
    bench::OffscreenDisplay display;
    SDL_Renderer* sdl = display.sdl;
    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Scene> scene;
    std::vector<engine::RefPtr<engine::Texture>> textures;
    std::vector<std::vector<SDL_Vertex>> floorVertices;  // per texture, 6 per quad
    const std::string driver = display.driver;

    Fixture() {
        renderer = std::make_unique<engine::Renderer>(sdl);

        engine::Random::seed(1);
        scene = engine::Scene::create();
        floorVertices.resize(kTextures);
        for (int t = 0; t < kTextures; ++t) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, Uint8(50 * t), 200, Uint8(255 - 40 * t), 200));
            textures.emplace_back(engine::Texture::createWithSurface(surface, "bench" + std::to_string(t)));
            engine::Node* layer = engine::Node::create();
            scene->addChild(layer);
            for (int i = 0; i < kSprites / kTextures; ++i) {
                engine::Sprite* sprite = engine::Sprite::createWithTexture(textures.back().get());
                sprite->setPosition(float(engine::Random::between(0, 960)), float(engine::Random::between(0, 640)));
                sprite->setRotation(float(engine::Random::between(0, 359)));
                sprite->setOpacity(200);
                layer->addChild(sprite);
                addFloorQuad(t, sprite);
            }
        }
        engine::AutoreleasePool::instance().drain();
    }

    // The same quad the sprite draws, in window pixels, for the floor.
    void addFloorQuad(int texture, engine::Sprite* sprite) {
        const engine::Affine flip{1, 0, 0, -1, 0, 640};
        engine::Affine world = flip * sprite->nodeToParentTransform();
        engine::Vec2 corners[4] = {world.apply({0, 0}), world.apply({kSide, 0}), world.apply({kSide, kSide}),
                                   world.apply({0, kSide})};
        SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i : {0, 1, 2, 0, 2, 3}) {
            floorVertices[size_t(texture)].push_back(
                {{corners[i].x, corners[i].y}, {255, 255, 255, 200}, uv[i]});
        }
    }

    void sync() { display.sync(); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_FrameOurRenderer(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(f.sdl, 0, 0, 0, 255);
        SDL_RenderClear(f.sdl);
        f.renderer->drawTree(f.scene.get());
        f.sync();
    }
    state.SetLabel(f.driver + ", batches " + std::to_string(f.renderer->lastBatchCount()));
}

void BM_FrameRawSdlFloor(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(f.sdl, 0, 0, 0, 255);
        SDL_RenderClear(f.sdl);
        for (int t = 0; t < kTextures; ++t) {
            SDL_Texture* texture = f.textures[size_t(t)]->gpuTexture(f.sdl);
            const auto& vertices = f.floorVertices[size_t(t)];
            SDL_RenderGeometry(f.sdl, texture, vertices.data(), int(vertices.size()), nullptr, 0);
        }
        f.sync();
    }
    state.SetLabel(f.driver);
}

BENCHMARK(BM_FrameRawSdlFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameOurRenderer)->Unit(benchmark::kMillisecond)->MinTime(1.0);

const bool registered = (bench::compareAgainstFloor("BM_FrameOurRenderer", "BM_FrameRawSdlFloor", 1.3), true);

}  // namespace
