// Data pictures: the size a PNG header claims is checked before anything is decoded.
// A 3 KB file claiming 30,000 x 30,000 pixels once made the main menu take 3.5 GB.
#include <sys/resource.h>

#include "content/ContentTest.h"
#include "engine/content/PictureHeader.h"
#include "engine/content/Texture.h"

using namespace engine;

namespace {

// Starts from one real 8 x 6 PNG and forges its bytes into cases that are too large, cut or not
// PNGs at all. The forged bytes go first straight to checkPngHeader, then into files that
// TextureCache loads, where each failure must give a placeholder and one trace line. Peak memory
// is read before and after those loads, so an allocation made on the strength of a false header
// shows up even if it is freed at once.
uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xedb88320u : crc >> 1;
    }
    return ~crc;
}

// Overwrites four bytes in place, highest first, so the string must already reach at + 4. 30000 is
// 0x7530 and is stored as 00 00 75 30.
void putBigEndian(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (24 - 8 * i));
}

// `png` with its header claiming another size, the header's checksum made right again
// (so only the size check can refuse it).
std::string claimingSize(std::string png, uint32_t width, uint32_t height) {
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // Must follow both size writes: the checksum covers the 4-byte chunk type at 12 and the 13
    // data bytes after it, 17 in all, and is stored right behind them at 29.
    putBigEndian(png, 29, crc32(png.substr(12, 17)));
    return png;
}

// On Linux ru_maxrss is a high-water mark in kilobytes. It does not fall when memory is freed.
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
    // The height occupies bytes 20 to 23, so a cut to 23 bytes loses just its last one. The gAMA
    // row replaces the chunk type at 12 to 15.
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

TEST_F(Pictures, APictureThatIsNoFittingPngIsAPlaceholderReportedOnceWithItsReason) {
    const std::string png = smallPng();
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;  // nullptr: decodes
    };
    // cut.png keeps its header whole, so the size check passes and the failure has to come from
    // decoding.
    const Case cases[] = {
        {"fine.png", png, nullptr},
        {"huge.png", claimingSize(png, 30000, 30000), "larger than the game draws"},
        {"text.png", "<html>not a picture</html>", "not a PNG"},
        {"cut.png", png.substr(0, png.size() - 20), "does not decode"},
    };
    const long peakBefore = peakMemoryKilobytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.name, c.bytes);
        Texture* texture = TextureCache::instance().addImage(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->isPlaceholder(), c.why != nullptr);
        if (c.why) {
            EXPECT_EQ(traceLines({"missing data file", c.name, c.why}).size(), 1u);
        }
    }
    // Nothing near the 3.6 GB the huge header claims was ever asked for.
    EXPECT_LT(peakMemoryKilobytes() - peakBefore, 200 * 1024);
}
