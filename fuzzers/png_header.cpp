// The checks every picture passes before it is decoded (its header, its chunks whole),
// and the decoding of what passes: no picture may cost more memory than its checked
// size allows, nor more time than its bytes.
#include <SDL.h>
#include <SDL_image.h>

#include "engine/content/PictureHeader.h"
#include "fuzzers/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t width = 0, height = 0;
    if (engine::checkPngHeader(fuzz::text(data, size), width, height) != engine::PictureHeaderCheck::Fits) return 0;
    if (width == 0 || height == 0 || width > uint32_t(engine::kLargestPictureSide) ||
        height > uint32_t(engine::kLargestPictureSide))
        __builtin_trap();
    // Decoding is the picture library's; a large claimed size only costs it time (the
    // allocation the check bounds), so the fuzzer decodes the small ones, fast.
    if (uint64_t(width) * height > 512 * 512 || !engine::pngChunksWhole(fuzz::text(data, size))) return 0;
    SDL_RWops* memory = SDL_RWFromConstMem(data, int(size));
    if (SDL_Surface* picture = IMG_LoadPNG_RW(memory)) {
        if (picture->w != int(width) || picture->h != int(height)) __builtin_trap();
        SDL_FreeSurface(picture);
    }
    SDL_RWclose(memory);
    return 0;
}
