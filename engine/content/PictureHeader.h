// The size a PNG claims, read from its header before anything is decoded: decoding
// allocates width x height x 4 bytes at once, so a 3 KB file that claims 30,000 x
// 30,000 pixels would cost 3.5 GB. Every picture the game decodes (data files,
// downloads, photos) is checked here first against the largest side the game draws.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The largest picture side the game draws: its backgrounds are 960 x 640, a photo is
// one window (the host's window is at most this wide and high), a downloaded
// promotion picture at most this on each side.
constexpr int kLargestPictureSide = 4096;

enum class PictureHeaderCheck { Fits, NotAPng, TooLarge };

// Reads the signature and the IHDR chunk at the start of `bytes` (24 bytes are
// enough): NotAPng when either is missing or a side is 0, TooLarge when a side is past
// `largestSide`. `width`, `height` are set when the header reads.
PictureHeaderCheck checkPngHeader(std::string_view bytes, uint32_t& width, uint32_t& height,
                                  int largestSide = kLargestPictureSide);

// Whether every chunk of the PNG in `bytes` lies whole inside them, from the header
// to "IEND". Checked before decoding, so that no decoder ever reads past the bytes: a
// picture cut short, or a chunk that claims more bytes than there are (up to 2 GB),
// once had a picture library that did not stop at the end reading and checksumming
// stale bytes for ever.
bool pngChunksWhole(std::string_view bytes);

}  // namespace engine
