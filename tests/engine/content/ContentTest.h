// Fixture for the scene-file tests: a temporary data folder as the resource root
// (each test writes its own tiny files into it), a forgotten scene-file cache, and a
// trace recorder to read back `missing`, `anim` and log lines.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/SceneFile.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileLookup& lookup = engine::FileLookup::instance();
        savedRoot_ = lookup.resourceRoot();
        savedFolders_ = lookup.searchFolders();
        lookup.setResourceRoot(data_.path());
        lookup.clearSearchFolders();
        engine::SceneFile::clearCache();
        ASSERT_TRUE(engine::Trace::open(data_.file("trace.jsonl")));
    }
    void TearDown() override {
        engine::Trace::close();
        engine::SceneFile::clearCache();
        EngineTest::TearDown();
        engine::FileLookup& lookup = engine::FileLookup::instance();
        lookup.setResourceRoot(savedRoot_);
        lookup.clearSearchFolders();
        for (const std::string& folder : savedFolders_) lookup.addSearchFolder(folder);
    }

    void write(const std::string& name, const std::string& text) { data_.write(name, text); }

    // A flat-colour PNG of the given size in the data folder.
    void writePicture(const std::string& name, int width, int height) {
        data_.write(name, "");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 90, 160, 220, 255));
        IMG_SavePNG(surface, data_.file(name).c_str());
        SDL_FreeSurface(surface);
    }

    // A scene file with `root` as its root node and `timeline` (JSON text) as its timeline.
    void writeScene(const std::string& name, const std::string& root, const std::string& timeline = "") {
        std::string text = R"({"format": "lagoonette-scene", "version": 1, "size": [960, 640], "root": )" + root;
        if (!timeline.empty()) text += R"(, "timeline": )" + timeline;
        write(name, text + "}");
    }

    // Trace lines so far (every line is flushed as it is written) that contain every one of `needles`.
    std::vector<std::string> traceLines(const std::vector<std::string>& needles) {
        return data_.linesWithAll("trace.jsonl", needles);
    }

    TempDir data_;

private:
    std::string savedRoot_;
    std::vector<std::string> savedFolders_;
};
