#include "engine/content/PictureFile.h"

#include <SDL.h>
#include <sys/stat.h>

// A build without LZ4 (the browser build, until its libraries have it) reads the PNGs
// only: no load-ready form is looked for, none is made.
#if __has_include(<lz4.h>)
#include <lz4.h>
#include <lz4hc.h>
#define LAGOONETTE_LOAD_READY 1
#else
#define LAGOONETTE_LOAD_READY 0
#endif

#include <cstring>

#include "engine/base/FileRead.h"
#include "engine/base/SdlHandle.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PictureHeader.h"
#include "engine/content/PngFile.h"

namespace engine {

namespace {

// The signature's last byte is the version: '\n' the first (no facts), 2 this one.
constexpr char kSignature[7] = {'\x89', 'R', 'G', 'B', 'L', 'Z', '4'};
constexpr char kFirstVersion = '\n', kVersion = '\x02';
constexpr size_t kFirstVersionHeaderBytes = 16;
constexpr uint32_t kEveryPixelOpaque = 1;
constexpr std::string_view kPngSuffix = ".png";
constexpr std::string_view kLoadReadySuffix = ".rgba.lz4";
// The PNG header (signature and IHDR) is 24 bytes; the load-ready one 16.
constexpr size_t kHeaderBytes = 24;
#ifdef __EMSCRIPTEN__
// The page's files carry the time they were unpacked at, one after another, not the
// time they were made: every form there was packed from the PNG beside it.
constexpr bool kFormsAlwaysCurrent = true;
#else
constexpr bool kFormsAlwaysCurrent = false;
#endif

// Built byte by byte, so the host's byte order and the alignment of `bytes` do not matter: 00 01
// 00 00 reads as 256.
uint32_t littleEndian(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The inverse of littleEndian, lowest byte first: 256 is appended as 00 01 00 00.
void putLittleEndian(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char((value >> shift) & 0xff));
}

// The modification time in nanoseconds, or -1 when `path` is no regular file.
long long modified(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

}  // namespace

std::string loadReadyPathFor(std::string_view pngPath) {
    if (!LAGOONETTE_LOAD_READY) return {};
    // The comparison is case-sensitive, and `<=` also turns away a path that is nothing but the
    // suffix. "ui/star.png" becomes "ui/star.rgba.lz4".
    if (pngPath.size() <= kPngSuffix.size() || pngPath.substr(pngPath.size() - kPngSuffix.size()) != kPngSuffix)
        return {};
    std::string path(pngPath.substr(0, pngPath.size() - kPngSuffix.size()));
    path += kLoadReadySuffix;
    return path;
}

bool openPicture(std::string_view name, PictureSource& out, const char*& why) {
    why = nullptr;
    out = PictureSource();
    const std::string png = FileLookup::instance().fullPath(name);
    if (png.empty()) {
        why = "missing";
        return false;
    }
    // The load-ready form beside the PNG the name resolves to, unless the PNG is newer.
    std::string head;
    const std::string loadReady = loadReadyPathFor(png);
    if (!loadReady.empty()) {
        const long long readyTime = modified(loadReady);
        if (readyTime >= 0 && (readyTime >= modified(png) || kFormsAlwaysCurrent) &&
            readRegularFileHead(loadReady, kLoadReadyHeaderBytes, head) == FileReadResult::Read &&
            readLoadReadyHeader(head, out.width, out.height, out.opacity) &&
            out.width <= uint32_t(kLargestPictureSide) &&
            out.height <= uint32_t(kLargestPictureSide)) {
            out.path = loadReady;
            out.loadReady = true;
            return true;
        }
    }
    if (readRegularFileHead(png, kHeaderBytes, head) != FileReadResult::Read) {
        why = "missing";
        return false;
    }
    switch (checkPngHeader(head, out.width, out.height)) {
        case PictureHeaderCheck::NotAPng: why = "not a PNG"; return false;
        case PictureHeaderCheck::TooLarge: why = "larger than the game draws"; return false;
        case PictureHeaderCheck::Fits: break;
    }
    out.path = png;
    return true;
}

SDL_Surface* decodePicture(const PictureSource& source, const char*& why) {
    why = nullptr;
    std::string bytes;
    if (readRegularFile(source.path, FileLookup::kLargestDataFile, bytes) != FileReadResult::Read) {
        why = "no longer reads";
        return nullptr;
    }
    SurfaceHandle surface(source.loadReady ? decodeLoadReady(bytes, kLargestPictureSide) : nullptr);
    if (!source.loadReady) {
        uint32_t width = 0, height = 0;
        if (checkPngHeader(bytes, width, height) == PictureHeaderCheck::Fits) surface.reset(decodePng(bytes));
    }
    if (!surface) {
        why = "does not decode";
        return nullptr;
    }
    if (uint32_t(surface->w) != source.width || uint32_t(surface->h) != source.height) {
        // The file changed under us: its boxes were laid out for the size first read.
        why = "changed size";
        return nullptr;
    }
    return surface.release();
}

bool everyPixelOpaque(const unsigned char* rgba, int width, int height, int pitch) {
    // RGBA32 is R, G, B, A in memory whatever the byte order: the alpha is every fourth byte.
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rgba + size_t(y) * size_t(pitch);
        unsigned char all = 255;
        for (int x = 0; x < width; ++x) all &= row[x * 4 + 3];
        if (all != 255) return false;
    }
    return true;
}

std::string encodeLoadReady(const unsigned char* rgba, int width, int height, int pitch) {
#if !LAGOONETTE_LOAD_READY
    (void)rgba, (void)width, (void)height, (void)pitch;
    return {};
#else
    std::string rows(size_t(width) * size_t(height) * 4, '\0');
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + size_t(y) * size_t(width) * 4, rgba + size_t(y) * size_t(pitch), size_t(width) * 4);
    std::string out(kSignature, sizeof kSignature);
    out.push_back(kVersion);
    putLittleEndian(out, uint32_t(width));
    putLittleEndian(out, uint32_t(height));
    putLittleEndian(out, everyPixelOpaque(rgba, width, height, pitch) ? kEveryPixelOpaque : 0);
    const size_t header = out.size();
    out.resize(header + size_t(LZ4_compressBound(int(rows.size()))));
    const int packed = LZ4_compress_HC(rows.data(), out.data() + header, int(rows.size()), int(out.size() - header),
                                       LZ4HC_CLEVEL_DEFAULT);
    if (packed <= 0) return {};
    out.resize(header + size_t(packed));
    return out;
#endif
}

