#include "engine/net/PictureCheck.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine::net {

namespace {

uint32_t bigEndian(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

}  // namespace

bool decodesAsPng(const std::string& path, int largestSide) {
    // The signature and the header chunk first: width and height before any decoding.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, 24> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    if (std::memcmp(head.data(), signature, sizeof signature) != 0) return false;
    if (std::memcmp(head.data() + 12, "IHDR", 4) != 0) return false;
    uint32_t width = bigEndian(head.data() + 16), height = bigEndian(head.data() + 20);
    if (width == 0 || height == 0 || width > uint32_t(largestSide) || height > uint32_t(largestSide)) return false;

    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    SDL_Surface* picture = IMG_LoadPNG_RW(file);
    SDL_RWclose(file);
    if (!picture) return false;
    bool sized = picture->w == int(width) && picture->h == int(height);
    SDL_FreeSurface(picture);
    return sized;
}

}  // namespace engine::net
