// The game's own PNG reading and writing: every kind of PNG decodes to the RGBA that
// SDL_image gives for it (grey with a transparent level excepted, which SDL_image
// gets wrong), every picture of the game's data too; broken bytes decode to nothing;
// a written picture reads back exactly, or is not left behind.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/FileRead.h"
#include "engine/content/PngFile.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// unique_ptr calls its deleter just for a non-null pointer, so a `Surface` built from a failed
// decode holds null and frees nothing.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// What SDL_image makes of the bytes, as RGBA32.
Surface referenceDecode(const std::string& bytes) {
    // The reader points into `bytes` without copying them, so the string has to outlive the decode
    // below.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Surface loaded(IMG_LoadPNG_RW(memory));
    // IMG_LoadPNG_RW leaves the source open. Closing it ahead of the null check releases it on the
    // failing path too.
    SDL_RWclose(memory);
    if (!loaded) return nullptr;
    // The conversion makes a new surface and `loaded` is freed on return. Palette, grey and RGB
    // results all end up as four bytes a pixel, which `difference` relies on.
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The first differing pixel of two RGBA32 surfaces, or "" when they are the same.
std::string difference(SDL_Surface* a, SDL_Surface* b) {
    // Two null surfaces count as the same, and one null as a difference. A test that needs a
    // picture has to check for it separately.
    if (!a || !b) return a || b ? "one did not decode" : "";
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    for (int y = 0; y < a->h; ++y) {
        // Rows are stepped by each surface's own pitch, which may be more than width * 4. The loop
        // stops at the last pixel, so padding bytes are not compared.
        const auto* rowA = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rowB = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; ++x)
            if (rowA[x] != rowB[x]) {
                auto rgba = [&](const uint8_t* row) {
                    // `x` counts bytes, not pixels, so it is rounded down to the first byte of its
                    // pixel: byte 10 belongs to pixel 2, bytes 8 to 11.
                    const uint8_t* p = row + x / 4 * 4;
                    return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " " +
                           std::to_string(p[3]);
                };
                return "pixel " + std::to_string(x / 4) + "," + std::to_string(y) + ": " + rgba(rowA) + " against " +
                       rgba(rowB);
            }
    }
    return "";
}

