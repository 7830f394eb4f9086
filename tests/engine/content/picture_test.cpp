// Data pictures: the size a PNG header claims is checked before anything is decoded.
// A 3 KB file claiming 30,000 x 30,000 pixels once made the main menu take 3.5 GB.
// A picture's size comes from its header when it is asked for; its pixels when first
// needed, from its load-ready form when that is there and current, else its PNG, on a
// decoder thread when the pool runs.
#include <sys/resource.h>

#include <cstring>
#include <filesystem>

#include "engine/content/ContentTest.h"
#include "support/EndlessPicture.h"
#include "engine/content/PictureDecoder.h"
#include "engine/content/PictureFile.h"
#include "engine/content/PictureHeader.h"
#include "engine/content/Texture.h"

using namespace engine;

namespace {

uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// `png` with its header claiming another size, the header's checksum made right again
// (so only the size check can refuse it).
std::string claimingSize(std::string png, uint32_t width, uint32_t height) {
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    putBigEndian(png, 29, crc32(png.substr(12, 17)));
    return png;
}

long peakMemoryKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

class Pictures : public ContentTest {
protected:
    std::string smallPng() {
        writePicture("small.png", 8, 6);
        return data_.read("small.png");
    }
};

TEST_F(Pictures, TheHeaderCheckReadsTheClaimedSize) {
    const std::string png = smallPng();
    struct Case {
        const char* what;
        std::string bytes;
        PictureHeaderCheck result;
    };
    const Case cases[] = {
        {"a small PNG", png, PictureHeaderCheck::Fits},
        {"the largest side", claimingSize(png, 4096, 1), PictureHeaderCheck::Fits},
        {"one past it", claimingSize(png, 4097, 1), PictureHeaderCheck::TooLarge},
        {"30,000 x 30,000", claimingSize(png, 30000, 30000), PictureHeaderCheck::TooLarge},
        {"a side of 2^32 - 1", claimingSize(png, 1, 0xffffffffu), PictureHeaderCheck::TooLarge},
        {"a side of 0", claimingSize(png, 0, 6), PictureHeaderCheck::NotAPng},
        {"cut inside the header", png.substr(0, 23), PictureHeaderCheck::NotAPng},
        {"no signature", "GIF89a" + png.substr(6), PictureHeaderCheck::NotAPng},
        {"another first chunk", png.substr(0, 12) + "gAMA" + png.substr(16), PictureHeaderCheck::NotAPng},
        {"empty", "", PictureHeaderCheck::NotAPng},
    };
    for (const Case& c : cases) {
        uint32_t width = 0, height = 0;
        EXPECT_EQ(checkPngHeader(c.bytes, width, height), c.result) << c.what;
    }
    uint32_t width = 0, height = 0;
    ASSERT_EQ(checkPngHeader(png, width, height), PictureHeaderCheck::Fits);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(height, 6u);
}

TEST_F(Pictures, EveryChunkMustLieWholeInsideTheFileBeforeItIsDecoded) {
    const std::string png = smallPng();
    const std::string header = png.substr(0, 33);  // signature and IHDR
    const std::string end = png.substr(png.size() - 12);
    ASSERT_EQ(end.substr(4, 4), "IEND");
    auto chunk = [](uint32_t length, const char* type, const std::string& data) {
        std::string bytes(4, '\0');
        putBigEndian(bytes, 0, length);
        return bytes + type + data + "crc!";
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool whole;
    };
    const Case cases[] = {
        {"a whole PNG", png, true},
        {"bytes after its end", png + "trailing", true},
        {"an empty chunk before the end", header + chunk(0, "tEXt", "") + end, true},
        {"cut one byte before its end", png.substr(0, png.size() - 1), false},
        {"cut inside its pixels", png.substr(0, 45), false},
        {"no end chunk", png.substr(0, png.size() - 12), false},
        {"a chunk that claims 2 GB", header + chunk(0x7ffffff0u, "tEXt", "abc"), false},
        {"the fuzzer's endless picture", header + endlessTail(), false},
        {"a length with its top bit set", header + chunk(0x80000004u, "tEXt", "abcd") + end, false},
        {"a chunk one byte longer than what follows", header + chunk(5, "tEXt", "abcd"), false},
        {"only the signature", png.substr(0, 8), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(pngChunksWhole(c.bytes), c.whole) << c.what;
}

TEST_F(Pictures, APictureThatIsNoFittingPngIsAPlaceholderReportedOnceWithItsReason) {
    const std::string png = smallPng();
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;  // nullptr: decodes
    };
    // A header that reads gives the box at once; pixels that do not decode are found
    // when they are first needed, and the checker stands in at the header's size.
    const Case cases[] = {
        {"fine.png", png, nullptr},
        {"huge.png", claimingSize(png, 30000, 30000), "larger than the game draws"},
        {"text.png", "<html>not a picture</html>", "not a PNG"},
        {"cut.png", png.substr(0, png.size() - 20), "does not decode"},
        {"wider.png", claimingSize(png, 9, 6), "does not decode"},
        // Found by fuzzing: after the header a "bKGD" chunk that claims 64 MB of the file's
        // 84 bytes; the picture library the game had read on past the end for ever.
        {"endless.png", png.substr(0, 33) + endlessTail(), "does not decode"},
    };
    const long peakBefore = peakMemoryKilobytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.bytes);
        Texture* texture = TextureCache::instance().addImage(c.name);
        ASSERT_NE(texture, nullptr);
        const bool headerReads = !c.why || std::strcmp(c.why, "does not decode") == 0;
        EXPECT_EQ(texture->isPlaceholder(), !headerReads);
        const int headerWidth = std::strcmp(c.name, "wider.png") == 0 ? 9 : 8;
        if (headerReads) {
            EXPECT_EQ(texture->pixelsWide(), headerWidth);
        }
        ASSERT_NE(texture->surface(), nullptr);
        EXPECT_EQ(texture->isPlaceholder(), c.why != nullptr);
        if (c.why) {
            EXPECT_EQ(traceLines({"missing data file", c.name, c.why}).size(), 1u);
            texture->surface();  // asked again: reported once
            EXPECT_EQ(traceLines({"missing data file", c.name}).size(), 1u);
        }
        if (headerReads) {
            EXPECT_EQ(texture->pixelsWide(), headerWidth);
        }
    }
    // Nothing near the 3.6 GB the huge header claims was ever asked for.
    EXPECT_LT(peakMemoryKilobytes() - peakBefore, 200 * 1024);
}

