// What the drawing benchmarks draw on: as the headless host draws, SDL's offscreen
// video driver with the OpenGL renderer (Mesa through EGL), the software renderer
// only when there is no GL. 960 x 640; `driver` names the renderer that ran.
#pragma once

#include <SDL.h>

#include <string>

namespace bench {

struct OffscreenDisplay {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::string driver;

    OffscreenDisplay() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, 960, 640, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RendererInfo info{};
        if (sdl && SDL_GetRendererInfo(sdl, &info) == 0) driver = info.name;
    }
    void clear() {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
    }
    // Reads one pixel back, so the GPU's work is inside the timing.
    void sync() {
        Uint32 pixel;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
};

}  // namespace bench
