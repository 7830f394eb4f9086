// The animation recipes (end states and cycle lengths), the eye-follow placement with
// its edge bound, the quadrant code and the touch gate.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Sprite.h"
#include "services/Animations.h"
#include "services/ServicesTest.h"

using engine::Vec2;

// Gives the tests that need scenes, the store or the trace their own suite name. The pure
// calculations below use plain TEST and skip that set-up.
class AnimationsTest : public ServicesTest {};

// Seen from p with y up, the codes run anticlockwise from 1 at the upper right to 4 at the lower
// right. Being equal on either axis gives 0, even when the other axis differs.
TEST(Quadrant, StrictComparisonsAndLevelAxes) {
    struct Case {
        Vec2 p, q;
        int expected;
    } cases[] = {
        {{100, 100}, {150, 150}, 1}, {{100, 100}, {50, 150}, 2}, {{100, 100}, {50, 50}, 3},
        {{100, 100}, {150, 50}, 4},  {{100, 100}, {100, 150}, 0}, {{100, 100}, {150, 100}, 0},
        {{100, 100}, {100, 100}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Animations::getQuardent(c.p, c.q), c.expected) << c.q.x << "," << c.q.y;
}

TEST(EyeOffset, FollowsTheFormulaAndStaysBoundedNearTheEdges) {
    struct Case {
        Vec2 lens, target, expected;
    } cases[] = {
        // Centre lens: 3 * (960 - 480) / 480 = 3 to the right, 3 * (0 - 320) / 320 = -3 down.
        {{480, 320}, {960, 0}, {3, -3}},
        {{480, 320}, {600, 400}, {3.0f * 120 / 480, 3.0f * 80 / 320}},
        // Level with the lens on one axis: no move on that axis.
        {{480, 320}, {480, 500}, {0, 3.0f * 180 / 320}},
        {{480, 320}, {100, 320}, {3.0f * -380 / 480, 0}},
        // Near the right and top edges the plain ratio would be huge: bounded to A.
        {{955, 635}, {0, 0}, {-3, -3}},
        {{959.9f, 639.9f}, {100, 100}, {-3, -3}},
        // On or past the edge (zero or negative room): still finite and bounded.
        {{960, 640}, {100, 700}, {-3, 3}},
        {{1000, 700}, {1200, 100}, {3, -3}},
    };
    for (const Case& c : cases) {
        Vec2 offset = Animations::eyeOffset(3.0f, c.lens, c.target);
        // A division by zero room would give an infinity or NaN, so this stops before the
        // comparisons.
        ASSERT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y));
        EXPECT_NEAR(offset.x, c.expected.x, 1e-4) << "lens " << c.lens.x << "," << c.lens.y;
        EXPECT_NEAR(offset.y, c.expected.y, 1e-4) << "lens " << c.lens.x << "," << c.lens.y;
    }
}

TEST_F(AnimationsTest, IMoverPlacesTheLensOffHomeFromItsWorldPosition) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* head = engine::Node::create();
    head->setPosition(400, 300);
    scene->addChild(head);
    engine::Node* lens = engine::Node::create();
    lens->setPosition(80, 20);  // world (480, 320)
    head->addChild(lens);
    // A movement already under way, which iMover must stop: left running, it would carry the lens
    // away from the place just set.
    lens->runAction(engine::moveBy(5, Vec2(100, 0)));

    // The offset comes from the world position (480, 320) but is added to the home given in the
    // parent's space: 80 + 3 * (960 - 480) / 480 = 83, and 20 + 0.
    Animations::iMover(3.0f, lens, Vec2(80, 20), Vec2(960, 320));
    EXPECT_EQ(lens->numberOfRunningActions(), 0);
    EXPECT_NEAR(lens->position().x, 83, 1e-4);
    EXPECT_NEAR(lens->position().y, 20, 1e-4);
    EXPECT_EQ(traced({"\"log\"", "eye position  = 480.000000,320.000000"}).size(), 1u);
    EXPECT_EQ(traced({"\"log\"", "\"text\": \"0\""}).size(), 1u);  // level on the y axis

    // A missing lens is skipped.
    Animations::iMover(3.0f, nullptr, Vec2(80, 20), Vec2(0, 0));
    // The count is still the 1 from the first call, so the null lens logged nothing.
    EXPECT_EQ(traced({"eye position"}).size(), 1u);
}

