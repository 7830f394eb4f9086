// A picture as it lies on disk, and turning it into pixels. Every generated picture
// of the game is a PNG; the data build also writes the same pixels beside it in
// load-ready form, "NAME.rgba.lz4" next to "NAME.png": straight RGBA rows compressed
// with LZ4, which decodes some forty times faster than the PNG (./bench measures the
// candidates). A picture is opened from its load-ready form when that is there and no
// older than the PNG, else from the PNG (downloads, photos, a hand-edited data folder).
//
// Opening reads only the header (the size the picture claims, checked against the
// largest side the game draws); decoding reads the rest. decodePicture touches no
// shared state, so decoder threads may call it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

// Whether every pixel of a picture is fully opaque, when its file says so.
enum class PictureOpacity : uint8_t { Unknown, Opaque, Translucent };

struct PictureSource {
    std::string path;        // the file the pixels come from
    bool loadReady = false;  // the load-ready form, else a PNG
    uint32_t width = 0, height = 0;
    PictureOpacity opacity = PictureOpacity::Unknown;  // from the load-ready header
};

// Resolves `name` through FileLookup and reads its header. False with `why` set
// ("missing", "not a PNG", "larger than the game draws") when it cannot be drawn.
bool openPicture(std::string_view name, PictureSource& out, const char*& why);

// The pixels of an opened picture as an RGBA32 surface (caller frees); nullptr with
// `why` set when the file no longer reads, does not decode, or is not the size its
// header claimed.
SDL_Surface* decodePicture(const PictureSource& source, const char*& why);

// --- the load-ready form ------------------------------------------------------------
// 20 bytes of header: the signature "\x89RGBLZ4\x02" (its last byte the version),
// width and height, then the picture's facts (bit 0: every pixel fully opaque, worked
// out once by the packer rather than at each load), all little-endian 32-bit; then one
// LZ4 block of width x height x 4 bytes, rows top to bottom. The first version's files
// ("\x89RGBLZ4\n", 16 bytes: no facts) still read, their opacity unknown.
inline constexpr size_t kLoadReadyHeaderBytes = 20;
// "NAME.rgba.lz4" for "NAME.png"; "" for a path that is no PNG.
std::string loadReadyPathFor(std::string_view pngPath);
// The file's bytes for `rgba` (rows of `pitch` bytes), LZ4 in high-compression mode.
std::string encodeLoadReady(const unsigned char* rgba, int width, int height, int pitch);
// Reads the header: false when the signature is wrong or a side is 0. `opacity` is
// Unknown for a first-version file.
bool readLoadReadyHeader(std::string_view bytes, uint32_t& width, uint32_t& height, PictureOpacity& opacity);
// The pixels (RGBA32 surface, caller frees), or nullptr when the bytes are not a whole
// load-ready picture of at most `largestSide` on each side. LZ4 writes straight into
// the surface's own memory: nothing is cleared or copied first.
SDL_Surface* decodeLoadReady(std::string_view bytes, int largestSide);
// True when every pixel of the RGBA rows is fully opaque.
bool everyPixelOpaque(const unsigned char* rgba, int width, int height, int pitch);

}  // namespace engine
