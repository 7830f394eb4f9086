// The progress bar: which part of its picture shows for a midpoint, change rate and
// percentage; the texture coordinates of that part; the action that fills it.
#include "engine/actions/Action.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/NodesTest.h"

using namespace engine;

class ProgressBars : public EngineTest {
protected:
    // At 200 by 20 units, one percent of the width is 2 units and one percent of the height 0.2,
    // so the expected numbers below can be worked out by hand.
    ProgressBar* bar() { return ProgressBar::createWithSprite(Sprite::createWithTexture(flatTexture(200, 20))); }
};

TEST_F(ProgressBars, ShownPartForMidpointRateAndPercentage) {
    struct Case {
        const char* what;
        // The rate says which axes the percentage shrinks; an axis with rate 0 shows whole. The
        // midpoint places the shown part within the full picture: at 50 percent the width is 100,
        // and the left edge is midpoint times the remaining 100, so 0, 50 or 100 for midpoints 0,
        // 0.5 and 1.
        Vec2 midpoint, rate;
        float percent;
        Rect shown;
    };
    const Case cases[] = {
        {"from the left, empty", {0, 0.5f}, {1, 0}, 0, {0, 0, 0, 20}},
        {"from the left, a quarter", {0, 0.5f}, {1, 0}, 25, {0, 0, 50, 20}},
        {"from the left, full", {0, 0.5f}, {1, 0}, 100, {0, 0, 200, 20}},
        {"from the right, half", {1, 0.5f}, {1, 0}, 50, {100, 0, 100, 20}},
        {"from the middle out, half", {0.5f, 0.5f}, {1, 0}, 50, {50, 0, 100, 20}},
        {"from the bottom, half", {0.5f, 0}, {0, 1}, 50, {0, 0, 200, 10}},
        {"both axes from a corner", {0, 0}, {1, 1}, 50, {0, 0, 100, 10}},
        {"above 100 is full", {0, 0.5f}, {1, 0}, 150, {0, 0, 200, 20}},
        {"below 0 is empty", {0, 0.5f}, {1, 0}, -20, {0, 0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new bar for each case, so no midpoint, rate or percentage carries over from the one
        // before.
        ProgressBar* progress = bar();
        progress->setMidpoint(c.midpoint);
        progress->setBarChangeRate(c.rate);
        progress->setPercentage(c.percent);
        const Rect shown = progress->filledRect();
        EXPECT_NEAR(shown.minX(), c.shown.minX(), 1e-3);
        EXPECT_NEAR(shown.minY(), c.shown.minY(), 1e-3);
        EXPECT_NEAR(shown.size.width, c.shown.size.width, 1e-3);
        EXPECT_NEAR(shown.size.height, c.shown.size.height, 1e-3);
    }
}

TEST_F(ProgressBars, DrawsTheShownPartWithTheMatchingPartOfThePicture) {
    ProgressBar* progress = bar();
    // With the anchor in the corner, vertex x counts from the picture's left edge, which the
    // comparison of u and x in the loop needs.
    progress->setAnchorPoint({0, 0});
    // Midpoint and rate stay at their defaults, so the 80 expected below also pins down that a new
    // bar fills from the left.
    progress->setPercentage(40);
    DrawList list = collectTree(progress);
    ASSERT_EQ(list.vertices.size(), 4u);
    float maxX = 0, maxU = 0;
    for (const DrawVertex& v : list.vertices) {
        maxX = std::max(maxX, v.x);
        maxU = std::max(maxU, v.u);
        // A whole picture squeezed into the shown part would fail here: u would be 1 at x 80,
        // giving 200 instead of 80.
        EXPECT_NEAR(v.u * 200, v.x, 1e-3);  // one texture pixel per design unit
    }
    EXPECT_NEAR(maxX, 80, 1e-3);
    EXPECT_NEAR(maxU, 0.4, 1e-5);

    // An empty bar has to add no draw command at all, not a quad of zero width.
    progress->setPercentage(0);
    EXPECT_TRUE(collectTree(progress).commands.empty());
}

TEST_F(ProgressBars, ProgressActionFillsOverItsSecondsAndStoppingItCancelsWhatFollows) {
    Scene* scene = runEmptyScene();
    ProgressBar* progress = bar();
    scene->addChild(progress);
    bool ended = false;
    progress->runAction(sequence({progressTo(1.0f, 100), call([&] { ended = true; })}));
    // A step is 1/30 s, so 15 steps are half of the one-second fill.
    steps(15);
    EXPECT_NEAR(progress->percentage(), 50, 1e-3);
    steps(15);
    EXPECT_NEAR(progress->percentage(), 100, 1e-3);
    // One step of slack for the call that follows the fill in the sequence.
    steps(1);
    EXPECT_TRUE(ended);

    ended = false;
    // The bar stands at 100 here, but the action starts from its own 20: half way is 20 + 40 * 0.5
    // = 40, where a start from 100 would give 80.
    progress->runAction(sequence({progressFromTo(1.0f, 20, 60), call([&] { ended = true; })}));
    steps(15);
    EXPECT_NEAR(progress->percentage(), 40, 1e-3);
    progress->stopAllActions();
    // Twice the 15 steps the action still had to go, so one that survived the stop would have
    // reached 60 and set the flag.
    steps(30);
    EXPECT_NEAR(progress->percentage(), 40, 1e-3);
    EXPECT_FALSE(ended);
}

TEST_F(ProgressBars, OnAnotherNodeTheActionOnlyWaits) {
    Scene* scene = runEmptyScene();
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(progressTo(0.5f, 100));
    // The action lasts 15 steps; it has to end and be removed even though a plain node has no
    // percentage to fill.
    steps(20);
    EXPECT_EQ(plain->numberOfRunningActions(), 0);
}
