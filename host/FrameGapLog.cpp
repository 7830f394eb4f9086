/*
 * Turns a stream of present times into a report. Each handedOver call measures the gap since the
 * previous call and folds it into running counters, a histogram and a bounded list of late frames;
 * write prints them at the end, with percentileMs reading the median and 99th percentile back from
 * the histogram.
 */
#include "host/FrameGapLog.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/Scene.h"

namespace host {

void FrameGapLog::handedOver(Clock::time_point now, double simulatedSeconds, const engine::Scene* scene,
                             const Parts& parts) {
    // Taken before the started_ test, so the first present counts although it has no gap yet. Ten
    // calls give ten presents but nine in frames_.
    longestPresentMs_ = std::max(longestPresentMs_, parts.presentMs);
    if (started_) {
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        ++frames_;
        // The cast drops the fraction and the clamp keeps the index within the 1001 bins: 33.9 ms
        // lands in bin 33, 2500 ms in bin 1000.
        ++histogram_[size_t(std::clamp(ms, 0.0, 1000.0))];
        longestMs_ = std::max(longestMs_, ms);
        if (ms > kBudgetMs) ++overBudget_;
        if (ms > kHeldMs) ++heldTotal_;
        if (ms > kLateMs) {
            // Once the list is full the earliest late frames stay, and later ones show only in the
            // counters.
            if (lateCount_ < kMostLate) {
                Late& late = late_[size_t(lateCount_++)];
                late.ms = ms;
                late.simulatedSeconds = simulatedSeconds;
                late.parts = parts;
                // Only a late frame names its scene: the title is made, not kept.
                std::snprintf(late.scene, sizeof late.scene, "%s", scene ? scene->title().c_str() : "");
            }
        }
    }
    started_ = true;
    last_ = now;
}

double FrameGapLog::percentileMs(double fraction) const {
    // The rank of the gap sought, rounded to nearest: the median of 5 gaps is the 3rd smallest. At
    // least 1, so empty bins at the start are passed over.
    const long long wanted = std::max(1LL, (long long)(fraction * double(frames_) + 0.5));
    long long seen = 0;
    for (size_t ms = 0; ms < histogram_.size(); ++ms) {
        seen += histogram_[ms];
        if (seen >= wanted) return double(ms);
    }
    return longestMs_;
}

bool FrameGapLog::write(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fprintf(file, "frames %lld\n", frames_);
    std::fprintf(file, "median gap %.0f ms (whole milliseconds)\n", percentileMs(0.5));
    std::fprintf(file, "99th percentile gap %.0f ms\n", percentileMs(0.99));
    std::fprintf(file, "longest gap %.1f ms\n", longestMs_);
    std::fprintf(file, "gaps over %.1f ms: %lld\n", kBudgetMs, overBudget_);
    std::fprintf(file, "longest present %.1f ms\n", longestPresentMs_);
    std::fprintf(file, "held frames (gaps over %.0f ms): %lld\n", kHeldMs, heldTotal_);
    for (int i = 0; i < lateCount_; ++i) {
        const Late& late = late_[size_t(i)];
        std::fprintf(file, "%s %.1f ms at %.3f s in %s (step %.1f ms, drawing %.1f ms, present %.1f ms, uploads %.1f ms)\n",
                     late.ms > kHeldMs ? "held" : "late", late.ms, late.simulatedSeconds, late.scene, late.parts.stepMs, late.parts.drawMs,
                     late.parts.presentMs, late.parts.uploadMs);
    }
    // Closing flushes what is still buffered, so a write that fails only then also returns false.
    return std::fclose(file) == 0;
}

}  // namespace host
