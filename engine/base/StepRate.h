// The one step rate of the game: the stage, the actions, the timers, the physics world
// and the host all advance simulated time in whole steps of 1/30 s. A span of S seconds
// lasts round(S × 30) steps, never fewer than 0.
#pragma once

#include <cmath>

namespace engine {

inline constexpr int kStepsPerSecond = 30;
inline constexpr float kStepSeconds = 1.0f / kStepsPerSecond;

inline int secondsToSteps(double seconds) {
    return seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * kStepsPerSecond));
}
inline double stepsToSeconds(long long steps) { return double(steps) / kStepsPerSecond; }

}  // namespace engine
