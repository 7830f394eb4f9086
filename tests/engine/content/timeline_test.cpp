// Timelines: key-frame values (linear, eased, held), named animations played once or
// looping at the file's frame rate, end callbacks, going to a frame, several timelines
// of one file on one root, and stepping with the node like any other action.
#include "ContentTest.h"

#include "engine/actions/ActionManager.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Two nodes, each moved by its own animation; frames at 60 per second (two per step).
const char* kTree = R"({"name": "root", "kind": "node", "children": [
    {"name": "bg", "kind": "sprite", "position": [480, 320]},
    {"name": "lips1", "kind": "node"},
    {"name": "ball", "kind": "node", "position": [0, 0]}]})";

const char* kTimeline = R"({"fps": 60, "duration": 120,
  "animations": [{"name": "lipsAni", "start": 0, "end": 30}, {"name": "ballAni", "start": 60, "end": 120}],
  "tracks": [
    {"node": "lips1", "property": "visible",
     "keys": [{"frame": 0, "value": true}, {"frame": 15, "value": false}, {"frame": 30, "value": true}]},
    {"node": "bg", "property": "position",
     "keys": [{"frame": 0, "value": [480, 320], "ease": "sineInOut"}, {"frame": 30, "value": [480, 330]}]},
    {"node": "bg", "property": "picture",
     "keys": [{"frame": 0, "value": "a.png"}, {"frame": 20, "value": "b.png"}]},
    {"node": "ball", "property": "position",
     "keys": [{"frame": 60, "value": [0, 0]}, {"frame": 120, "value": [600, 0]}]},
    {"node": "ball", "property": "rotation",
     "keys": [{"frame": 60, "value": 0, "ease": "instant"}, {"frame": 90, "value": 90}, {"frame": 120, "value": 0}]},
    {"node": "ball", "property": "opacity",
     "keys": [{"frame": 60, "value": 0}, {"frame": 120, "value": 255}]},
    {"node": "ball", "property": "scale",
     "keys": [{"frame": 60, "value": 1, "ease": "cubicIn"}, {"frame": 120, "value": [3, 2]}]}]})";

}  // namespace

class Timelines : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        writePicture("a.png", 10, 10);
        writePicture("b.png", 20, 20);
        writeScene("girl.csb", kTree, kTimeline);
        scene_ = runEmptyScene();
        root_ = SceneFile::createNode("girl.csb");
        scene_->addChild(root_);
        bg_ = dynamic_cast<Sprite*>(root_->childByName("bg"));
        lips_ = root_->childByName("lips1");
        ball_ = root_->childByName("ball");
    }
    Timeline* attach() {
        Timeline* timeline = SceneFile::createTimeline("girl.csb");
        root_->runAction(timeline);
        return timeline;
    }

    Scene* scene_ = nullptr;
    Node* root_ = nullptr;
    Sprite* bg_ = nullptr;
    Node* lips_ = nullptr;
    Node* ball_ = nullptr;
};

struct FrameCase {
    int frame;
    float bgY;       // sine in-out from 320 to 330 over frames 0..30
    bool lips;       // held values
    const char* picture;
    float ballX;     // linear 0..600 over 60..120
    float rotation;  // instant: 0 until 90, then 90 -> 0 linear
    int opacity;
    float scaleX;    // cubic in from 1 to 3
};

TEST_F(Timelines, FrameToValueTable) {
    const FrameCase cases[] = {
        // Frames before the ball's keys leave the ball as the file built it.
        {0, 320, true, "a.png", 0, 0, 255, 1},
        {15, 325, false, "a.png", 0, 0, 255, 1},
        {10, 320 + 10 * 0.25f, true, "a.png", 0, 0, 255, 1},  // sineInOut(1/3) = 0.25
        {20, 320 + 10 * 0.75f, false, "b.png", 0, 0, 255, 1},
        {30, 330, true, "b.png", 0, 0, 255, 1},
        // And the ball's frames leave the others where frame 30 put them.
        {75, 330, true, "b.png", 150, 0, 64, 1 + 2 * 0.015625f},
        {90, 330, true, "b.png", 300, 90, 128, 1 + 2 * 0.125f},
        {105, 330, true, "b.png", 450, 45, 191, 1 + 2 * 0.421875f},
        {120, 330, true, "b.png", 600, 0, 255, 3},
    };
    Timeline* timeline = attach();
    for (const FrameCase& c : cases) {
        timeline->gotoFrameAndPause(c.frame);
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_NEAR(bg_->position().y, c.bgY, 1e-3);
        EXPECT_EQ(lips_->isVisible(), c.lips);
        EXPECT_EQ(bg_->picturePath(), c.picture);
        EXPECT_NEAR(ball_->position().x, c.ballX, 1e-3);
        EXPECT_NEAR(ball_->rotation(), c.rotation, 1e-3);
        EXPECT_EQ(ball_->opacity(), c.opacity);
        EXPECT_NEAR(ball_->scaleX(), c.scaleX, 1e-4);
    }
    // The picture key swaps what the sprite draws, and its box with it.
    EXPECT_EQ(bg_->contentSize(), Size(20, 20));
    EXPECT_NEAR(ball_->scaleY(), 2, 1e-4);
}