// Pixels of an RGBA32 surface as one string (rows without padding), for comparing.
std::string pixelsOf(SDL_Surface* surface) {
    std::string out;
    for (int y = 0; y < surface->h; ++y)
        out.append(static_cast<const char*>(surface->pixels) + size_t(y) * size_t(surface->pitch), size_t(surface->w) * 4);
    return out;
}

class LoadReadyPictures : public Pictures {
protected:
    // A PNG with a different colour in each pixel (so a shifted row would show), its
    // load-ready form beside it, and the pixels both must give.
    void SetUp() override {
        Pictures::SetUp();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] =
                    SDL_MapRGBA(surface->format, Uint8(30 * x), Uint8(40 * y), Uint8(x * y), Uint8(255 - 9 * x));
        IMG_SavePNG(surface, data_.file("gradient.png").c_str());
        expected = pixelsOf(surface);
        form = encodeLoadReady(static_cast<unsigned char*>(surface->pixels), 7, 5, surface->pitch);
        SDL_FreeSurface(surface);
        write("gradient.rgba.lz4", form);
    }
    void TearDown() override {
        PictureDecoder::instance().stop();
        Pictures::TearDown();
    }
    // Sets the load-ready form's time `seconds` from the PNG's.
    void ageForm(int seconds) {
        namespace fs = std::filesystem;
        fs::last_write_time(data_.file("gradient.rgba.lz4"),
                            fs::last_write_time(data_.file("gradient.png")) + std::chrono::seconds(seconds));
    }
    std::string expected, form;
};

