// Which form the game's pictures load fastest from: every generated picture of the
// game, decoded from bytes already in memory to an RGBA32 surface (what the game draws
// from: each candidate's pixels become a surface owning them, no copy, no clearing),
// in each candidate form:
//   PNG through SDL2_image (libpng; the floor: what the game did before),
//   PNG through libspng,
//   QOI,
//   raw RGBA compressed with LZ4 (high-compression mode; decoding speed is the same),
//   raw RGBA compressed with zstd (level 19).
// Each candidate is checked to give back exactly the pixels libpng gives; one that does
// not is reported and fails the run. The label gives the bytes of the whole set.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <lz4hc.h>
#include <spng.h>
#include <zstd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define QOI_IMPLEMENTATION
#define QOI_NO_STDIO
#include <qoi.h>

#include "support/BenchMain.h"

namespace {

// Every form derives from one set of pixels: rgba is decoded from png, and encode fills the other
// three from rgba. The QOI, LZ4 and zstd strings hold exactly the compressed bytes, so their
// size() is the length the decoders are given.
struct Picture {
    std::string path;
    int width = 0, height = 0;
    std::string png;                   // the file
    std::vector<unsigned char> rgba;   // libpng's pixels, RGBA32
    std::string qoi, lz4, zstd;        // the other forms
};

// An empty result means the picture could not be loaded, and width and height are then left as
// they were; the Fixture constructor skips such a picture.
std::vector<unsigned char> decodeWithLibpng(const std::string& png, int& width, int& height) {
    // The stream reads the string's own memory without copying it, so png has to outlive it.
    SDL_RWops* memory = SDL_RWFromConstMem(png.data(), int(png.size()));
    SDL_Surface* surface = IMG_LoadPNG_RW(memory);
    SDL_RWclose(memory);
    std::vector<unsigned char> pixels;
    if (!surface) return pixels;
    // A PNG can load as a palette or 24-bit surface, so it is converted first: the comparison with
    // the other decoders needs four bytes a pixel in R, G, B, A order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    width = rgba->w;
    height = rgba->h;
    pixels.resize(size_t(width) * size_t(height) * 4);
    // Rows are copied one at a time because a surface's pitch may be larger than width * 4, while
    // the result has no padding. With width 3, row 2 lands at byte 24 whatever the pitch is.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * size_t(width) * 4,
                    static_cast<unsigned char*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(width) * 4);
    SDL_FreeSurface(rgba);
    return pixels;
}

// Once a call fails, ok stays false and the && skips the later ones, so the context is freed on a
// single path.
bool decodeWithSpng(const std::string& png, std::vector<unsigned char>& out) {
    spng_ctx* context = spng_ctx_new(0);
    bool ok = spng_set_png_buffer(context, png.data(), png.size()) == 0;
    size_t size = 0;
    ok = ok && spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) out.resize(size);
    // The flag applies a tRNS chunk; without it, a picture that keeps its transparency there would
    // come back opaque and differ from libpng's pixels.
    ok = ok && spng_decode_image(context, out.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
    spng_ctx_free(context);
    return ok;
}

bool decodeQoi(const std::string& bytes, std::vector<unsigned char>& out) {
    qoi_desc description;
    // The last argument asks for four channels whatever the header records. The block returned is
    // malloc'ed and belongs to the caller.
    void* pixels = qoi_decode(bytes.data(), int(bytes.size()), &description, 4);
    if (!pixels) return false;
    out.assign(static_cast<unsigned char*>(pixels),
               static_cast<unsigned char*>(pixels) + size_t(description.width) * description.height * 4);
    std::free(pixels);
    return true;
}

// A bare LZ4 block does not record its unpacked length, so the caller has to bring it. Malformed
// input gives a negative result, which fails the same comparison as a short one.
bool decodeLz4(const std::string& bytes, size_t size, std::vector<unsigned char>& out) {
    out.resize(size);
    return LZ4_decompress_safe(bytes.data(), reinterpret_cast<char*>(out.data()), int(bytes.size()), int(size)) ==
           int(size);
}

bool decodeZstd(const std::string& bytes, size_t size, std::vector<unsigned char>& out) {
    out.resize(size);
    // zstd reports errors as very large size_t values, so this one comparison catches both a
    // failure and a wrong length.
    return ZSTD_decompress(out.data(), size, bytes.data(), bytes.size()) == size;
}

