// The window's frame-gap log (--frame-log FILE): the wall time between one frame handed
// to the display (finished, its present called) and the next, kept over the whole run
// in a fixed histogram (nothing is allocated per frame), written at the end: how many
// frames, the median, the 99th percentile and the longest gap, how many gaps passed the
// 33 ms a 30 fps frame may take, the longest present (the display server taking the
// picture, after the game has let it go), how many frames were held (a gap of more than
// one and a half frames, 50 ms: one the eye sees), and each late frame (more than a
// frame and 1 ms) with the simulated time, the scene it came in and where the time
// went (the game's step, drawing, the present, uploads after it).
#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

namespace engine {
class Scene;
}

namespace host {

class FrameGapLog {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kBudgetMs = 33.4;
    // Past a frame and 1 ms of the system's jitter a frame is late: listed one by one.
    static constexpr double kLateMs = 34.3;
    static constexpr double kHeldMs = 50.0;

    // Where the time between two frames went, in milliseconds.
    struct Parts {
        double stepMs = 0, drawMs = 0, presentMs = 0, uploadMs = 0;
    };
    // Call after each present with the moment it was called, the simulated time, the
    // running scene and the parts of the pass that led to it (the uploads: those after
    // the last present).
    void handedOver(Clock::time_point when, double simulatedSeconds, const engine::Scene* scene, const Parts& parts);
    // Writes the report; false when the file cannot be written.
    bool write(const std::string& path) const;

    long long frames() const { return frames_; }
    double longestMs() const { return longestMs_; }

private:
    static constexpr int kMostLate = 256;  // late frames listed one by one
    struct Late {
        double ms, simulatedSeconds;
        Parts parts;
        char scene[48];
    };
    double percentileMs(double fraction) const;

    Clock::time_point last_{};
    bool started_ = false;
    long long frames_ = 0;
    double longestMs_ = 0;
    double longestPresentMs_ = 0;
    std::array<long long, 1001> histogram_{};  // whole milliseconds; the last counts 1000+
    std::array<Late, kMostLate> late_{};
    int lateCount_ = 0;
    long long heldTotal_ = 0;
    long long overBudget_ = 0;
};

}  // namespace host
