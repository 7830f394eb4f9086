// Actions and easing: curve values against their formulas, and composite actions
// ending on exactly the step their durations add up to.
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "support/EngineTest.h"

using namespace engine;

// Checks easing curves at single points and at both ends, then runs actions on nodes of a live
// scene and counts steps. The expected numbers rest on 30 steps to the second, so 0.5 s is 15
// steps. Timing cases go through stepOfEnd, which puts a callback behind the action; the other
// tests advance a fixed number of steps and read the node's state. A scene must be running before
// a node's actions can progress.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
    // Rows that leave this out get 0.3. Only the last elastic row passes its own period, 0.45,
    // which shows that the argument reaches the curve.
    float period = 0.3f;
};

class EaseCurve : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, MatchesItsFormula) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(easeValue(c.ease, c.t, c.period), c.expected, 1e-4f);
}

// Several rows follow from one another: BounceIn at 0.5 is 1 - 0.765625 = 0.234375, and
// BounceInOut at 0.25 is half of that. ElasticOut at 0.5 with period 0.3 is 1 + 2^-5 * sin(150
// degrees) = 1.015625.
INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve, testing::Values(
    EaseCase{Ease::SineIn, 0.5f, 1 - std::cos(3.14159265f / 4)},
    EaseCase{Ease::SineOut, 0.5f, std::sin(3.14159265f / 4)},
    EaseCase{Ease::SineInOut, 0.25f, 0.5f * (1 - std::cos(3.14159265f / 4))},
    EaseCase{Ease::CubicIn, 0.5f, 0.125f},
    EaseCase{Ease::CubicOut, 0.5f, 0.875f},
    EaseCase{Ease::CubicInOut, 0.25f, 0.0625f},
    EaseCase{Ease::CubicInOut, 0.75f, 0.9375f},
    EaseCase{Ease::ExpoIn, 0.5f, 0.03125f},
    EaseCase{Ease::ExpoOut, 0.5f, 0.96875f},
    EaseCase{Ease::ExpoInOut, 0.25f, 0.015625f},
    // Back overshoots below 0 going in and above 1 going out (s = 1.70158).
    EaseCase{Ease::BackIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    EaseCase{Ease::BackOut, 0.5f, 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
    EaseCase{Ease::BounceOut, 0.2f, 7.5625f * 0.04f},
    EaseCase{Ease::BounceOut, 0.5f, 0.765625f},
    EaseCase{Ease::BounceIn, 0.5f, 0.234375f},
    EaseCase{Ease::BounceInOut, 0.25f, 0.5f * 0.234375f},
    EaseCase{Ease::ElasticOut, 0.5f, 1.015625f},
    EaseCase{Ease::ElasticIn, 0.5f, -0.015625f},
    // 2^-2.5 * sin((0.25 - 0.45/4) * 2pi / 0.45) + 1
    EaseCase{Ease::ElasticOut, 0.25f, 1.166116f, 0.45f}),
    [](const testing::TestParamInfo<EaseCase>& info) {
        // "ease3_t250": the curve's number and t in thousandths, readable in ctest's list.
        return "ease" + std::to_string(int(info.param.ease)) + "_t" + std::to_string(int(info.param.t * 1000)) +
               "_" + std::to_string(info.index);
    });

TEST(EaseCurve, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a new curve is covered only if its value lies between Linear
    // and ElasticInOut. The ends need exact handling: a bare 2^(10(t - 1)) gives about 0.001 at t
    // = 0, far outside the tolerance.
    for (int e = int(Ease::Linear); e <= int(Ease::ElasticInOut); ++e) {
        EXPECT_NEAR(easeValue(Ease(e), 0), 0, 1e-5f) << "ease " << e;
        EXPECT_NEAR(easeValue(Ease(e), 1), 1, 1e-5f) << "ease " << e;
    }
}

TEST(EaseCurve, NamesOfTheSceneFiles) {
    Ease ease;
    ASSERT_TRUE(easeFromName("elasticInOut", ease));
    EXPECT_EQ(ease, Ease::ElasticInOut);
    EXPECT_FALSE(easeFromName("wobbly", ease));
}

class ActionTiming : public EngineTest {};

// The step on which a callback at the end of `action` fires, counting from the
// first step after runAction.
static long long stepOfEnd(FiniteAction* action) {
    Scene* scene = Stage::instance().runningScene();
    Node* node = Node::create();
    scene->addChild(node);
    long long firedAt = -1;
    // Read before runAction, so an action that ends on the first step counts as 1, not 0.
    long long start = Stage::instance().stepCount();
    node->runAction(sequence({action, call([&] { firedAt = Stage::instance().stepCount() - start; })}));
    // The limit of 400 steps, over 13 seconds of game time, keeps an action that never ends from
    // hanging the test; the result is then -1, which matches no case.
    for (int i = 0; i < 400 && firedAt < 0; ++i) Stage::instance().step();
    return firedAt;
}

TEST_F(ActionTiming, CompositesEndOnTheSumOfTheirSteps) {
    runEmptyScene();
    struct Case {
        const char* what;
        // A function rather than a finished action, so each action is created only when its own
        // case runs.
        FiniteAction* (*make)();
        long long step;
    } cases[] = {
        {"move 0.5 s", [] { return moveBy(0.5f, {10, 0}); }, 15},
        {"wait 0.2 s rounds to 6 steps", [] { return wait(0.2f); }, 6},
        {"wait 0.05 s rounds to 2 steps", [] { return wait(0.05f); }, 2},
        {"sequence 0.5 + 0.2", [] { return sequence({moveBy(0.5f, {1, 0}), wait(0.2f)}); }, 21},
        {"spawn takes its longest", [] { return spawn({moveBy(0.5f, {1, 0}), rotateBy(1.0f, 90)}); }, 30},
        {"repeat 3 x (0.1 + 0.1)", [] { return repeat(sequence({moveBy(0.1f, {1, 0}), moveBy(0.1f, {-1, 0})}), 3); }, 18},
        {"eased keeps its length", [] { return eased(Ease::BounceOut, scaleTo(0.4f, 2)); }, 12},
        {"instant action", [] { return show(); }, 1},
    };
    // The sequence gives 15 + 6 = 21 steps, the spawn takes the longer of 15 and 30, and the
    // repeat gives 3 x (3 + 3) = 18. 0.05 s is 1.5 steps and ends on the second.
    for (const Case& c : cases) EXPECT_EQ(stepOfEnd(c.make()), c.step) << c.what;
}

TEST_F(ActionTiming, MoveArrivesExactlyAndEasesThroughTheCurve) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->setPosition(100, 100);
    node->runAction(eased(Ease::CubicIn, moveTo(1.0f, {400, 100})));
    steps(15);
    EXPECT_NEAR(node->position().x, 100 + 300 * 0.125f, 0.01f);  // cubic at t = 0.5
    steps(15);
    // Compared exactly, unlike the halfway point: the last step has to land on the target itself,
    // with no rounding left over.
    EXPECT_EQ(node->position(), Vec2(400, 100));
    EXPECT_EQ(node->numberOfRunningActions(), 0);
}

