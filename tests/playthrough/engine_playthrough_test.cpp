// The host and engine under a whole run: a headless run writes a trace that starts
// with the first scene and ends with the exit status.
#include <gtest/gtest.h>

#include "playthrough/Playthrough.h"

TEST(EnginePlaythrough, AHeadlessRunTracesItsScenesAndItsEnd) {
    Playthrough run = Playthrough::play("wait 2\ndump tree.json\nshot frame.png\n");
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_FALSE(run.trace.empty());
    // The first scene is built (and may write settings) before it is shown without a fade.
    const TraceLine* first = run.first("replace");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->t, 0);
    EXPECT_EQ(first->num("fade"), 0);
    EXPECT_EQ(run.first("enter")->t, 0);
    EXPECT_EQ(run.trace.back().ev, "exit");
    EXPECT_EQ(run.trace.back().num("status"), 0);
    EXPECT_NEAR(run.trace.back().t, 2.0, 1e-9);
    EXPECT_NE(run.dir->read("tree.json").find("\"scene\""), std::string::npos);
    EXPECT_EQ(run.dir->read("frame.png").substr(1, 3), "PNG");
}