namespace {

// The header's size (16 or 20 bytes), or 0 when `bytes` start with no load-ready header.
size_t readHeader(std::string_view bytes, uint32_t& width, uint32_t& height, PictureOpacity& opacity) {
    if (bytes.size() < kFirstVersionHeaderBytes || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return 0;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    width = littleEndian(head + 8);
    height = littleEndian(head + 12);
    if (width == 0 || height == 0) return 0;
    if (bytes[7] == kFirstVersion) {
        opacity = PictureOpacity::Unknown;
        return kFirstVersionHeaderBytes;
    }
    if (bytes[7] != kVersion || bytes.size() < kLoadReadyHeaderBytes) return 0;
    opacity = littleEndian(head + 16) & kEveryPixelOpaque ? PictureOpacity::Opaque : PictureOpacity::Translucent;
    return kLoadReadyHeaderBytes;
}

}  // namespace

bool readLoadReadyHeader(std::string_view bytes, uint32_t& width, uint32_t& height, PictureOpacity& opacity) {
    return readHeader(bytes, width, height, opacity) > 0;
}

SDL_Surface* decodeLoadReady(std::string_view bytes, int largestSide) {
#if !LAGOONETTE_LOAD_READY
    (void)bytes, (void)largestSide;
    return nullptr;
#else
    uint32_t width = 0, height = 0;
    PictureOpacity opacity;
    const size_t header = readHeader(bytes, width, height, opacity);
    if (header == 0) return nullptr;
    if (width > uint32_t(largestSide) || height > uint32_t(largestSide)) return nullptr;
    const size_t rowBytes = size_t(width) * 4, size = rowBytes * height;
    // A surface made over memory of our own, which LZ4 fills: SDL would clear a new
    // surface's pixels first, touching every page twice.
    auto* pixels = static_cast<char*>(SDL_malloc(size));
    if (!pixels) return nullptr;
    const char* packed = bytes.data() + header;
    const int packedSize = int(bytes.size() - header);
    if (LZ4_decompress_safe(packed, pixels, packedSize, int(size)) != int(size)) {
        SDL_free(pixels);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, int(width), int(height), 32, int(rowBytes), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SDL_free(pixels);
        return nullptr;
    }
    // The surface owns the memory now: SDL_FreeSurface frees what is not marked preallocated.
    surface->flags &= ~Uint32(SDL_PREALLOC);
    return surface;
#endif
}

}  // namespace engine
