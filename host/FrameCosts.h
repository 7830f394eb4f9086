// What each drawn frame cost the main thread (--frame-costs FILE): the step and the
// drawing, from the step's start (after any wait for it) to the end of the present;
// and when the first frame was drawn, as wall-clock milliseconds since the epoch, so
// whoever started the process can tell its load time. The browser's page measures the
// same two things (host/web/shell.html); the web benchmark compares them
// (./bench --web).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace host {

class FrameCosts {
public:
    using Clock = std::chrono::steady_clock;

    // Room for `frames` costs up front, so recording allocates nothing.
    explicit FrameCosts(size_t frames) { costsMs_.reserve(frames); }
    // A frame drawn, whose step began at `passStart`.
    void drawn(Clock::time_point passStart);
    // Writes "first-frame-epoch-ms N" and then one cost a line (ms); false when the file
    // cannot be written.
    bool write(const std::string& path) const;

private:
    double firstFrameEpochMs_ = -1;
    std::vector<double> costsMs_;
};

}  // namespace host
