// Helpers for the node tests: a flat-colour texture of a given size, the draw list
// a subtree produces (in design space, y up: no window flip), and the trace lines a
// piece of work writes.
#pragma once

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawList.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

inline engine::Texture* flatTexture(int width, int height, uint8_t r = 200, uint8_t g = 80, uint8_t b = 40) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
    return engine::Texture::createWithSurface(surface, "flat");
}

inline engine::DrawList collectTree(engine::Node* root) {
    engine::DrawList list;
    engine::Renderer::collect(root, engine::Affine{}, 255, list);
    return list;
}

// Records the trace while alive; `text()` closes it and returns what was written.
class TraceRecorder {
public:
    TraceRecorder() { engine::Trace::open(dir_.file("trace.jsonl")); }
    ~TraceRecorder() { engine::Trace::close(); }
    std::string text() {
        engine::Trace::close();
        return dir_.read("trace.jsonl");
    }
    // How many lines contain `needle`.
    int count(const std::string& needle) {
        std::istringstream lines(text());
        int found = 0;
        for (std::string line; std::getline(lines, line);)
            if (line.find(needle) != std::string::npos) ++found;
        return found;
    }

private:
    TempDir dir_;
};