TEST_F(Timelines, PlayOnceRunsTheRangeAtTheFileRateAndHoldsTheEnd) {
    Timeline* timeline = attach();
    timeline->play("ballAni", false);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_NEAR(ball_->position().x, 0, 1e-3);  // the first frame shows at the call
    steps(15);                                  // 60 frames a second: 30 frames
    EXPECT_NEAR(timeline->currentFrame(), 90, 1e-9);
    EXPECT_NEAR(ball_->position().x, 300, 1e-3);
    steps(15);
    EXPECT_NEAR(ball_->position().x, 600, 1e-3);
    EXPECT_FALSE(timeline->isPlaying());
    steps(10);
    EXPECT_NEAR(timeline->currentFrame(), 120, 1e-9);
    EXPECT_NEAR(ball_->position().x, 600, 1e-3);
}

TEST_F(Timelines, LoopWrapsToTheStartEveryPass) {
    Timeline* timeline = attach();
    int ends = 0;
    timeline->setAnimationEndCallback("lipsAni", [&] { ++ends; });
    timeline->play("lipsAni", true);
    // Pass of 30 frames = 15 steps; frame at each step count.
    const std::pair<int, double> table[] = {{1, 2}, {7, 14}, {8, 16}, {14, 28}, {15, 0}, {16, 2}, {30, 0}, {37, 14}};
    int done = 0;
    for (auto [step, frame] : table) {
        steps(step - done);
        done = step;
        EXPECT_NEAR(timeline->currentFrame(), frame, 1e-9) << "step " << step;
    }
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(lips_->isVisible());  // frame 14
    steps(1);
    EXPECT_FALSE(lips_->isVisible());  // frame 16
}

