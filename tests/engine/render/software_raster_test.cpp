// The CPU drawing of headless frames: which pixels a triangle owns (pixel centres,
// shared edges drawn once), the nearest texel, the vertex colour, the two blend modes,
// and triangles far outside the target.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/SoftwareRaster.h"

using namespace engine;

namespace {

// Surfaces come from SDL's own allocator, so unique_ptr must release them through SDL_FreeSurface
// and not through delete.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// RGBA32 fixes the byte order in memory as red, green, blue, alpha on either endianness, which
// at() relies on. The null rectangle fills the whole surface, and the fill stores the alpha as
// given without blending.
Surface filled(int width, int height, SDL_Color colour) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
    return surface;
}

// Rows are found by pitch and not by width * 4, because SDL may pad them. Nothing checks the
// range, so x and y must lie inside the surface.
SDL_Color at(SDL_Surface* surface, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A quad as the renderer sends it: two triangles over four corners (order a b c, a c d).
struct Quad {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
    // Takes exactly four corners: uv has four rows, and the indices reach vertex 3. The first
    // corner gets texture corner (0, 0) and the others follow round the quad.
    Quad(std::initializer_list<Vec2> corners, SDL_Color colour) {
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        int i = 0;
        for (Vec2 corner : corners) {
            vertices.push_back({corner.x, corner.y, uv[i][0], uv[i][1], colour.r, colour.g, colour.b, colour.a});
            ++i;
        }
    }
    // A null texture leaves the vertex colour alone to be drawn. One scale serves both axes and
    // multiplies the corner positions into target pixels.
    void draw(SDL_Surface* target, SDL_Surface* texture = nullptr, BlendMode blend = BlendMode::Alpha,
              float scale = 1) const {
        rasterizeTriangles(target, texture, vertices.data(), indices.data(), int(indices.size()), scale, scale, blend);
    }
};

// With the corners in this order u grows with x and v grows with y, so a texture lands upright in
// target coordinates.
Quad box(float x0, float y0, float x1, float y1, SDL_Color colour) {
    return Quad({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour);
}

}  // namespace

TEST(SoftwareRaster, AQuadCoversThePixelsWhoseCentresItHoldsAndBlendsEachOnce) {
    struct Case {
        const char* what;
        Quad quad;
        // Both limits are equal where the count is exact. The square 10..20 holds centres 10.5 to
        // 19.5, so 10 x 10 = 100. From 10.4 to 30.4 there are 20 centres across, and from 10.6 to
        // 20.6 there are 10 down, 11.5 to 20.5. The turned quad has sides 20 and 10, an area of
        // 200, and its slanted edges may gain or lose a few pixels.
        int fewest, most;  // pixels covered
    } cases[] = {
        {"square, its diagonal through pixel centres", box(10, 10, 20, 20, {255, 255, 255, 128}), 100, 100},
        {"level, on pixel edges", box(10, 10, 30, 20, {255, 255, 255, 128}), 200, 200},
        {"level, off pixel edges", box(10.4f, 10.6f, 30.4f, 20.6f, {255, 255, 255, 128}), 200, 200},
        {"turned 30 degrees", Quad({{40, 5}, {57.32f, 15}, {52.32f, 23.66f}, {35, 13.66f}}, {255, 255, 255, 128}), 192,
         208},
    };
    for (const Case& c : cases) {
        Surface target = filled(64, 40, {0, 0, 0, 255});
        c.quad.draw(target.get());
        int covered = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 64; ++x) {
                const SDL_Color p = at(target.get(), x, y);
                // Blended once: 128 over black; twice (a seam) would read 192.
                ASSERT_TRUE(p.r == 0 || p.r == 128) << c.what << " at " << x << "," << y << ": " << int(p.r);
                covered += p.r == 128;
            }
        }
        EXPECT_GE(covered, c.fewest) << c.what;
        EXPECT_LE(covered, c.most) << c.what;
    }
    // A matching count could still hide a shifted quad, so this opaque one pins the borders. Pixel
    // 29 has its centre at 29.5, inside the right edge at 30, while pixel 30 has its centre at
    // 30.5, outside. The same holds for row 20 under the bottom edge.
    Surface target = filled(64, 40, {0, 0, 0, 255});
    box(10, 10, 30, 20, {255, 255, 255, 255}).draw(target.get());
    EXPECT_EQ(at(target.get(), 10, 10).r, 255);
    EXPECT_EQ(at(target.get(), 29, 19).r, 255);
    EXPECT_EQ(at(target.get(), 9, 10).r, 0);
    EXPECT_EQ(at(target.get(), 30, 19).r, 0);
    EXPECT_EQ(at(target.get(), 29, 20).r, 0);
}

