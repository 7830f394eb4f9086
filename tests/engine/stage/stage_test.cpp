// Scene replacement: which callback runs on which step, what is the running scene,
// and that input does not reach anyone during a fade.
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A scene that writes "<name> <callback> @<step>" into a shared log.
class RecordingScene : public Scene {
public:
    // The log is held by reference and the destructor writes to it too, so the vector must outlive
    // the scene.
    RecordingScene(std::string label, std::vector<std::string>& log) : label_(std::move(label)), log_(log) {}
    ~RecordingScene() override { note("destroyed"); }
    void onEnter() override {
        // The base callback runs first here and in the other overrides, so a note is written only
        // after the engine's own work for that callback is done.
        Scene::onEnter();
        note("entered");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("finished");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("leaving");
    }
    void onExit() override {
        Scene::onExit();
        note("left");
    }

private:
    // The step is read at the moment of the call. Callbacks of one step share a number, and only
    // their place in the log tells their order.
    void note(const char* what) { log_.push_back(label_ + " " + what + " @" + std::to_string(Stage::instance().stepCount())); }
    std::string label_;
    std::vector<std::string>& log_;
};

}  // namespace

class SceneReplacement : public EngineTest {
protected:
    RecordingScene* make(const char* label) { return createNode<RecordingScene>(label, log); }
    std::vector<std::string> log;
};

TEST_F(SceneReplacement, FadeOfPointFourSeconds) {
    Stage& stage = Stage::instance();
    RecordingScene* first = make("A");
    // With no scene before it there is no fade, so A enters and finishes at once, at step 0.
    stage.runWithScene(first);
    // The first scene asks for the next one after 0.4 s, as the start-up scene does.
    first->scheduleOnce([&] { stage.replaceScene(make("B"), 0.4f); }, 0.4f, "next");
    // The timer takes 12 steps (0.4 s at 30 a second) and the fade another 12, so all is over at
    // step 24; the last six steps would show any stray callback.
    steps(30);
    std::vector<std::string> expected{
        "A entered @0", "A finished @0",
        "A leaving @12", "B entered @12",
        "A left @24", "A destroyed @24", "B finished @24"};
    EXPECT_EQ(log, expected);
    // Once the fade is over a single reference to B may remain; a higher count would mean the
    // transition kept one.
    EXPECT_EQ(stage.runningScene()->referenceCount(), 1);
}

TEST_F(SceneReplacement, ReplaceDuringAFadeEndsThatFadeFirst) {
    Stage& stage = Stage::instance();
    stage.runWithScene(make("A"));
    steps(2);
    stage.replaceScene(make("B"), 0.4f);
    steps(5);
    stage.replaceScene(make("C"), 0.4f);
    // The outgoing scene is now B, no longer A, and it must stay referenced while it fades out.
    EXPECT_EQ(stage.outgoingScene()->referenceCount() > 0, true);
    // Exactly the length of C's fade, 7 + 12 = 19, so a fade that ran one step longer would miss
    // its last three entries.
    steps(12);
    std::vector<std::string> expected{
        "A entered @0", "A finished @0",
        "A leaving @2", "B entered @2",
        // C's replace at step 7 finishes B's fade at once, then starts its own.
        "A left @7", "A destroyed @7", "B finished @7",
        "B leaving @7", "C entered @7",
        "B left @19", "B destroyed @19", "C finished @19"};
    EXPECT_EQ(log, expected);
}

TEST_F(SceneReplacement, NewSceneIsRunningDuringTheFadeAndTouchesWait) {
    Stage& stage = Stage::instance();
    stage.runWithScene(Scene::create());
    Scene* next = Scene::create();
    int touches = 0;
    auto* listener = TouchListener::create();
    // Returning true claims the touch; the counter shows whether the listener was asked at all.
    listener->onTouchBegan = [&](Touch*) { ++touches; return true; };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, next);
    stage.replaceScene(next, 0.4f);
    // The new scene counts as running as soon as replaceScene returns, before any step.
    EXPECT_EQ(stage.runningScene(), next);
    EXPECT_TRUE(stage.inTransition());
    steps(6);
    EXPECT_NEAR(stage.transitionProgress(), 0.5f, 1e-6f);
    EventDispatcher::instance().dispatchTouch(TouchPhase::Began, 0, {10, 10}, {10, 630});
    // Ends touch 0, so that the Began after the fade starts a new touch under the same id.
    EventDispatcher::instance().dispatchTouch(TouchPhase::Ended, 0, {10, 10}, {10, 630});
    EXPECT_EQ(touches, 0);
    steps(6);
    EXPECT_FALSE(stage.inTransition());
    // The same touch now arrives, which proves the listener was in place and that the fade alone
    // held back the earlier one.
    EventDispatcher::instance().dispatchTouch(TouchPhase::Began, 0, {10, 10}, {10, 630});
    EXPECT_EQ(touches, 1);
}

TEST_F(SceneReplacement, OldSceneKeepsAnimatingUntilTheFadeEnds) {
    Stage& stage = Stage::instance();
    Scene* old = Scene::create();
    stage.runWithScene(old);
    Node* spinner = Node::create();
    old->addChild(spinner);
    // 30 degrees over 30 steps is one degree a step, so the angle counts the steps the old scene
    // was still animated.
    spinner->runAction(rotateBy(1.0f, 30));
    // The old scene goes when the fade ends; this reference keeps the node alive so its angle can
    // still be read.
    RefPtr<Node> keep = spinner;
    stage.replaceScene(Scene::create(), 0.4f);
    steps(6);
    EXPECT_NEAR(spinner->rotation(), 6.0f, 1e-3f);
    // This passes the end of the fade at step 12 and stops at step 16, well before the rotation's
    // own end at step 30. An angle that stands still from here on is due to the cleanup, not to a
    // finished action.
    steps(10);
    float afterFade = spinner->rotation();
    steps(5);
    EXPECT_EQ(spinner->rotation(), afterFade);  // cleaned up with its scene
}

TEST_F(SceneReplacement, PausedStageHoldsTimersButDeliversPostedWork) {
    Stage& stage = Stage::instance();
    Scene* scene = Scene::create();
    stage.runWithScene(scene);
    int timer = 0, posted = 0;
    scene->scheduleOnce([&] { ++timer; }, 0.1f, "soon");
    stage.pause();
    stage.post([&] { ++posted; });
    // The timer is due after 3 steps, so ten would have fired it had the pause not held it.
    steps(10);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(posted, 1);
    stage.resume();
    // The full 0.1 s again, enough even if no paused step counted towards the delay.
    steps(3);
    EXPECT_EQ(timer, 1);
}
