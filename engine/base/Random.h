// The one pseudo-random generator of the engine. Seeded by the host (`--seed`), so a
// script and a seed replay the same game.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(uint64_t seed);
    // Uniform integer in [0, 2^31).
    static int32_t next();
    // Uniform integer in [low, high], both inclusive.
    static int32_t between(int32_t low, int32_t high);
    // Uniform real in [0, 1).
    static float unit();
};

}  // namespace engine