// The names of the files in `folder`.
std::vector<std::string> filesIn(const std::string& folder) {
    // Subfolders would be listed as well, and the iteration order is unspecified; a test that
    // expects several names would have to sort them first.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// A small PNG of `colourType` and `depth`, its bytes a fixed pattern.
// A transparent colour is grey level (or red, green and blue) `key`.
std::string makePng(int colourType, int depth, bool interlaced, bool transparentColour, int width = 7,
                    int height = 5, int key = 1) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a failure in a call below ends as an empty
    // string, which callers can tell from a finished PNG.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        png_byte alpha[16];
        for (int i = 0; i < 16; ++i) {
            palette[i] = {png_byte(i * 16), png_byte(255 - i * 8), png_byte(i * 5)};
            alpha[i] = png_byte(255 - i * 17);
        }
        // A palette may hold no more entries than the depth can index: depth 2 gives 4 entries,
        // depths 4 and 8 both give 16, the size of the arrays.
        png_set_PLTE(png, info, palette, 1 << std::min(depth, 4));
        // For a palette, transparency is one alpha per entry, falling from 255 at entry 0 to 0 at
        // entry 15. Other kinds name a single colour instead, as in the branch below.
        if (transparentColour) png_set_tRNS(png, info, alpha, 1 << std::min(depth, 4), nullptr);
    } else if (transparentColour) {
        png_color_16 colour{};
        colour.red = colour.green = colour.blue = colour.gray = png_uint_16(key);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    // This writes the chunks that come before the pixels, so header, palette and transparency must
    // all be set by now.
    png_write_info(png, info);
    // Samples below 8 bits are packed: 7 grey pixels of 4 bits are 28 bits, so a row takes 4 bytes
    // and its last half byte is padding.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(height), std::vector<png_byte>(rowBytes));
    std::vector<png_bytep> pointers;
    int value = 0;
    for (auto& row : rows) {
        // The pattern runs on from row to row: 0, 37, 74, 111 and so on, cut to a byte. An 8-bit
        // palette index is masked to 0..15, giving 0, 5, 10, 15, 4, because just 16 entries are
        // defined.
        for (auto& byte : row) byte = png_byte((value++ * 37) & (colourType == PNG_COLOR_TYPE_PALETTE && depth == 8 ? 0x0f : 0xff));
        pointers.push_back(row.data());
    }
    // Takes the whole picture at once and makes the interlace passes itself, so interlaced and
    // plain pictures share this path.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

TEST(PngFile, EveryKindOfPngDecodesToTheRgbaSdlImageGives) {
    struct Case {
        const char* what;
        int colourType, depth;
        bool interlaced, transparentColour;
    } cases[] = {
        {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8, false, false},
        {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16, false, false},
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8, false, false},
        {"RGB 8, a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 16, interlaced", PNG_COLOR_TYPE_RGB, 16, true, false},
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false},
        {"grey 8, interlaced", PNG_COLOR_TYPE_GRAY, 8, true, false},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
        {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
        {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
        {"palette 8 with alpha", PNG_COLOR_TYPE_PALETTE, 8, false, true},
        {"palette 2 with alpha, interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, true},
    };
    for (const Case& c : cases) {
        const std::string bytes = makePng(c.colourType, c.depth, c.interlaced, c.transparentColour);
        ASSERT_FALSE(bytes.empty()) << c.what;
        Surface ours(decodePng(bytes));
        ASSERT_TRUE(ours) << c.what;
        // `difference` compares bytes without looking at the format, so the channel order is
        // checked here.
        EXPECT_EQ(ours->format->format, SDL_PIXELFORMAT_RGBA32) << c.what;
        EXPECT_EQ(difference(ours.get(), referenceDecode(bytes).get()), "") << c.what;
    }
}

// SDL_image reads grey with a transparent grey level as colours of its own; the PNG
// means grey levels, that one level transparent.
TEST(PngFile, GreyWithATransparentLevelIsGrey) {
    const int width = 7, height = 5;
    for (const int depth : {4, 8}) {
        // At 8 bits level 37 is the pattern's second byte, pixel 1,0. At 4 bits level 1 is the low
        // half of byte 13 (13 * 37 cut to a byte is 0xe1), pixel 3,3.
        const int key = depth == 4 ? 1 : 37;  // a level the pattern holds
        Surface ours(decodePng(makePng(PNG_COLOR_TYPE_GRAY, depth, false, true, width, height, key)));
        ASSERT_TRUE(ours);
        // `value` restarts with each depth and then runs across the rows, as it does in `makePng`;
        // the expected samples depend on the two staying in step.
        int value = 0, transparent = 0;
        for (int y = 0; y < height; ++y) {
            std::vector<int> samples;
            for (int byte = 0; byte < (width * depth + 7) / 8; ++byte) {
                const int bits = (value++ * 37) & 0xff;
                if (depth == 8) {
                    samples.push_back(bits);
                } else {
                    // The high half of a byte is the left pixel. Four bytes give 8 samples for 7
                    // pixels, and the eighth is padding that the pixel loop leaves alone.
                    samples.push_back(bits >> 4);
                    samples.push_back(bits & 0xf);
                }
            }
            for (int x = 0; x < width; ++x) {
                const auto* p = static_cast<const uint8_t*>(ours->pixels) + y * ours->pitch + x * 4;
                // 4-bit levels spread over the full byte range by 17: level 1 becomes 17 and level
                // 15 becomes 255.
                const int sample = samples[size_t(x)], grey = depth == 4 ? sample * 17 : sample;
                EXPECT_EQ(p[0], grey) << depth << " bits at " << x << "," << y;
                EXPECT_EQ(p[1], grey);
                EXPECT_EQ(p[2], grey);
                // Transparency changes the alpha alone: the key level still has its grey in the
                // three colour channels, so at 4 bits it reads 17, 17, 17, 0.
                EXPECT_EQ(p[3], sample == key ? 0 : 255) << depth << " bits at " << x << "," << y;
                transparent += sample == key;
            }
        }
        // Without a pixel at the key level the alpha check above would pass without having tried
        // transparency.
        EXPECT_GT(transparent, 0) << depth << " bits";
    }
}

TEST(PngFile, EveryPictureOfTheGameDecodesAsSdlImageDecodesIt) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LAGOONETTE_TEST_DATA)) {
        if (entry.path().extension() != ".png") continue;
        std::string bytes;
        ASSERT_EQ(readRegularFile(entry.path().string(), 64 << 20, bytes), FileReadResult::Read);
        Surface ours(decodePng(bytes));
        ASSERT_EQ(difference(ours.get(), referenceDecode(bytes).get()), "") << entry.path();
        ++pictures;
    }
    // Keeps the test from passing on an empty or wrong data folder, where the loop would compare
    // nothing.
    EXPECT_GT(pictures, 100);
}

