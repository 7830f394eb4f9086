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

// One app cell: a soft vertical gradient, a rounded cream tile with a coloured disc
// (the app's "icon"), all outlined in plum.
Rgb cellPixel(int x, int y, int size, Rgb colour) {
    float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
    Rgb background = mix(colour, {255, 255, 255}, 0.35f * (1 - v));
    float border = 4.0f / size;
    if (u < border || v < border || u > 1 - border || v > 1 - border) return kOutline;
    // Rounded tile from 0.18 to 0.82.
    float dx = std::max(0.0f, std::abs(u - 0.5f) - 0.22f), dy = std::max(0.0f, std::abs(v - 0.5f) - 0.22f);
    float corner = std::sqrt(dx * dx + dy * dy);
    if (corner > 0.10f) return background;
    if (corner > 0.085f) return kOutline;
    float disc = std::hypot(u - 0.5f, v - 0.5f);
    if (disc < 0.17f) return mix(colour, kOutline, disc < 0.15f ? 0.0f : 1.0f);
    return kCream;
}

std::string grid(int side, int cells) {
    int cell = side / cells;
    std::string rgba;
    rgba.reserve(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int index = (y / cell) * cells + (x / cell);
            Rgb pixel = cellPixel(x % cell, y % cell, cell, kCellColours[size_t(index) % kCellColours.size()]);
            rgba += char(pixel.r);
            rgba += char(pixel.g);
            rgba += char(pixel.b);
            rgba += char(0xff);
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
    std::string rgba;
    rgba.reserve(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // One big app tile on the left, a striped banner on the right.
            Rgb pixel;
            if (x < 400) {
                pixel = cellPixel(x, y, 400, kCellColours[1]);
            } else {
                float v = (y + 0.5f) / height;
                pixel = ((y / 40) % 2 == 0) ? mix(kCellColours[0], kCream, v) : mix(kCellColours[3], kCream, v);
                if (x < 404 || x >= width - 4 || y < 4 || y >= height - 4) pixel = kOutline;
            }
            rgba += char(pixel.r);
            rgba += char(pixel.g);
            rgba += char(pixel.b);
            rgba += char(0xff);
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
