/*
 * Keeps one shared 64-bit state that each draw advances, so results depend on the seed and the
 * order of calls.
 */
#include "engine/base/Random.h"

namespace engine {
namespace {

// splitmix64: small, fast, and fine for game randomness.
uint64_t state = 0x5eed5eed5eedULL;

uint64_t nextBits() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(uint64_t seed) { state = seed; }
int32_t Random::next() { return static_cast<int32_t>(nextBits() >> 33); }

int32_t Random::between(int32_t low, int32_t high) {
    // Returns without drawing, so the sequence does not advance.
    if (high <= low) return low;
    // Widened to 64 bits: the full int32_t range spans 2^32.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
    return static_cast<int32_t>(low + static_cast<int64_t>(nextBits() % span));
}

// 24 bits fit a float exactly, so the result cannot round up to 1.
float Random::unit() { return static_cast<float>(nextBits() >> 40) / static_cast<float>(1ULL << 24); }

}  // namespace engine
