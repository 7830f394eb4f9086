// The window's frame-gap log, fed frames at chosen moments: gaps are counted from one
// hand-over to the display to the next (the present's own time is reported beside, not
// in the gap); a frame a little over the beat is counted, a late or held one listed
// with where its time went.
#include <gtest/gtest.h>

#include "host/FrameGapLog.h"
#include "support/TempDir.h"

using host::FrameGapLog;

TEST(FrameGapLog, GapsRunFromHandOverToHandOverAndHeldFramesSayWhy) {
    using namespace std::chrono;
    const FrameGapLog::Clock::time_point start{};
    FrameGapLog log;
    double at = 0;  // ms since the first frame
    auto frame = [&](double gapMs, FrameGapLog::Parts parts) {
        at += gapMs;
        log.handedOver(start + duration_cast<FrameGapLog::Clock::duration>(duration<double, std::milli>(at)),
                       at / 1000, nullptr, parts);
    };
    frame(0, {});
    for (int i = 0; i < 8; ++i) frame(33.3, {0.1, 9.0, 0.4, 0.0});
    frame(33.3, {0.1, 9.0, 2.5, 0.0});  // a slow present does not stretch the gap
    frame(34.0, {0.1, 9.0, 0.4, 0.0});  // over a frame, within the system's jitter
    frame(35.2, {0.2, 9.0, 0.4, 0.0});  // late
    frame(61.5, {4.0, 55.0, 0.5, 1.0});  // held
    frame(32.6, {0.1, 9.0, 0.4, 0.0});

    TempDir dir;
    ASSERT_TRUE(log.write(dir.file("gaps.txt")));
    EXPECT_EQ(dir.read("gaps.txt"),
              "frames 13\n"
              "median gap 33 ms (whole milliseconds)\n"
              "99th percentile gap 61 ms\n"
              "longest gap 61.5 ms\n"
              "gaps over 33.4 ms: 3\n"
              "longest present 2.5 ms\n"
              "held frames (gaps over 50 ms): 1\n"
              "late 35.2 ms at 0.369 s in  (step 0.2 ms, drawing 9.0 ms, present 0.4 ms, uploads 0.0 ms)\n"
              "held 61.5 ms at 0.430 s in  (step 4.0 ms, drawing 55.0 ms, present 0.5 ms, uploads 1.0 ms)\n");
    EXPECT_FALSE(log.write(dir.file("no/such/folder/gaps.txt")));
}
