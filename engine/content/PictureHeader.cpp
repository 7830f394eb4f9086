/*
 * Vets PNG bytes without decoding them: one check reads the claimed size from the first 24 bytes,
 * the other walks the chunk lengths up to "IEND", and neither verifies a checksum.
 */
#include "engine/content/PictureHeader.h"

#include <cstring>

namespace engine {

namespace {

// The casts come before the shifts because a byte promotes to int, where a value of 0x80 or more
// shifted by 24 would overflow. Bytes 00 00 03 C0 give 960.
uint32_t bigEndian(const unsigned char* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

}  // namespace

PictureHeaderCheck checkPngHeader(std::string_view bytes, uint32_t& width, uint32_t& height, int largestSide) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the first chunk: length 13, type "IHDR", width, height.
    if (bytes.size() < 24) return PictureHeaderCheck::NotAPng;
    const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(head, signature, sizeof signature) != 0) return PictureHeaderCheck::NotAPng;
    if (bigEndian(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) return PictureHeaderCheck::NotAPng;
    width = bigEndian(head + 16);
    height = bigEndian(head + 20);
    if (width == 0 || height == 0) return PictureHeaderCheck::NotAPng;
    // A limit of zero or less becomes 0, so any picture is then TooLarge.
    const uint32_t largest = largestSide > 0 ? uint32_t(largestSide) : 0;
    if (width > largest || height > largest) return PictureHeaderCheck::TooLarge;
    return PictureHeaderCheck::Fits;
}

bool pngChunksWhole(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // A chunk: length (at most 2^31 - 1), type, that many bytes, checksum.
    for (size_t at = 8; at <= bytes.size() && bytes.size() - at >= 12;) {
        const uint32_t length = bigEndian(data + at);
        // The loop condition has left at least 12 bytes, so the subtraction can't wrap.
        if (length > 0x7fffffffu || length > bytes.size() - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;
}

}  // namespace engine
