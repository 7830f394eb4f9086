// pack-pictures DATA_DIR: writes the load-ready form of every PNG under DATA_DIR beside
// it ("NAME.rgba.lz4", see engine/content/PictureFile.h), once per PNG: a form at least
// as new as its PNG and this program is left alone. Each form is decoded again and compared with the
// PNG's pixels before it is kept, so the game never draws a changed pixel from one.
// Exit status 0 when every PNG has its form, 1 otherwise (each failure named).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/FileRead.h"
#include "engine/content/PictureFile.h"
#include "engine/content/PictureHeader.h"

namespace fs = std::filesystem;

namespace {

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<char*>(a->pixels) + size_t(y) * size_t(a->pitch),
                        static_cast<char*>(b->pixels) + size_t(y) * size_t(b->pitch), size_t(a->w) * 4) != 0)
            return false;
    }
    return true;
}

// A form is current when it is at least as new as its PNG and as this program (a
// rebuilt packer may pack differently).
bool upToDate(const fs::path& png, const fs::path& form, fs::file_time_type packerTime) {
    std::error_code error;
    auto formTime = fs::last_write_time(form, error);
    if (error || formTime < packerTime) return false;
    return formTime >= fs::last_write_time(png, error) && !error;
}

// Packs one PNG; "" on success, else why not.
std::string pack(const fs::path& png, const fs::path& form) {
    std::string head;
    engine::PictureSource source;
    source.path = png.string();
    if (engine::readRegularFileHead(source.path, 24, head) != engine::FileReadResult::Read ||
        engine::checkPngHeader(head, source.width, source.height) != engine::PictureHeaderCheck::Fits)
        return "not a PNG the game draws";
    const char* why = nullptr;
    SDL_Surface* pixels = engine::decodePicture(source, why);
    if (!pixels) return why ? why : "does not decode";
    std::string bytes = engine::encodeLoadReady(static_cast<unsigned char*>(pixels->pixels), pixels->w, pixels->h,
                                                pixels->pitch);
    SDL_Surface* again = bytes.empty() ? nullptr : engine::decodeLoadReady(bytes, engine::kLargestPictureSide);
    const bool same = samePixels(pixels, again);
    SDL_FreeSurface(pixels);
    if (again) SDL_FreeSurface(again);
    if (!same) return "the packed pixels differ";
    const fs::path temporary = form.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush()) return "cannot be written";
    }
    std::error_code error;
    fs::rename(temporary, form, error);
    if (error) {
        fs::remove(temporary, error);
        return "cannot be written";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pack-pictures DATA_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<fs::path> pngs;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_directory() && it->path().filename() == ".stamps") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".png") pngs.push_back(it->path());
    }
    if (error) {
        std::fprintf(stderr, "pack-pictures: cannot read %s (%s)\n", root.c_str(), error.message().c_str());
        return 1;
    }
    const fs::file_time_type packerTime = fs::last_write_time("/proc/self/exe", error);
    // A few threads, each taking the next picture; every picture is its own file.
    std::atomic<size_t> next{0};
    std::atomic<int> packed{0}, failed{0};
    std::mutex printing;
    auto work = [&] {
        for (size_t i = next++; i < pngs.size(); i = next++) {
            const fs::path& png = pngs[i];
            const fs::path form = engine::loadReadyPathFor(png.string());
            if (upToDate(png, form, packerTime)) continue;
            std::string why = pack(png, form);
            if (why.empty()) {
                ++packed;
            } else {
                ++failed;
                std::lock_guard lock(printing);
                std::fprintf(stderr, "pack-pictures: %s: %s\n", png.c_str(), why.c_str());
            }
        }
    };
    IMG_Init(IMG_INIT_PNG);
    std::vector<std::thread> threads;
#ifdef __EMSCRIPTEN__
    const unsigned workers = 1;  // the web build's packer runs in node, without threads
#else
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
#endif
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    std::printf("pack-pictures: %zu pictures, %d packed, %zu up to date%s\n", pngs.size(), packed.load(),
                pngs.size() - size_t(packed + failed), failed ? ", some FAILED" : "");
    return failed ? 1 : 0;
}
