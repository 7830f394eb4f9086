#include "Pictures.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace promo {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// From the game's palette: sky, dress, grass, sun, and the plum outline.
constexpr std::array<Rgb, 4> kCellColours{{{0x8f, 0xdc, 0xff}, {0xff, 0x78, 0xb4}, {0x86, 0xd9, 0x57}, {0xff, 0xe0, 0x5a}}};
constexpr Rgb kOutline{0x5b, 0x2a, 0x55};
constexpr Rgb kCream{0xff, 0xf6, 0xe3};
constexpr Rgb kWhite{0xff, 0xff, 0xff};
constexpr Rgb kCheek{0xff, 0x9c, 0xb8};
constexpr Rgb kButton{0x5c, 0xc8, 0x4a};

void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

void appendChunk(std::string& png, const char* type, const std::string& data) {
    appendBigEndian(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    appendBigEndian(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

Rgb mix(Rgb a, Rgb b, float t) {
    auto channel = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

// --- a tiny painter: shapes by signed distance (negative inside, in pixels), each laid
// over what is there with its edge smoothed over one pixel.

struct Paint {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied, 0..1
    void over(Rgb colour, float coverage) {
        float c = std::clamp(coverage, 0.0f, 1.0f);
        r = colour.r / 255.0f * c + r * (1 - c);
        g = colour.g / 255.0f * c + g * (1 - c);
        b = colour.b / 255.0f * c + b * (1 - c);
        a = c + a * (1 - c);
    }
    void append(std::string& rgba) const {
        auto byte = [this](float premultiplied) {
            float straight = a > 0 ? premultiplied / a : 0;
            return char(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255));
        };
        rgba += byte(r);
        rgba += byte(g);
        rgba += byte(b);
        rgba += char(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
};

float inside(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A rounded box centred at (cx, cy) with half sides (hx, hy) and corner radius r.
float roundBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}
float disc(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }
// A ring (an arc's stroke) of width w around (cx, cy), only below the centre line + `lift`.
float lowerArc(float x, float y, float cx, float cy, float radius, float w, float lift) {
    float ring = std::abs(std::hypot(x - cx, y - cy) - radius) - w / 2;
    return std::max(ring, (cy + lift) - y);
}
// Lays `shape` (a signed distance) over the paint: a plum outline `line` wide, then
// `fill` inside it.
void outlined(Paint& paint, float shape, float line, Rgb fill) {
    paint.over(kOutline, inside(shape));
    paint.over(fill, inside(shape + line));
}

// The emblems of the four apps, each drawn around the middle of an icon of side s
// centred at (cx, cy), y downwards, with outlines `line` wide.
using EmblemPainter = void (*)(Paint& paint, float x, float y, float cx, float cy, float s, float line);

constexpr Rgb kBrown{0xa8, 0x6c, 0x44};

void paintCupcake(Paint& paint, float x, float y, float cx, float cy, float s, float line) {
    // A striped wrapper narrowing downwards, a cream swirl and a cherry on top.
    const float top = cy + s * 0.06f, bottom = cy + s * 0.3f;
    const float t = std::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
    const float halfWidth = s * (0.22f - 0.06f * t);
    float wrapper = std::max(std::abs(x - cx) - halfWidth, std::max(top - y, y - bottom));
    outlined(paint, wrapper, line, kCellColours[1]);
    for (float stripe : {-0.11f, 0.0f, 0.11f}) {
        float band = std::max(std::abs(x - (cx + s * stripe * (1 - 0.27f * t))) - s * 0.018f, wrapper + line);
        paint.over(mix(kCellColours[1], kWhite, 0.45f), inside(band));
    }
    float swirl = std::min({disc(x, y, cx, cy - s * 0.02f, s * 0.17f), disc(x, y, cx - s * 0.15f, cy + s * 0.05f, s * 0.1f),
                            disc(x, y, cx + s * 0.15f, cy + s * 0.05f, s * 0.1f)});
    outlined(paint, swirl, line, kCream);
    outlined(paint, disc(x, y, cx, cy - s * 0.22f, s * 0.055f), line, {0xe8, 0x3a, 0x5a});
    paint.over(kWhite, inside(disc(x, y, cx - s * 0.018f, cy - s * 0.235f, s * 0.016f)));
}

void paintFlower(Paint& paint, float x, float y, float cx, float cy, float s, float line) {
    // Five cream petals round a sunny middle, and a leafy stem.
    const float fy = cy - s * 0.02f;
    float stem = std::max(std::abs(x - cx) - s * 0.035f, std::max(fy - y, y - (cy + s * 0.32f)));
    outlined(paint, stem, line, kCellColours[2]);
    float leaf = roundBox(x, y, cx + s * 0.1f, cy + s * 0.2f, s * 0.075f, s * 0.042f, s * 0.042f);
    outlined(paint, leaf, line, kCellColours[2]);
    float petals = 1e9f;
    for (int i = 0; i < 5; ++i) {
        float angle = -1.5708f + float(i) * 1.2566f;
        petals = std::min(petals, disc(x, y, cx + std::cos(angle) * s * 0.14f, fy + std::sin(angle) * s * 0.14f, s * 0.1f));
    }
    outlined(paint, petals, line, kCream);
    outlined(paint, disc(x, y, cx, fy, s * 0.085f), line, kCellColours[3]);
}

void paintPuppy(Paint& paint, float x, float y, float cx, float cy, float s, float line) {
    // A tan face with floppy brown ears, a black nose and a smile.
    constexpr Rgb tan{0xf3, 0xcf, 0x9a};
    const float fy = cy + s * 0.04f;
    for (float side : {-1.0f, 1.0f}) {
        float ear = roundBox(x, y, cx + side * s * 0.2f, fy + s * 0.02f, s * 0.07f, s * 0.15f, s * 0.07f);
        outlined(paint, ear, line, kBrown);
    }
    outlined(paint, disc(x, y, cx, fy, s * 0.2f), line, tan);
    for (float side : {-1.0f, 1.0f}) {
        paint.over(kOutline, inside(disc(x, y, cx + side * s * 0.08f, fy - s * 0.04f, s * 0.03f)));
        paint.over(kWhite, inside(disc(x, y, cx + side * s * 0.08f + s * 0.01f, fy - s * 0.05f, s * 0.01f)));
    }
    for (float side : {-1.0f, 1.0f})
        paint.over(kCheek, inside(disc(x, y, cx + side * s * 0.13f, fy + s * 0.07f, s * 0.035f)) * 0.8f);
    paint.over(kOutline, inside(roundBox(x, y, cx, fy + s * 0.04f, s * 0.045f, s * 0.03f, s * 0.03f)));
    paint.over(kOutline, inside(lowerArc(x, y, cx, fy + s * 0.06f, s * 0.07f, line, s * 0.02f)));
}

void paintCastle(Paint& paint, float x, float y, float cx, float cy, float s, float line) {
    // Two towers with pink domes, a wall with its battlements and a door.
    constexpr Rgb stone{0xf1, 0xe4, 0xff};
    for (float side : {-1.0f, 1.0f}) {
        outlined(paint, disc(x, y, cx + side * s * 0.17f, cy - s * 0.12f, s * 0.075f), line, kCellColours[1]);
        outlined(paint, roundBox(x, y, cx + side * s * 0.17f, cy + s * 0.08f, s * 0.07f, s * 0.2f, s * 0.015f), line,
                 stone);
    }
    float wall = roundBox(x, y, cx, cy + s * 0.14f, s * 0.12f, s * 0.14f, s * 0.015f);
    for (float step : {-0.07f, 0.07f})
        wall = std::min(wall, roundBox(x, y, cx + s * step, cy - s * 0.01f, s * 0.035f, s * 0.04f, s * 0.01f));
    outlined(paint, wall, line, stone);
    float door = std::min(roundBox(x, y, cx, cy + s * 0.22f, s * 0.055f, s * 0.06f, s * 0.01f),
                          disc(x, y, cx, cy + s * 0.16f, s * 0.055f));
    outlined(paint, door, line, kBrown);
}

// One app icon of side `size` at (ox, oy) in its colour with its emblem: a rounded
// tile in a soft gradient and a gloss, outlined in plum. Transparent around its
// corners.
void paintAppIcon(Paint& paint, float x, float y, float ox, float oy, float size, Rgb colour, EmblemPainter emblem) {
    const float s = size, cx = ox + s / 2, cy = oy + s / 2, line = std::max(2.0f, s * 0.025f);
    float tile = roundBox(x, y, cx, cy, s / 2 - 2, s / 2 - 2, s * 0.2f);
    paint.over(kOutline, inside(tile));
    float v = (y - oy) / s;
    paint.over(mix(mix(colour, kWhite, 0.45f), colour, std::clamp(v * 1.4f, 0.0f, 1.0f)), inside(tile + line));
    // The gloss over the top third.
    float gloss = roundBox(x, y, cx, oy + s * 0.2f, s * 0.34f, s * 0.09f, s * 0.09f);
    paint.over(kWhite, inside(gloss) * 0.35f);
    emblem(paint, x, y, cx, cy + s * 0.03f, s, line);
}

// The apps of the server's indexes, in cell order: the mermaid bakery, the unicorn
// garden, the puppy spa and the castle cakes.
constexpr std::array<EmblemPainter, 4> kEmblems{paintCupcake, paintFlower, paintPuppy, paintCastle};

// A picture of side x side holding cells x cells app icons, one colour each.
std::string grid(int side, int cells) {
    float cell = float(side) / float(cells);
    std::string rgba;
    rgba.reserve(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int column = std::min(int(float(x) / cell), cells - 1), row = std::min(int(float(y) / cell), cells - 1);
            Paint paint;
            size_t app = size_t(row * cells + column) % kCellColours.size();
            paintAppIcon(paint, x + 0.5f, y + 0.5f, column * cell, row * cell, cell, kCellColours[app], kEmblems[app]);
            paint.append(rgba);
        }
    }
    return rgba;
}

}  // namespace

std::string encodePng(int width, int height, const std::string& rgba) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, uint32_t(width));
    appendBigEndian(header, uint32_t(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);
    std::string rows;
    rows.reserve(size_t(height) * (size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        rows += '\0';  // filter: none
        rows.append(rgba, size_t(y) * width * 4, size_t(width) * 4);
    }
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 9);
    packed.resize(packedSize);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    return png;
}

// Drawn once: the server hands out the same bytes to every request.
std::string exitPicturePng() {
    static const std::string png = encodePng(400, 400, grid(400, 2));
    return png;
}

std::string thumbnailPicturePng() {
    static const std::string png = encodePng(300, 300, grid(300, 2));
    return png;
}

namespace {

std::string drawPanelPicture() {
    constexpr int width = 600, height = 400;
    constexpr float pi = 3.14159265f;
    std::string rgba;
    rgba.reserve(size_t(width) * height * 4);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const float x = px + 0.5f, y = py + 0.5f;
            Paint paint;
            // The card: a plum outline, a sunburst of sky and cream rays behind.
            float card = roundBox(x, y, width / 2.0f, height / 2.0f, width / 2.0f - 3, height / 2.0f - 3, 44);
            paint.over(kOutline, inside(card));
            float angle = std::atan2(y - height * 0.55f, x - width * 0.3f);
            bool ray = int(std::floor((angle + pi) / (pi / 9))) % 2 == 0;
            float fade = std::clamp(std::hypot(x - width * 0.3f, y - height * 0.55f) / 420.0f, 0.0f, 1.0f);
            Rgb burst = ray ? mix(kCellColours[3], kCream, 0.3f + 0.5f * fade) : mix(kCellColours[0], kCream, 0.2f + 0.5f * fade);
            paint.over(burst, inside(card + 6));
            // The app, big, on the left; a green play button on the right.
            paintAppIcon(paint, x, y, 40, 70, 260, kCellColours[1], kEmblems[1]);
            float button = disc(x, y, 450, 200, 92);
            paint.over(kOutline, inside(button));
            paint.over(mix(kButton, kWhite, std::clamp((230 - y) / 260.0f, 0.0f, 0.4f)), inside(button + 6));
            paint.over(kWhite, inside(roundBox(x, y, 450, 150, 52, 18, 18)) * 0.35f);
            // The play sign: a triangle from x 412 to its tip at 500, 100 high.
            float toward = std::max(412 - x, (88 * std::abs(y - 200) + 50 * (x - 500)) / 101.2f);
            paint.over(kOutline, inside(toward - 5));
            paint.over(kWhite, inside(toward));
            // Two sparkles.
            for (auto [sx, sy, r] : {std::array<float, 3>{330, 60, 16}, std::array<float, 3>{560, 330, 12}}) {
                float star = std::min(roundBox(x, y, sx, sy, r, r * 0.22f, r * 0.22f),
                                      roundBox(x, y, sx, sy, r * 0.22f, r, r * 0.22f));
                paint.over(kWhite, inside(star));
            }
            paint.append(rgba);
        }
    }
    return encodePng(width, height, rgba);
}

}  // namespace

std::string panelPicturePng() {
    static const std::string png = drawPanelPicture();
    return png;
}

}  // namespace promo