TEST(PngFile, BrokenBytesDecodeToNothing) {
    const std::string whole = makePng(PNG_COLOR_TYPE_RGBA, 8, false, false, 40, 30);
    std::string flipped = whole;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);  // the data's checksum fails
    // The first 8 bytes are the PNG signature alone. Signature and header chunk take 33, so 40
    // bytes end inside the start of the next chunk.
    const std::string cases[] = {"", "not a picture at all", whole.substr(0, 8), whole.substr(0, 40),
                                 whole.substr(0, whole.size() / 2), flipped};
    for (const std::string& bytes : cases) EXPECT_EQ(decodePng(bytes), nullptr) << bytes.size() << " bytes";
}

TEST(PngFile, AWrittenPictureReadsBackExactlyOrIsNotLeftBehind) {
    TempDir dir;
    Surface pixels(SDL_CreateRGBSurfaceWithFormat(0, 33, 17, 32, SDL_PIXELFORMAT_RGBA32));
    auto* bytes = static_cast<uint8_t*>(pixels->pixels);
    // `i * 7` alone would repeat every 256 bytes; the slow `i / 97` term shifts it along. Alpha
    // bytes vary too, so colours under partial alpha must survive the round trip.
    for (int i = 0; i < pixels->pitch * pixels->h; ++i) bytes[i] = uint8_t(i * 7 + i / 97);
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(writePng(pixels.get(), path));
    // Read back with SDL_image, not `decodePng`, so a mistake shared by the game's writer and
    // reader could not hide itself.
    Surface back(IMG_Load(path.c_str()));
    ASSERT_TRUE(back);
    Surface rgba(SDL_ConvertSurfaceFormat(back.get(), SDL_PIXELFORMAT_RGBA32, 0));
    EXPECT_EQ(difference(rgba.get(), pixels.get()), "");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"shot.png"});

    const std::string nowhere = dir.file("no-such-folder/shot.png");
    EXPECT_FALSE(writePng(pixels.get(), nowhere));
    // `path` already holds the picture written above, and the listing below expects that name, and
    // no other, after both failures.
    EXPECT_FALSE(writePng(nullptr, path));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"shot.png"});
}

// Writers of one picture at once (games sharing a folder, each saving its photo): the
// file is always one of their pictures whole, and nothing is left beside it. They once
// shared one temporary name and renamed each other's half-written files into place.
TEST(PngFile, PicturesWrittenAtOnceToOnePathLeaveOneOfThemWhole) {
    TempDir dir;
    const std::string path = dir.file("GalleryImageName.png");
    std::vector<Surface> pictures;
    for (int writer = 0; writer < 4; ++writer) {
        pictures.emplace_back(SDL_CreateRGBSurfaceWithFormat(0, 240, 160, 32, SDL_PIXELFORMAT_RGBA32));
        auto* bytes = static_cast<uint8_t*>(pictures.back()->pixels);
        // The multiplier is 3 to 6 by writer, so the pictures differ from their second byte on,
        // and a file mixing two of them would match none.
        for (int i = 0; i < pictures.back()->pitch * pictures.back()->h; ++i) bytes[i] = uint8_t(i * (writer + 3) + i / 251);
    }
    for (int round = 0; round < 15; ++round) {
        std::vector<std::thread> writers;
        // Each thread stores into its own element. This holds for char, but vector<bool> packs its
        // flags into shared words, and the stores would race.
        std::vector<char> written(pictures.size(), 0);
        for (size_t writer = 0; writer < pictures.size(); ++writer)
            writers.emplace_back([&, writer] { written[writer] = writePng(pictures[writer].get(), path); });
        for (std::thread& writer : writers) writer.join();
        // Every writer must report success, including those whose picture was then replaced by
        // another's.
        EXPECT_EQ(std::count(written.begin(), written.end(), 1), 4) << "round " << round;
        std::string bytes;
        ASSERT_EQ(readRegularFile(path, 1 << 24, bytes), FileReadResult::Read);
        Surface back(decodePng(bytes));
        ASSERT_TRUE(back) << "round " << round << ": the picture does not decode";
        bool one = false;
        for (const Surface& picture : pictures) one = one || difference(back.get(), picture.get()).empty();
        EXPECT_TRUE(one) << "round " << round << ": no writer's picture";
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"GalleryImageName.png"});
    }
}
