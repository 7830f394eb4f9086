#include "engine/net/PictureCheck.h"

#include <SDL.h>

#include "engine/base/FileRead.h"
#include "engine/base/SdlHandle.h"
#include "engine/content/PngFile.h"

namespace engine::net {

namespace {

// A download larger than this is no picture of ours (the biggest compress to far less).
constexpr size_t kLargestPictureFile = 32u << 20;

}  // namespace

bool decodesAsPng(const std::string& path, int largestSide) {
    std::string bytes;
    if (readRegularFile(path, kLargestPictureFile, bytes) != FileReadResult::Read) return false;
    // Width and height from the header before any decoding.
    uint32_t width = 0, height = 0;
    if (checkPngHeader(bytes, width, height, largestSide) != PictureHeaderCheck::Fits) return false;
    const SurfaceHandle picture(decodePng(bytes));
    return picture && picture->w == int(width) && picture->h == int(height);
}

}  // namespace engine::net