TEST_F(LoadReadyPictures, TheFormIsPreferredWhileCurrentAndGivesThePngsPixels) {
    struct Case {
        const char* what;
        int formAge;       // seconds after the PNG
        bool fromForm;
    } cases[] = {
        {"written after the PNG", 5, true},
        {"as old as the PNG", 0, true},
        {"older than the PNG (the PNG changed since)", -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ageForm(c.formAge);
        PictureSource source;
        const char* why = nullptr;
        ASSERT_TRUE(openPicture("gradient.png", source, why));
        EXPECT_EQ(source.loadReady, c.fromForm);
        EXPECT_EQ(source.width, 7u);
        EXPECT_EQ(source.height, 5u);
        SDL_Surface* surface = decodePicture(source, why);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(pixelsOf(surface), expected);
        SDL_FreeSurface(surface);
    }
}

TEST_F(LoadReadyPictures, ABrokenFormIsMissingWhenDrawnAndABadHeaderFallsBackToThePng) {
    struct Case {
        const char* what;
        std::string bytes;
        bool placeholder;  // else the PNG's pixels
        int width;         // the box laid out from the header that was read
    } cases[] = {
        {"cut short", form.substr(0, form.size() - 3), true, 7},
        {"claims another size", form.substr(0, 8) + std::string("\x08\0\0\0\x05\0\0\0", 8) + form.substr(16), true, 8},
        {"no signature", "RGBLZ4\n" + form.substr(7), false, 7},
        {"a side of 0", form.substr(0, 8) + std::string(4, '\0') + form.substr(12), false, 7},
        {"larger than the game draws", form.substr(0, 8) + std::string("\0\x10\x10\0", 4) + form.substr(12), false, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureCache::instance().removeAllTextures();
        FileLookup::instance().resetReports();
        const size_t reportedBefore = traceLines({"\"ev\": \"missing\"", "gradient.png"}).size();
        write("gradient.rgba.lz4", c.bytes);
        ageForm(1);
        Texture* texture = TextureCache::instance().addImage("gradient.png");
        EXPECT_EQ(texture->pixelsWide(), c.width);
        ASSERT_NE(texture->surface(), nullptr);
        EXPECT_EQ(texture->isPlaceholder(), c.placeholder);
        if (!c.placeholder) {
            EXPECT_EQ(pixelsOf(texture->surface()), expected);
        }
        EXPECT_EQ(traceLines({"\"ev\": \"missing\"", "gradient.png"}).size() - reportedBefore, c.placeholder ? 1u : 0u);
    }
}

// The packer works out once whether a picture has a see-through pixel and writes it in
// the header: the renderer's question is answered without decoding. A file of the
// first version (no such fact) still reads, and the answer comes from its pixels.
TEST_F(LoadReadyPictures, OpacityComesFromTheHeaderAndFirstVersionFilesStillRead) {
    SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(solid, nullptr, SDL_MapRGBA(solid->format, 10, 200, 30, 255));
    const std::string solidForm = encodeLoadReady(static_cast<unsigned char*>(solid->pixels), 6, 4, solid->pitch);
    IMG_SavePNG(solid, data_.file("solid.png").c_str());
    SDL_FreeSurface(solid);
    // The first version: signature ending in a line feed, width, height, then the pixels.
    auto firstVersion = [](const std::string& bytes) { return bytes.substr(0, 7) + "\n" + bytes.substr(8, 8) + bytes.substr(20); };
    struct Case {
        const char* what;
        const char* name;
        std::string bytes;
        PictureOpacity fromHeader;
        bool opaque;
    } cases[] = {
        {"see-through pixels", "gradient", form, PictureOpacity::Translucent, false},
        {"every pixel opaque", "solid", solidForm, PictureOpacity::Opaque, true},
        {"first version, see-through", "gradient", firstVersion(form), PictureOpacity::Unknown, false},
        {"first version, opaque", "solid", firstVersion(solidForm), PictureOpacity::Unknown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::instance().drain();
        const std::string png = std::string(c.name) + ".png";
        write(std::string(c.name) + ".rgba.lz4", c.bytes);
        namespace fs = std::filesystem;
        fs::last_write_time(data_.file(std::string(c.name) + ".rgba.lz4"),
                            fs::last_write_time(data_.file(png)) + std::chrono::seconds(1));
        PictureSource source;
        const char* why = nullptr;
        ASSERT_TRUE(openPicture(png, source, why));
        ASSERT_TRUE(source.loadReady);
        EXPECT_EQ(source.opacity, c.fromHeader);
        Texture* texture = TextureCache::instance().addImage(png);
        EXPECT_EQ(texture->isOpaque(), c.opaque);
        // Answered from the header, the pixels are still to be decoded (no decoder threads here).
        EXPECT_EQ(texture->pixelsReady(), c.fromHeader == PictureOpacity::Unknown);
        SDL_Surface* pixels = texture->surface();
        ASSERT_NE(pixels, nullptr);
        EXPECT_FALSE(texture->isPlaceholder());
        if (std::string(c.name) == "gradient") {
            EXPECT_EQ(pixelsOf(pixels), expected);
        }
    }
}

TEST_F(LoadReadyPictures, DecoderThreadsGiveTheSamePixelsAndATextureLetGoEarlyIsHarmless) {
    if (PictureDecoder::instance().start(2) == 0) GTEST_SKIP() << "a single core: no decoder threads";
    for (int i = 0; i < 20; ++i) writePicture("flat" + std::to_string(i) + ".png", 30 + i, 20);
    std::vector<RefPtr<Texture>> kept;
    for (int i = 0; i < 20; ++i) {
        Texture* texture = TextureCache::instance().addImage("flat" + std::to_string(i) + ".png");
        if (i % 2) kept.emplace_back(texture);
    }
    kept.emplace_back(TextureCache::instance().addImage("gradient.png"));
    TextureCache::instance().removeAllTextures();
    engine::AutoreleasePool::instance().drain();  // the even ones die, decoded or not
    for (RefPtr<Texture>& texture : kept) {
        SDL_Surface* surface = texture->surface();
        ASSERT_NE(surface, nullptr);
        EXPECT_FALSE(texture->isPlaceholder()) << texture->key();
        EXPECT_EQ(surface->w, texture->pixelsWide());
    }
    EXPECT_EQ(pixelsOf(kept.back()->surface()), expected);
    EXPECT_TRUE(traceLines({"missing"}).empty());
}
