// PNG pictures read and written with libpng itself. The program then needs no picture
// library of formats it never reads (JPEG, TIFF, WebP... and theirs: a dozen shared
// libraries that every process start-up would map and bind).
//
// Pixels are straight RGBA32 both ways: a palette, grey, 16-bit or transparent-colour
// PNG decodes to the RGBA its pixels mean.
#pragma once

#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// The picture in `bytes` as a new RGBA32 surface (the caller frees it); nullptr when
// the bytes are not one whole PNG. Any thread.
SDL_Surface* decodePng(std::string_view bytes);

// Writes `pixels` (RGBA32) as a PNG at `path`: beside it first (under a name of its
// own, see FileWrite.h), then renamed over it, so the file is the old picture or the
// whole new one, however many write it at once. False (nothing left behind) when it
// cannot be written.
bool writePng(SDL_Surface* pixels, const std::string& path);

}  // namespace engine
