// A window whose pixels tests read back exactly: SDL's software renderer drawing into a
// surface, and our Renderer over it. With `ownRaster` the Renderer draws the triangles
// itself on the CPU, as headless frames are drawn; without, it sends them to SDL.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/base/SdlHandle.h"
#include "engine/content/Texture.h"
#include "engine/render/Renderer.h"

// A flat, opaque picture of side x side pixels.
inline engine::Texture* solidTexture(uint8_t r, uint8_t g, uint8_t b, int side = 20) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
    return engine::Texture::createWithSurface(surface, "solid");
}

class SoftwareTarget {
public:
    SoftwareTarget(int width, int height, bool ownRaster = false)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          sdl_(SDL_CreateSoftwareRenderer(surface_.get())),
          renderer_(std::make_unique<engine::Renderer>(sdl_.get(), ownRaster ? surface_.get() : nullptr)) {}

    engine::Renderer& renderer() { return *renderer_; }
    SDL_Surface* surface() { return surface_.get(); }

    // What the host does for a frame: the stage drawn, then flushed into the pixels.
    void draw() {
        renderer_->drawStage();
        SDL_RenderFlush(sdl_.get());
    }
    // Draws the stage and reads the pixel at window coordinates (x, y down).
    SDL_Color pixel(int x, int y) {
        draw();
        SDL_Color c;
        Uint32 value = static_cast<Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

private:
    // Destroyed in reverse: the Renderer, then the SDL renderer, then its surface.
    engine::SurfaceHandle surface_;
    engine::RendererHandle sdl_;
    std::unique_ptr<engine::Renderer> renderer_;
};
