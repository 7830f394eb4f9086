// Scene build to its first frame: loading the largest scene file of the game with all
// its pictures (parse, node tree, pictures' headers) and drawing it once (every picture
// it shows decoded and uploaded, the frame read back so the GPU's work is inside the
// timing), against a floor measured in the same run doing the same work the plainest
// way: the same load-ready files read whole, LZ4 straight into a plain buffer, each
// made a texture of the same renderer with one upload, then the same frame drawn from
// its batches prepared once (as level_frame_bench's floor) and read back the same way.
// The floor's pictures are exactly those the game's first frame drew. Reported beside:
// the pictures' decoding and upload alone, no frame drawn.
// Both start cold every iteration (scene-file and texture caches emptied), so decoding
// later than the build cannot hide: the figure ends at the first frame. Drawn as the
// headless host draws (SDL's offscreen video driver, OpenGL through EGL).
// Target: ratio <= 1.5 (the build's own work, its node tree and labels, in the half).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <map>

#include "app/DataFolders.h"
#include "engine/base/FileRead.h"
#include "engine/base/Ref.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PictureFile.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawList.h"
#include "support/BenchMain.h"
#include "support/OffscreenDisplay.h"
#include "support/RecordedFrame.h"

namespace {

// A load-ready picture as the floor reads it: the file, the pixels' size, where the LZ4 block starts.
struct FloorPicture {
    std::string path;
    int width = 0, height = 0;
    size_t header = 0;
};

struct SceneFixture {
    std::string file;                  // the largest scene file, as the game names it
    std::vector<FloorPicture> pictures;  // the load-ready files its first frame uploads
    bench::RecordedFrame frame;        // the first frame as our renderer sent it
    std::vector<int> batchPicture;     // each batch's picture (-1: flat colour or a label)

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
        // The game's first frame once: the pictures it put on the GPU are the floor's.
        engine::Node* root = engine::SceneFile::createNode(file);
        renderer->drawTree(root);
        frame = bench::recordLastFrame(*renderer);
        std::map<const engine::Texture*, int> index;
        for (const bench::RecordedBatch& batch : frame.batches) batchPicture.push_back(pictureIndex(batch.texture, index));
        engine::TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::instance().drain();
    }

    // The floor's picture for a texture of the frame (its load-ready file), once each.
    int pictureIndex(const engine::Texture* texture, std::map<const engine::Texture*, int>& index) {
        if (!texture) return -1;
        if (auto found = index.find(texture); found != index.end()) return found->second;
        engine::PictureSource source;
        const char* why = nullptr;
        int picture = -1;
        if (engine::openPicture(texture->key(), source, why) && source.loadReady) {
            std::string head;
            engine::readRegularFileHead(source.path, engine::kLoadReadyHeaderBytes, head);
            // A first-version file's block starts 4 bytes earlier; the build writes the second.
            const size_t header = head.size() > 7 && head[7] == '\n' ? 16 : engine::kLoadReadyHeaderBytes;
            picture = int(pictures.size());
            pictures.push_back({source.path, int(source.width), int(source.height), header});
        }
        index[texture] = picture;
        return picture;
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
    state.SetLabel(f.file + ", to the first frame");
}

// Reads, decodes and uploads the floor's pictures into `textures`.
void decodeAndUpload(SceneFixture& f, std::string& bytes, std::vector<SDL_Texture*>& textures) {
    textures.clear();
    for (const FloorPicture& picture : f.pictures) {
        engine::readRegularFile(picture.path, engine::FileLookup::kLargestDataFile, bytes);
        const int size = picture.width * picture.height * 4;
        auto* pixels = static_cast<char*>(std::malloc(size_t(size)));
        LZ4_decompress_safe(bytes.data() + picture.header, pixels, int(bytes.size() - picture.header), size);
        SDL_Texture* texture = SDL_CreateTexture(f.display.sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 picture.width, picture.height);
        SDL_UpdateTexture(texture, nullptr, pixels, picture.width * 4);
        std::free(pixels);
        textures.push_back(texture);
    }
}

// The floors' pass: every picture read, decoded and uploaded, then `draw` given the
// textures, the GPU waited for, and the textures let go.
template <typename Draw>
void decodeUploadPasses(benchmark::State& state, SceneFixture& f, Draw draw) {
    std::string bytes;
    std::vector<SDL_Texture*> textures;
    for (auto _ : state) {
        f.display.clear();
        decodeAndUpload(f, bytes, textures);
        draw(textures);
        f.display.sync();
        for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    }
}

void BM_SceneBuildDecodeUploadDrawFloor(benchmark::State& state) {
    SceneFixture& f = fixture();
    decodeUploadPasses(state, f, [&f](const std::vector<SDL_Texture*>& textures) {
        for (size_t i = 0; i < f.frame.batches.size(); ++i) {
            const int picture = f.batchPicture[i];
            bench::drawBatch(f.display.sdl, f.frame, f.frame.batches[i],
                             picture >= 0 ? textures[size_t(picture)] : nullptr);
        }
    });
    state.SetLabel(std::to_string(f.pictures.size()) + " load-ready pictures read, decoded, uploaded; " +
                   std::to_string(f.frame.batches.size()) + " batches drawn");
}

void BM_SceneBuildDecodeUploadOnly(benchmark::State& state) {
    SceneFixture& f = fixture();
    decodeUploadPasses(state, f, [](const std::vector<SDL_Texture*>&) {});
    state.SetLabel(std::to_string(f.pictures.size()) + " load-ready pictures read, decoded, uploaded; no frame drawn");
}

BENCHMARK(BM_SceneBuildDecodeUploadDrawFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneBuildDecodeUploadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond);

const bool registered =
    (bench::compareAgainstFloor("BM_SceneBuild", "BM_SceneBuildDecodeUploadDrawFloor", 1.5),
     bench::compareAgainstFloor("BM_SceneBuild", "BM_SceneBuildDecodeUploadOnly", 0), true);

}  // namespace