TEST_F(AnimationsTest, ScaleUpDownCyclesEveryFourPeriodsForever) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* button = engine::Node::create();
    scene->addChild(button);
    // Four periods of 0.3 s make 1.2 s, which is 36 steps at 30 steps a second.
    Animations::scaleUpDown(button, 0.3f, 1.1f, 1.0f);
    steps(18);  // half of the 1.2 s cycle: the bounce curve is at 0.5, the end of "scale to a"
    EXPECT_NEAR(button->scale(), 1.1f, 1e-3);
    steps(18);
    EXPECT_NEAR(button->scale(), 1.0f, 1e-3);
    // Ten more whole cycles and a half: the scale is back at its peak, so the repeats do not
    // drift.
    steps(36 * 10 + 18);
    EXPECT_NEAR(button->scale(), 1.1f, 1e-3);
    EXPECT_EQ(button->numberOfRunningActions(), 1);
    // A second call adds another endless action beside the first instead of replacing it, so
    // callers should start it once per node.
    Animations::scaleUpDown(button, 0.3f, 1.1f, 1.0f);
    EXPECT_EQ(button->numberOfRunningActions(), 2);
}

TEST_F(AnimationsTest, ShakeNodeEaseGoesOutAndBackEveryTwoPeriods) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* hand = engine::Node::create();
    hand->setPosition(200, 100);
    scene->addChild(hand);
    // One period of 0.5 s is 15 steps: out to 100 - 5 = 95, then 15 more back to 100.
    Animations::shakeNodeEase(hand, 0, -5, 0.5f);
    steps(15);
    EXPECT_NEAR(hand->position().y, 95, 1e-3);
    steps(15);
    EXPECT_NEAR(hand->position().y, 100, 1e-3);
    EXPECT_NEAR(hand->position().x, 200, 1e-3);
    // Seven further round trips end at the same height, so the relative moves cancel out exactly.
    steps(30 * 7);
    EXPECT_NEAR(hand->position().y, 100, 1e-3);
    EXPECT_EQ(hand->numberOfRunningActions(), 1);
}

TEST_F(AnimationsTest, PlayAnimationOrderAndLength) {
    struct Case {
        bool reverse;
        const char* first;
        const char* last;
    } cases[] = {{false, "play/lowerArm/0.png", "play/lowerArm/3.png"},
                 {true, "play/lowerArm/3.png", "play/lowerArm/0.png"}};
    for (const Case& c : cases) {
        engine::Scene* scene = runEmptyScene();
        engine::Sprite* limb = engine::Sprite::create();
        scene->addChild(limb);
        // 4 pictures, 0.1 s (3 steps) each, twice: 24 steps.
        Animations::playAnimation(limb, 4, "play/lowerArm/", 0.1f, 2, c.reverse);
        steps(1);
        EXPECT_EQ(limb->picturePath(), c.first);
        // Step 23 of 24: the second pass is on its last picture and the action is still running.
        // Two more steps take it past the end.
        steps(22);
        EXPECT_EQ(limb->picturePath(), c.last);
        EXPECT_EQ(limb->numberOfRunningActions(), 1);
        steps(2);
        EXPECT_EQ(limb->numberOfRunningActions(), 0);
        resetEngine();
    }
}

namespace {
// Adds nothing of its own, so whatever opens the gate below comes from building the Animations
// base.
class GateLayer : public Animations {};
}  // namespace

TEST_F(AnimationsTest, TouchGateLivesInTheStoreAndOpensWithEveryNewObject) {
    EXPECT_TRUE(Animations::isSceneTouchEnable());  // absent key reads open
    Animations::disableSceneTouch();
    EXPECT_FALSE(Animations::isSceneTouchEnable());
    // The default passed is the opposite of the expected value, here and at the end of the test,
    // so a key that was never written would fail.
    EXPECT_FALSE(engine::Settings::instance().getBool("touchState", true));
    engine::createNode<GateLayer>();  // built, not shown
    EXPECT_TRUE(Animations::isSceneTouchEnable());
    Animations::disableSceneTouch();
    Animations::enableSceneTouch();
    EXPECT_TRUE(engine::Settings::instance().getBool("touchState", false));
}

TEST_F(AnimationsTest, RunSceneFadesForFourTenthsOfASecond) {
    runEmptyScene();
    engine::Scene* next = engine::Scene::create();
    Animations::runScene(next);
    // The new scene counts as the running one at once, while the fade is still going on.
    EXPECT_EQ(engine::Stage::instance().runningScene(), next);
    EXPECT_TRUE(engine::Stage::instance().inTransition());
    // 0.4 s is 12 steps: after 11 the fade is still on, and the twelfth ends it.
    steps(11);
    EXPECT_TRUE(engine::Stage::instance().inTransition());
    steps(1);
    EXPECT_FALSE(engine::Stage::instance().inTransition());
    EXPECT_EQ(traced({"\"replace\"", "\"fade\": 0.4"}).size(), 1u);
    Animations::runWithInterScene(engine::Scene::create());
    // The trace also holds the first replacement, so 2 means one more with the same fade.
    EXPECT_EQ(traced({"\"replace\"", "\"fade\": 0.4"}).size(), 2u);
}
