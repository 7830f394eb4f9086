/*
 * Keeps the costs of drawn frames after the first, whose wall-clock time it notes instead, and
 * writes them out as text.
 */
#include "host/FrameCosts.h"

#include <cstdio>

namespace host {

void FrameCosts::drawn(Clock::time_point passStart) {
    const Clock::time_point now = Clock::now();
    if (firstFrameEpochMs_ < 0) {
        firstFrameEpochMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
        return;  // the first frame's pass is the load, not a steady frame
    }
    // Once the reserved room is full, later costs are dropped, so push_back never reallocates in
    // the middle of a run.
    if (costsMs_.size() < costsMs_.capacity())
        costsMs_.push_back(std::chrono::duration<double, std::milli>(now - passStart).count());
}

bool FrameCosts::write(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "first-frame-epoch-ms %.3f\n", firstFrameEpochMs_);
    for (double ms : costsMs_) std::fprintf(file, "%.4f\n", ms);
    return std::fclose(file) == 0;
}

}  // namespace host
