// Draws the renderer's textured, tinted triangles into RGBA32 pixels on the CPU, the
// way the GPU path draws them: pixel centres sampled, the top-left fill rule (two
// triangles sharing an edge never blend a pixel twice), the nearest texel, the vertex
// colour multiplied in, SDL's blend and add modes. Headless frames (a shot, a
// capture) are drawn with it, so a headless run never loads a GL driver.
#pragma once

#include "engine/scene/DrawList.h"

struct SDL_Surface;

namespace engine {

// Draws the triangles `indices` (three a triangle) of `vertices` into `target`.
// `texture` nullptr draws flat colour. Both surfaces are RGBA32 with straight alpha;
// vertex positions times (scaleX, scaleY) are target pixels.
void rasterizeTriangles(SDL_Surface* target, SDL_Surface* texture, const DrawVertex* vertices, const int* indices,
                        int indexCount, float scaleX, float scaleY, BlendMode blend);

}  // namespace engine