TEST_F(ActionTiming, RelativeMovesStackWithOtherMovesButAbsoluteOnesArrive) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(moveBy(1.0f, {300, 0}));
    node->runAction(moveBy(0.5f, {0, 60}));
    steps(10);
    // After 10 steps the node is at (100, 40), and this lifts it to 1040. The shorter move has 5
    // of its 15 steps left, worth 20 more, hence 1060 below. A move that wrote absolute positions
    // would wipe out the jump.
    node->setPosition(node->position() + Vec2(0, 1000));  // a finger moves it meanwhile
    steps(20);
    EXPECT_NEAR(node->position().x, 300, 1e-3f);
    EXPECT_NEAR(node->position().y, 1060, 1e-3f);

    node->runAction(moveTo(0.5f, {10, 10}));
    steps(5);
    // Knocks the node away a third of the way through. moveTo must still finish on its target, so
    // it cannot merely add up offsets.
    node->setPosition(-500, -500);
    steps(10);
    EXPECT_EQ(node->position(), Vec2(10, 10));
}

TEST_F(ActionTiming, StoppingByTagAndStopAllLeaveTheNodeWhereItWas) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    Action* forever = repeatForever(rotateBy(1.0f, 360));
    forever->setTag(7);
    node->runAction(forever);
    node->runAction(fadeOut(1.0f));
    steps(3);
    node->stopActionByTag(7);
    // Read after the stop, so any later turn means the tagged action is still running. The fade
    // has no such tag and must remain as the one action counted below.
    float angle = node->rotation();
    steps(3);
    EXPECT_EQ(node->rotation(), angle);
    EXPECT_EQ(node->numberOfRunningActions(), 1);
    node->stopAllActions();
    uint8_t opacity = node->opacity();
    steps(3);
    EXPECT_EQ(node->opacity(), opacity);
}

TEST_F(ActionTiming, ActionsWaitWhileTheirNodeIsOffStage) {
    runEmptyScene();
    // No parent holds this node while it is loose, so the RefPtr is what keeps it alive through
    // the steps before addChild.
    RefPtr<Node> loose = Node::create();  // never added to the scene
    loose->runAction(moveBy(0.1f, {30, 0}));
    steps(10);
    EXPECT_EQ(loose->position(), Vec2(0, 0));
    Stage::instance().runningScene()->addChild(loose.get());
    // 0.1 s is exactly 3 steps, so the move arrives only if none of the 10 steps off stage was
    // counted and none was lost.
    steps(3);
    EXPECT_EQ(loose->position(), Vec2(30, 0));
}

TEST_F(ActionTiming, RemovingTheTargetInsideItsOwnCallbackIsSafe) {
    Scene* scene = runEmptyScene();
    Node* node = Node::create();
    scene->addChild(node);
    bool after = false;
    // The first callback takes the node out of the scene while the node's own sequence is still
    // being stepped, so the sequence must survive its own cancellation.
    node->runAction(sequence({call([node] { node->removeFromParent(); }), call([&] { after = true; })}));
    steps(3);
    EXPECT_EQ(scene->children().size(), 0u);
    EXPECT_FALSE(after);  // cleanup on removal stops the rest of the sequence
}

TEST_F(ActionTiming, OneShotTimerFiresOnItsStep) {
    Scene* scene = runEmptyScene();
    long long firedAt = -1;
    scene->scheduleOnce([&] { firedAt = stepNow(); }, 0.4f, "later");
    // 0.4 s is 12 steps. Running 20 lets a late timer show the step it fired on instead of just
    // -1.
    steps(20);
    EXPECT_EQ(firedAt, 12);
}
