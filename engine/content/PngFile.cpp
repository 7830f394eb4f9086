#include "engine/content/PngFile.h"

#include <SDL.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/FileWrite.h"
#include "engine/base/SdlHandle.h"
#include "engine/content/PictureHeader.h"

namespace engine {

namespace {

// libpng reports a fault by jumping back to the setjmp of the call that met it; the
// message is not the game's to print (a broken picture is reported by the caller).
[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const unsigned char* bytes;
    size_t size, at = 0;
};

void readFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->at) png_error(png, "truncated");
    std::memcpy(out, reader->bytes + reader->at, count);
    reader->at += count;
}

// What a decode or a write holds, on the heap: after a jump back only memory that
// the jump did not pass through (no local variable changed since setjmp) is trusted.
struct Work {
    png_structp png = nullptr;
    png_infop info = nullptr;
    SurfaceHandle surface;  // freed with the work unless a decode hands it on
    std::vector<png_bytep> rows;
    FILE* file = nullptr;
};

}  // namespace

SDL_Surface* decodePng(std::string_view bytes) {
    // A chunk claiming more bytes than there are is refused before libpng reads on.
    if (!pngChunksWhole(bytes)) return nullptr;
    MemoryReader reader{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    auto work = std::make_unique<Work>();
    work->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (work->png) work->info = png_create_info_struct(work->png);
    if (!work->info) {
        png_destroy_read_struct(&work->png, nullptr, nullptr);
        return nullptr;
    }
    Work* w = work.get();
    if (setjmp(png_jmpbuf(w->png))) {
        png_destroy_read_struct(&w->png, &w->info, nullptr);
        return nullptr;
    }
    png_set_read_fn(w->png, &reader, readFromMemory);
    png_read_info(w->png, w->info);
    // Whatever the PNG's colour type and depth: 8-bit red, green, blue, alpha.
    png_set_expand(w->png);  // palette and low-depth grey to 8 bits, transparent colour to alpha
    png_set_strip_16(w->png);
    png_set_gray_to_rgb(w->png);
    png_set_filler(w->png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(w->png);
    png_read_update_info(w->png, w->info);
    const png_uint_32 width = png_get_image_width(w->png, w->info), height = png_get_image_height(w->png, w->info);
    if (png_get_rowbytes(w->png, w->info) != size_t(width) * 4 || width > INT32_MAX / 4 || height > INT32_MAX)
        png_error(w->png, "unexpected row");
    w->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, int(width), int(height), 32, SDL_PIXELFORMAT_RGBA32));
    if (!w->surface) png_error(w->png, "no memory");
    w->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        w->rows[y] = static_cast<png_bytep>(w->surface->pixels) + size_t(y) * size_t(w->surface->pitch);
    png_read_image(w->png, w->rows.data());
    png_read_end(w->png, nullptr);
    png_destroy_read_struct(&w->png, &w->info, nullptr);
    return w->surface.release();
}

bool writePng(SDL_Surface* pixels, const std::string& path) {
    if (!pixels || pixels->format->format != SDL_PIXELFORMAT_RGBA32 || pixels->w <= 0 || pixels->h <= 0) return false;
    std::string temporary;
    const int fd = createFileBeside(path, ".part", temporary);
    if (fd < 0) return false;
    auto work = std::make_unique<Work>();
    Work* w = work.get();
    w->file = ::fdopen(fd, "wb");
    if (!w->file) {
        ::close(fd);
        std::remove(temporary.c_str());
        return false;
    }
    w->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (w->png) w->info = png_create_info_struct(w->png);
    if (!w->info || setjmp(png_jmpbuf(w->png))) {
        png_destroy_write_struct(&w->png, &w->info);
        std::fclose(w->file);
        std::remove(temporary.c_str());
        return false;
    }
    png_init_io(w->png, w->file);
    png_set_IHDR(w->png, w->info, png_uint_32(pixels->w), png_uint_32(pixels->h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Shots and photos are written while the game runs: the quickest compression and
    // no filter. On a game frame (960 x 640) that is 11 ms for 207 KB here, where
    // libpng's default (level 6, every filter tried) takes 49 ms for 205 KB.
    png_set_compression_level(w->png, 1);
    png_set_filter(w->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(w->png, w->info);
    w->rows.resize(size_t(pixels->h));
    for (int y = 0; y < pixels->h; ++y)
        w->rows[size_t(y)] = static_cast<png_bytep>(pixels->pixels) + size_t(y) * size_t(pixels->pitch);
    png_write_image(w->png, w->rows.data());
    png_write_end(w->png, nullptr);
    png_destroy_write_struct(&w->png, &w->info);
    const bool written = std::fflush(w->file) == 0 && !std::ferror(w->file);
    const bool closed = std::fclose(w->file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
