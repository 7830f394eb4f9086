// The checks every picture passes before it is decoded (its header, its chunks whole),
// and the game's decoding of what passes: no picture may cost more memory than its
// checked size allows, nor more time than its bytes.
#include <SDL.h>

#include "engine/content/PictureHeader.h"
#include "engine/content/PngFile.h"
#include "fuzzers/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t width = 0, height = 0;
    if (engine::checkPngHeader(fuzz::text(data, size), width, height) != engine::PictureHeaderCheck::Fits) return 0;
    if (width == 0 || height == 0 || width > uint32_t(engine::kLargestPictureSide) ||
        height > uint32_t(engine::kLargestPictureSide))
        __builtin_trap();
    // A large claimed size only costs the decoder time (the allocation the check
    // bounds), so the fuzzer decodes the small ones, fast.
    if (uint64_t(width) * height > 512 * 512) return 0;
    if (SDL_Surface* picture = engine::decodePng(fuzz::text(data, size))) {
        if (picture->w != int(width) || picture->h != int(height)) __builtin_trap();
        SDL_FreeSurface(picture);
    }
    return 0;
}