struct Fixture {
    std::vector<Picture> pictures;
    size_t pngBytes = 0, qoiBytes = 0, lz4Bytes = 0, zstdBytes = 0, rgbaBytes = 0;
    std::vector<std::string> inexact;  // "form: path" for every picture a form changed

    Fixture() {
        // Each picture is decoded and encoded in full before it joins the list; checking waits
        // until the whole list is built.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(LAGOONETTE_BENCH_DATA)) {
            if (entry.path().extension() != ".png" || entry.path().string().find("/.stamps/") != std::string::npos)
                continue;
            Picture picture;
            picture.path = entry.path().string();
            std::ifstream in(picture.path, std::ios::binary);
            picture.png.assign(std::istreambuf_iterator<char>(in), {});
            picture.rgba = decodeWithLibpng(picture.png, picture.width, picture.height);
            // A file libpng cannot decode has no reference pixels, so it enters neither the list
            // nor the byte totals, and is not counted as inexact.
            if (picture.rgba.empty()) continue;
            encode(picture);
            pictures.push_back(std::move(picture));
        }
        for (const Picture& picture : pictures) check(picture);
    }

    void encode(Picture& picture) {
        const int size = int(picture.rgba.size());
        // QOI_SRGB is only a note in the QOI header; it does not alter the pixels.
        qoi_desc description{unsigned(picture.width), unsigned(picture.height), 4, QOI_SRGB};
        int qoiSize = 0;
        void* qoi = qoi_encode(picture.rgba.data(), &description, &qoiSize);
        picture.qoi.assign(static_cast<char*>(qoi), size_t(qoiSize));
        std::free(qoi);
        // The buffer starts at LZ4's worst-case size, then shrinks to what was written.
        // Incompressible pixels can come out larger than they went in, so the raw size would not
        // be enough.
        picture.lz4.resize(size_t(LZ4_compressBound(size)));
        int lz4Size = LZ4_compress_HC(reinterpret_cast<const char*>(picture.rgba.data()), picture.lz4.data(), size,
                                      int(picture.lz4.size()), LZ4HC_CLEVEL_MAX);
        picture.lz4.resize(size_t(lz4Size));
        picture.zstd.resize(ZSTD_compressBound(size_t(size)));
        // The inner call runs before the outer resize, so zstd still sees the full worst-case
        // capacity.
        picture.zstd.resize(ZSTD_compress(picture.zstd.data(), picture.zstd.size(), picture.rgba.data(), size_t(size), 19));
        pngBytes += picture.png.size();
        qoiBytes += picture.qoi.size();
        lz4Bytes += picture.lz4.size();
        zstdBytes += picture.zstd.size();
        rgbaBytes += picture.rgba.size();
    }

    void check(const Picture& picture) {
        std::vector<unsigned char> out;
        // The decoder in the argument list has already filled the shared buffer when this body
        // runs. A failed decode can leave the previous form's pixels there, so ok is tested as
        // well as the bytes.
        auto compare = [&](const char* form, bool ok) {
            if (!ok || out != picture.rgba) inexact.push_back(std::string(form) + ": " + picture.path);
        };
        compare("spng", decodeWithSpng(picture.png, out));
        compare("qoi", decodeQoi(picture.qoi, out));
        compare("lz4", decodeLz4(picture.lz4, picture.rgba.size(), out));
        compare("zstd", decodeZstd(picture.zstd, picture.rgba.size(), out));
    }

    std::string label(size_t bytes) const {
        char text[96];
        // Megabytes are decimal: 2,500,000 bytes print as 2.50 MB.
        std::snprintf(text, sizeof text, "%zu pictures, %.2f MB (raw RGBA %.1f MB)", pictures.size(), double(bytes) / 1e6,
                      double(rgbaBytes) / 1e6);
        return text;
    }
};

Fixture& fixture() {
    // Built on the first call. The benchmarks make that call before their timing loop, so reading,
    // encoding and checking stay out of the figures.
    static Fixture f;
    return f;
}

// The pixels in `memory` (malloc'ed, RGBA rows without padding) made an RGBA32 surface
// that owns them, as the game makes one from its decoded load-ready picture: the
// figures end with what the game draws from, not with bytes in a buffer.
SDL_Surface* surfaceOver(void* memory, int width, int height) {
    // SDL uses the block in place, with a pitch of width * 4: a picture 100 wide has rows 400
    // bytes apart.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(memory, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    // The block is taken over even on failure, so callers do not free it themselves.
    if (!surface) {
        std::free(memory);
        return nullptr;
    }
    // While this flag is set, SDL_FreeSurface leaves the pixels alone, and every decoded picture
    // would leak.
    surface->flags &= ~Uint32(SDL_PREALLOC);  // freed with the surface
    return surface;
}