TEST(SoftwareRaster, NearestTexelTimesTheVertexColour) {
    // Two texels, red then blue, stretched over 20 pixels, drawn at twice the size.
    Surface texture = filled(2, 1, {255, 0, 0, 255});
    // Texel 1 starts at byte 4. Clearing its red and setting byte 6 makes it blue, and its alpha
    // at byte 7 stays 255.
    static_cast<uint8_t*>(texture->pixels)[4] = 0;
    static_cast<uint8_t*>(texture->pixels)[6] = 255;
    Surface target = filled(48, 8, {0, 0, 0, 255});
    // Scale 2 turns the box 2..22 by 0..4 into pixels 4..44 by 0..8, so the texels meet at x = 24.
    // Pixel 23 samples u = 19.5 / 40, just under a half and red; pixel 24 samples 20.5 / 40 and is
    // blue.
    box(2, 0, 22, 4, {255, 255, 255, 255}).draw(target.get(), texture.get(), BlendMode::Alpha, 2);
    EXPECT_EQ(at(target.get(), 4, 3).r, 255);
    EXPECT_EQ(at(target.get(), 23, 3).r, 255);
    EXPECT_EQ(at(target.get(), 24, 3).b, 255);
    EXPECT_EQ(at(target.get(), 43, 7).b, 255);
    EXPECT_EQ(at(target.get(), 44, 3).b, 0);

    Surface tinted = filled(4, 4, {0, 0, 0, 255});
    Surface white = filled(1, 1, {255, 255, 255, 255});
    // A single white texel leaves the product equal to the vertex colour, so every channel can be
    // checked exactly.
    box(0, 0, 4, 4, {255, 128, 0, 255}).draw(tinted.get(), white.get());
    const SDL_Color p = at(tinted.get(), 1, 1);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 128);
    EXPECT_EQ(p.b, 0);
}

TEST(SoftwareRaster, BlendAndAddAsSdlDoes) {
    // Alpha weighs the source by its alpha and the target by the rest: half red over blue gives
    // 255 * 128 / 255 = 128 red and 255 * 127 / 255 = 127 blue. Additive adds the weighted source,
    // stops at 255 (200 + 100 reads 255) and leaves the target's alpha as it was.
    struct Case {
        const char* what;
        BlendMode blend;
        SDL_Color source, under, expected;
    } cases[] = {
        {"blend, opaque", BlendMode::Alpha, {10, 20, 30, 255}, {200, 200, 200, 100}, {10, 20, 30, 255}},
        {"blend, half", BlendMode::Alpha, {255, 0, 0, 128}, {0, 0, 255, 0}, {128, 0, 127, 128}},
        {"blend, clear", BlendMode::Alpha, {255, 255, 255, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"add", BlendMode::Additive, {100, 100, 200, 255}, {100, 200, 100, 50}, {200, 255, 255, 50}},
        {"add, half", BlendMode::Additive, {100, 100, 100, 128}, {10, 10, 10, 255}, {60, 60, 60, 255}},
    };
    for (const Case& c : cases) {
        Surface target = filled(4, 4, c.under);
        box(0, 0, 4, 4, c.source).draw(target.get(), nullptr, c.blend);
        const SDL_Color p = at(target.get(), 2, 2);
        EXPECT_EQ(p.r, c.expected.r) << c.what;
        EXPECT_EQ(p.g, c.expected.g) << c.what;
        EXPECT_EQ(p.b, c.expected.b) << c.what;
        EXPECT_EQ(p.a, c.expected.a) << c.what;
    }
}

TEST(SoftwareRaster, TrianglesOutsideTheTargetOrDegenerateDrawNothing) {
    // Products of two huge coordinates overflow a float to infinity, and comparisons with NaN are
    // false, so bounds and edge tests must cope with both. Each triangle of the NaN quad has at
    // least one NaN coordinate.
    const float huge = 1e30f, nan = std::nanf("");
    const Quad quads[] = {
        box(-50, -50, -10, -10, {255, 255, 255, 255}),
        box(100, 0, 140, 30, {255, 255, 255, 255}),
        box(5, 5, 5, 20, {255, 255, 255, 255}),  // no width
        Quad({{-huge, -huge}, {huge, -huge}, {huge, -huge}, {-huge, -huge}}, {255, 255, 255, 255}),
        Quad({{nan, 0}, {10, nan}, {nan, nan}, {0, 10}}, {255, 255, 255, 255}),
    };
    // All quads share one black target, since a stray opaque white pixel from any of them would
    // show in the scan below.
    Surface target = filled(32, 32, {0, 0, 0, 255});
    for (const Quad& quad : quads) quad.draw(target.get());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(at(target.get(), x, y).r, 0) << x << "," << y;

    // A quad far larger than the target still covers exactly the whole target.
    box(-1e6f, -1e6f, 1e6f, 1e6f, {255, 255, 255, 255}).draw(target.get());
    // Both sampled pixels have their centres on x = y, the diagonal the two triangles share, where
    // lost precision would most easily leave a hole.
    EXPECT_EQ(at(target.get(), 0, 0).r, 255);
    EXPECT_EQ(at(target.get(), 31, 31).r, 255);
}
