#include "engine/render/SoftwareRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Positions are snapped to 1/256 pixel and the edge tests are exact integers, so
// the two triangles of a quad agree on every pixel of their shared edge.
constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixel = int64_t(1) << kSubpixelBits;
// Far beyond any target; keeps the products of the edge tests inside 64 bits.
constexpr float kLargestPixel = float(1 << 20);

struct Point {
    int64_t x, y;
};

int64_t toFixed(float pixels) {
    if (!(pixels == pixels)) return 0;  // NaN
    return std::llround(std::clamp(pixels, -kLargestPixel, kLargestPixel) * float(kSubpixel));
}

// Positive when `p` lies to the inside of the edge a→b of a triangle wound so that
// its area (edge(a, b, c)) is positive.
int64_t edge(const Point& a, const Point& b, int64_t px, int64_t py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// A pixel exactly on an edge belongs to the triangle when the edge is a top edge
// (level, interior below) or a left one (rising, y down); otherwise to its neighbour.
int64_t edgeBias(const Point& a, const Point& b) {
    const int64_t dx = b.x - a.x, dy = b.y - a.y;
    return (dy == 0 && dx > 0) || dy < 0 ? 0 : -1;
}

uint8_t multiply(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

struct Colour {
    unsigned r, g, b, a;
};

void blendPixel(uint8_t* out, Colour s, BlendMode blend) {
    if (blend == BlendMode::Additive) {
        // SDL's add: source times its alpha added to the destination; alpha kept.
        out[0] = uint8_t(std::min(255u, unsigned(out[0]) + multiply(s.r, s.a)));
        out[1] = uint8_t(std::min(255u, unsigned(out[1]) + multiply(s.g, s.a)));
        out[2] = uint8_t(std::min(255u, unsigned(out[2]) + multiply(s.b, s.a)));
        return;
    }
    if (s.a == 255) {
        out[0] = uint8_t(s.r), out[1] = uint8_t(s.g), out[2] = uint8_t(s.b), out[3] = 255;
        return;
    }
    const unsigned keep = 255 - s.a;
    out[0] = uint8_t((s.r * s.a + out[0] * keep + 127) / 255);
    out[1] = uint8_t((s.g * s.a + out[1] * keep + 127) / 255);
    out[2] = uint8_t((s.b * s.a + out[2] * keep + 127) / 255);
    out[3] = uint8_t(s.a + multiply(out[3], keep));
}

struct Picture {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;

    // The texel holding the point (x, y) in texels, the edge texel beyond the picture
    // (clamp to edge).
    const uint8_t* texel(double x, double y) const {
        return pixels + std::clamp(wholePart(y), 0, height - 1) * pitch + std::clamp(wholePart(x), 0, width - 1) * 4;
    }
    // floor(), cheaply, for the range a texel index can take.
    static int wholePart(double value) {
        const double bounded = std::clamp(value, -1e9, 1e9);
        const int whole = int(bounded);
        return whole - (bounded < double(whole));
    }
};

// Texture coordinates and colours as planes over the target, a + dx·x + dy·y:
// along a row of a level quad its v does not move at all, so a thin line of
// texels is sampled whole, as the GPU samples it.
struct Plane {
    double atStart, perX, perY;
};
enum { U, V, R, G, B, A, kPlanes };

// What a triangle's pixels are worked out from: the pixels whose centres its box holds
// (within the target), its edges as exact values at the box's first pixel and their
// steps, and its planes at that pixel.
struct Triangle {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    // Edge k is the one facing corner k; its value over the area is corner k's weight.
    int64_t rowValue[3], stepX[3], stepY[3], bias[3];
    Plane planes[kPlanes];
    bool oneColour = false;  // the three corners share a colour: `flat`
    bool plain = false;      // ... and it is opaque white: the texels as they are
    Colour flat{};
};

// The box of the pixels whose centres the triangle's box holds, within the target
// (empty when x0 > x1 or y0 > y1).
void findBox(const Point p[3], int targetWide, int targetHigh, Triangle& t) {
    auto firstPixel = [](int64_t fixed) { return int((fixed - kSubpixel / 2 + kSubpixel - 1) >> kSubpixelBits); };
    auto lastPixel = [](int64_t fixed) { return int((fixed - kSubpixel / 2) >> kSubpixelBits); };
    t.x0 = std::max(0, firstPixel(std::min({p[0].x, p[1].x, p[2].x})));
    t.x1 = std::min(targetWide - 1, lastPixel(std::max({p[0].x, p[1].x, p[2].x})));
    t.y0 = std::max(0, firstPixel(std::min({p[0].y, p[1].y, p[2].y})));
    t.y1 = std::min(targetHigh - 1, lastPixel(std::max({p[0].y, p[1].y, p[2].y})));
}

void setUpEdges(const Point p[3], Triangle& t) {
    const Point* from[3] = {&p[1], &p[2], &p[0]};
    const Point* to[3] = {&p[2], &p[0], &p[1]};
    const int64_t startX = int64_t(t.x0) * kSubpixel + kSubpixel / 2, startY = int64_t(t.y0) * kSubpixel + kSubpixel / 2;
    for (int k = 0; k < 3; ++k) {
        t.rowValue[k] = edge(*from[k], *to[k], startX, startY);
        t.stepX[k] = -(to[k]->y - from[k]->y) * kSubpixel;
        t.stepY[k] = (to[k]->x - from[k]->x) * kSubpixel;
        t.bias[k] = edgeBias(*from[k], *to[k]);
    }
}

void setUpPlanes(const Point p[3], const DrawVertex* corner[3], const Picture* picture, Triangle& t) {
    const double ax = double(p[0].x) / kSubpixel, ay = double(p[0].y) / kSubpixel;
    const double bx = double(p[1].x) / kSubpixel - ax, by = double(p[1].y) / kSubpixel - ay;
    const double cx = double(p[2].x) / kSubpixel - ax, cy = double(p[2].y) / kSubpixel - ay;
    const double twiceArea = bx * cy - cx * by;
    auto plane = [&](float a, float b, float c) {
        const double alongB = double(b) - a, alongC = double(c) - a;
        Plane out{a, (alongB * cy - alongC * by) / twiceArea, (alongC * bx - alongB * cx) / twiceArea};
        out.atStart = a + out.perX * (t.x0 + 0.5 - ax) + out.perY * (t.y0 + 0.5 - ay);
        return out;
    };
    // Texture coordinates in texels.
    const float wide = picture ? float(picture->width) : 1.0f, high = picture ? float(picture->height) : 1.0f;
    t.planes[U] = plane(corner[0]->u * wide, corner[1]->u * wide, corner[2]->u * wide);
    t.planes[V] = plane(corner[0]->v * high, corner[1]->v * high, corner[2]->v * high);
    t.planes[R] = plane(corner[0]->r, corner[1]->r, corner[2]->r);
    t.planes[G] = plane(corner[0]->g, corner[1]->g, corner[2]->g);
    t.planes[B] = plane(corner[0]->b, corner[1]->b, corner[2]->b);
    t.planes[A] = plane(corner[0]->a, corner[1]->a, corner[2]->a);
    t.oneColour = std::equal(&corner[0]->r, &corner[0]->r + 4, &corner[1]->r) &&
                  std::equal(&corner[0]->r, &corner[0]->r + 4, &corner[2]->r);
    t.flat = Colour{corner[0]->r, corner[0]->g, corner[0]->b, corner[0]->a};
    t.plain = t.oneColour && t.flat.r == 255 && t.flat.g == 255 && t.flat.b == 255 && t.flat.a == 255;
}

// The triangle in target pixels, wound so that its area is positive; false when it
// covers no pixel centre of the target.
bool setUpTriangle(const SDL_Surface* target, const Picture* picture, const DrawVertex* corner[3], float scaleX,
                   float scaleY, Triangle& t) {
    Point p[3];
    for (int i = 0; i < 3; ++i) p[i] = {toFixed(corner[i]->x * scaleX), toFixed(corner[i]->y * scaleY)};
    const int64_t area = edge(p[0], p[1], p[2].x, p[2].y);
    if (area == 0) return false;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(corner[1], corner[2]);
    }
    findBox(p, target->w, target->h, t);
    if (t.x0 > t.x1 || t.y0 > t.y1) return false;
    setUpEdges(p, t);
    setUpPlanes(p, corner, picture, t);
    return true;
}

// The run [first, last] of a row's pixels inside all three edges, from the exact edge
// values at the row's first pixel (empty when first > last).
void insideRun(const Triangle& t, const int64_t rowValue[3], int64_t& first, int64_t& last) {
    first = t.x0, last = t.x1;
    for (int k = 0; k < 3 && first <= last; ++k) {
        const int64_t value = rowValue[k] + t.bias[k];
        if (t.stepX[k] > 0) {
            if (value < 0) first = std::max(first, t.x0 + (-value + t.stepX[k] - 1) / t.stepX[k]);
        } else if (value < 0) {
            last = -1;
        } else if (t.stepX[k] < 0) {
            last = std::min(last, t.x0 + value / -t.stepX[k]);
        }
    }
}

// The span loop, row by row, every pixel's values straight from the planes (no running
// sums to drift). What each pixel reads is copied into locals first: the pixel writes
// (bytes, which may alias anything) would otherwise make it reload them from `t`.
void fillTriangle(SDL_Surface* target, const Picture* picture, const Triangle& t, BlendMode blend) {
    auto channel = [](double value) { return unsigned(std::clamp(std::lround(value), 0L, 255L)); };
    double perX[kPlanes];
    for (int k = 0; k < kPlanes; ++k) perX[k] = t.planes[k].perX;
    const bool oneColour = t.oneColour, plain = t.plain;
    const Colour flat = t.flat;
    const int x0 = t.x0;
    int64_t rowValue[3] = {t.rowValue[0], t.rowValue[1], t.rowValue[2]};
    for (int y = t.y0; y <= t.y1; ++y, rowValue[0] += t.stepY[0], rowValue[1] += t.stepY[1], rowValue[2] += t.stepY[2]) {
        int64_t first = 0, last = -1;
        insideRun(t, rowValue, first, last);
        if (first > last) continue;
        double rowStart[kPlanes];
        for (int k = 0; k < kPlanes; ++k) rowStart[k] = t.planes[k].atStart + t.planes[k].perY * (y - t.y0);
        auto at = [&](int k, int64_t x) { return rowStart[k] + perX[k] * double(x - x0); };
        uint8_t* out = static_cast<uint8_t*>(target->pixels) + y * target->pitch + first * 4;
        for (int64_t x = first; x <= last; ++x, out += 4) {
            Colour c = oneColour ? flat
                                 : Colour{channel(at(R, x)), channel(at(G, x)), channel(at(B, x)), channel(at(A, x))};
            if (picture) {
                const uint8_t* texel = picture->texel(at(U, x), at(V, x));
                c = plain ? Colour{texel[0], texel[1], texel[2], texel[3]}
                            : Colour{multiply(texel[0], c.r), multiply(texel[1], c.g), multiply(texel[2], c.b),
                                     multiply(texel[3], c.a)};
            }
            if (c.a != 0) blendPixel(out, c, blend);
        }
    }
}

void drawTriangle(SDL_Surface* target, const Picture* picture, const DrawVertex* corner[3], float scaleX,
                  float scaleY, BlendMode blend) {
    Triangle triangle;
    if (setUpTriangle(target, picture, corner, scaleX, scaleY, triangle)) fillTriangle(target, picture, triangle, blend);
}

}  // namespace

void rasterizeTriangles(SDL_Surface* target, SDL_Surface* texture, const DrawVertex* vertices, const int* indices,
                        int indexCount, float scaleX, float scaleY, BlendMode blend) {
    if (!target || target->format->format != SDL_PIXELFORMAT_RGBA32) return;
    Picture picture;
    if (texture) {
        if (texture->format->format != SDL_PIXELFORMAT_RGBA32 || texture->w <= 0 || texture->h <= 0) return;
        picture = {static_cast<const uint8_t*>(texture->pixels), texture->w, texture->h, texture->pitch};
    }
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const DrawVertex* corner[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
        drawTriangle(target, texture ? &picture : nullptr, corner, scaleX, scaleY, blend);
    }
}

}  // namespace engine