void BM_PictureFormatPngLibpngFloor(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const Picture& picture : f.pictures) {
            SDL_RWops* memory = SDL_RWFromConstMem(picture.png.data(), int(picture.png.size()));
            SDL_Surface* surface = IMG_LoadPNG_RW(memory);
            SDL_RWclose(memory);
            // Pictures already in RGBA32 skip the conversion, so the floor pays for it only where
            // the format requires it.
            if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(surface);
                surface = converted;
            }
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
    state.SetLabel(f.label(f.pngBytes));
}

void BM_PictureFormatPngSpng(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const Picture& picture : f.pictures) {
            spng_ctx* context = spng_ctx_new(0);
            spng_set_png_buffer(context, picture.png.data(), picture.png.size());
            size_t size = 0;
            spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size);
            // The block comes from malloc because a vector would clear it first, adding time that
            // is not decoding, and could not hand its memory to the surface.
            void* pixels = std::malloc(size);
            spng_decode_image(context, pixels, size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
            spng_ctx_free(context);
            SDL_Surface* surface = surfaceOver(pixels, picture.width, picture.height);
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
    state.SetLabel(f.label(f.pngBytes));
}

void BM_PictureFormatQoi(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const Picture& picture : f.pictures) {
            qoi_desc description;
            // The decoder allocates the block itself, and surfaceOver takes it as it is.
            void* pixels = qoi_decode(picture.qoi.data(), int(picture.qoi.size()), &description, 4);
            SDL_Surface* surface = surfaceOver(pixels, picture.width, picture.height);
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
    state.SetLabel(f.label(f.qoiBytes));
}

void BM_PictureFormatLz4(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const Picture& picture : f.pictures) {
            // The unpacked size comes from the reference pixels, as in check.
            auto* pixels = static_cast<char*>(std::malloc(picture.rgba.size()));
            LZ4_decompress_safe(picture.lz4.data(), pixels, int(picture.lz4.size()), int(picture.rgba.size()));
            SDL_Surface* surface = surfaceOver(pixels, picture.width, picture.height);
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
    state.SetLabel(f.label(f.lz4Bytes));
}

void BM_PictureFormatZstd(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const Picture& picture : f.pictures) {
            void* pixels = std::malloc(picture.rgba.size());
            ZSTD_decompress(pixels, picture.rgba.size(), picture.zstd.data(), picture.zstd.size());
            SDL_Surface* surface = surfaceOver(pixels, picture.width, picture.height);
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
    state.SetLabel(f.label(f.zstdBytes));
}

// One iteration decodes the whole set, so the times are for all pictures together, not for one.
BENCHMARK(BM_PictureFormatPngLibpngFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFormatPngSpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFormatQoi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFormatLz4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureFormatZstd)->Unit(benchmark::kMillisecond);

// Exactness is a target like any other: a form that changes a pixel fails the run.
const bool registered = (bench::compareAgainstFloor("BM_PictureFormatPngSpng", "BM_PictureFormatPngLibpngFloor", 0),
                         bench::compareAgainstFloor("BM_PictureFormatQoi", "BM_PictureFormatPngLibpngFloor", 0),
                         bench::compareAgainstFloor("BM_PictureFormatLz4", "BM_PictureFormatPngLibpngFloor", 0),
                         bench::compareAgainstFloor("BM_PictureFormatZstd", "BM_PictureFormatPngLibpngFloor", 0),
                         bench::addCheck("every candidate form holds libpng's pixels exactly", {},
                                         [](std::string& detail) {
                                             const Fixture& f = fixture();
                                             // The list has one entry per form and picture, so a
                                             // picture changed by two forms counts as 2.
                                             detail = std::to_string(f.inexact.size()) + " pictures changed";
                                             for (const std::string& one : f.inexact) std::printf("  inexact %s\n", one.c_str());
                                             // An empty set fails too, since with no pictures
                                             // nothing was compared.
                                             return f.inexact.empty() && !f.pictures.empty();
                                         }),
                         true);

}  // namespace