TEST_F(Timelines, ThirtyFramesASecondFileStepsOneFrameAStep) {
    writeScene("slow.csb", R"({"name": "r", "kind": "node", "children": [{"name": "n", "kind": "node"}]})",
               R"({"fps": 30, "animations": [{"name": "go", "start": 0, "end": 30}],
                   "tracks": [{"node": "n", "property": "position",
                               "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [30, 0]}]}]})");
    Node* root = SceneFile::createNode("slow.csb");
    scene_->addChild(root);
    Timeline* timeline = SceneFile::createTimeline("slow.csb");
    root->runAction(timeline);
    EXPECT_EQ(timeline->duration(), 30);  // taken from the keys when the file gives none
    timeline->play("go", false);
    steps(12);
    EXPECT_NEAR(root->childByName("n")->position().x, 12, 1e-3);
}

TEST_F(Timelines, LastFrameCallbackMayStartTheNextAnimation) {
    Timeline* timeline = attach();
    std::vector<std::string> heard;
    timeline->setLastFrameCallback([&] {
        heard.push_back(std::string(timeline->animationName()));
        if (timeline->animationName() == "lipsAni") timeline->play("ballAni", false);
    });
    timeline->play("lipsAni", true);
    steps(15);
    EXPECT_EQ(timeline->animationName(), "ballAni");
    EXPECT_NEAR(timeline->currentFrame(), 60, 1e-9);
    steps(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"lipsAni", "ballAni"}));
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(Timelines, GotoFrameAndPlayPlaysARangeOfFrames) {
    Timeline* timeline = attach();
    timeline->gotoFrameAndPlay(90, 120, false);
    EXPECT_NEAR(ball_->position().x, 300, 1e-3);
    steps(15);
    EXPECT_NEAR(ball_->position().x, 600, 1e-3);
    EXPECT_FALSE(timeline->isPlaying());
    timeline->gotoFrameAndPlay(60, true);  // to the file's last frame
    EXPECT_EQ(timeline->endFrame(), 120);
    steps(30);
    EXPECT_NEAR(timeline->currentFrame(), 60, 1e-9);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(Timelines, PauseHoldsAndResumeGoesOn) {
    Timeline* timeline = attach();
    timeline->play("ballAni", false);
    steps(5);
    timeline->pause();
    ball_->setPosition(7, 7);  // the game may move a paused node: nothing writes over it
    steps(10);
    EXPECT_EQ(ball_->position(), Vec2(7, 7));
    timeline->resume();
    steps(1);
    EXPECT_NEAR(ball_->position().x, 10 * 12, 1e-3);  // frame 72
}

TEST_F(Timelines, GotoBeforeRunningShowsOnceAttached) {
    Timeline* timeline = SceneFile::createTimeline("girl.csb");
    timeline->gotoFrameAndPause(90);
    EXPECT_EQ(ball_->position(), Vec2(0, 0));
    root_->runAction(timeline);
    EXPECT_NEAR(ball_->position().x, 300, 1e-3);
    steps(5);
    EXPECT_NEAR(ball_->position().x, 300, 1e-3);
}

TEST_F(Timelines, AttachingWithoutAskingChangesNothing) {
    ball_->setPosition(5, 5);
    Timeline* timeline = attach();
    steps(10);
    EXPECT_EQ(ball_->position(), Vec2(5, 5));
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->resolvedTrackCount(), 7);
}

TEST_F(Timelines, TwoTimelinesOfOneFileOnOneRootDoNotFight) {
    Timeline* lips = attach();
    Timeline* ball = attach();
    lips->play("lipsAni", true);
    ball->play("ballAni", true);
    steps(15 + 7);  // lips: frame 14 of its second pass; ball: frame 104
    EXPECT_TRUE(lips_->isVisible());
    EXPECT_NEAR(bg_->position().y, 320 + 10 * (1 - std::cos(3.14159265 * 14 / 30)) / 2, 1e-2);
    EXPECT_NEAR(ball_->position().x, 440, 1e-3);
    // Going to a frame and pausing touches only tracks that have keys around it.
    ball->gotoFrameAndPause(90);
    steps(1);
    EXPECT_NEAR(ball_->position().x, 300, 1e-3);
    EXPECT_FALSE(lips_->isVisible());  // frame 16 of lips: still its own
}

TEST_F(Timelines, FifteenTimelinesOnOneRoot) {
    std::vector<Timeline*> timelines;
    for (int i = 0; i < 15; ++i) timelines.push_back(attach());
    for (int i = 0; i < 15; ++i) {
        if (i % 2) timelines[size_t(i)]->play("ballAni", false);
        else timelines[size_t(i)]->gotoFrameAndPause(0);
    }
    EXPECT_EQ(root_->numberOfRunningActions(), 15);
    steps(30);
    EXPECT_NEAR(ball_->position().x, 600, 1e-3);
    for (Timeline* timeline : timelines) EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(Timelines, StepsWithTheNodeLikeAnyAction) {
    Timeline* timeline = attach();
    timeline->play("ballAni", true);
    steps(3);
    EXPECT_NEAR(ball_->position().x, 60, 1e-3);

    // Off the stage: stands still; back on: goes on.
    RefPtr<Node> keep(root_);
    root_->removeFromParent(false);
    steps(5);
    EXPECT_NEAR(ball_->position().x, 60, 1e-3);
    scene_->addChild(root_);
    steps(1);
    EXPECT_NEAR(ball_->position().x, 80, 1e-3);

    // The stage paused (the app in the background): stands still.
    Stage::instance().pause();
    steps(5);
    Stage::instance().resume();
    EXPECT_NEAR(ball_->position().x, 80, 1e-3);

    // Stopped with the node's actions: gone from the manager, nothing moves.
    RefPtr<Timeline> held(timeline);
    root_->stopAllActions();
    EXPECT_EQ(root_->numberOfRunningActions(), 0);
    steps(5);
    EXPECT_NEAR(ball_->position().x, 80, 1e-3);
}

TEST_F(Timelines, RemovedNodeIsSafeToAnimate) {
    Timeline* timeline = attach();
    timeline->play("ballAni", true);
    ball_->removeFromParent();
    steps(20);  // the timeline still holds the node it resolved; nothing freed is touched
    EXPECT_EQ(root_->childByName("ball"), nullptr);
}

TEST_F(Timelines, NamedAnimationsAreTraced) {
    Timeline* timeline = attach();
    timeline->play("lipsAni", true);
    timeline->play("ballAni", false);
    timeline->gotoFrameAndPlay(0, 10, false);  // a range, not a named animation
    timeline->play("noSuchAni", false);
    timeline->play("noSuchAni", false);
    auto anim = traceLines({"\"anim\""});
    ASSERT_EQ(anim.size(), 2u);
    EXPECT_NE(anim[0].find(R"("file": "girl.csb", "name": "lipsAni", "loop": true)"), std::string::npos) << anim[0];
    EXPECT_NE(anim[1].find(R"("name": "ballAni", "loop": false)"), std::string::npos) << anim[1];
    EXPECT_EQ(traceLines({"\"log\"", "girl.csb", "noSuchAni"}).size(), 1u);
    EXPECT_EQ(timeline->startFrame(), 0);  // the unknown name left the range alone
    EXPECT_EQ(timeline->endFrame(), 10);
}

TEST_F(Timelines, TimedScriptStepsPlayWhenTheSequenceGetsThere) {
    Timeline* timeline = attach();
    scene_->runAction(sequence({wait(0.5f), playTimeline(timeline, "ballAni", false), wait(0.5f),
                                pauseTimelineAt(timeline, 60)}));
    steps(14);
    EXPECT_FALSE(timeline->isPlaying());
    steps(2);
    EXPECT_TRUE(timeline->isPlaying());
    steps(20);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_NEAR(ball_->position().x, 0, 1e-3);
}
