// Hair colouring played as a child would: six rollers onto the head, the shower, the
// dryer and the brush, then the popup ten seconds later; and the edge cases.
#include <gtest/gtest.h>

#include "activities/ActivityTest.h"
#include "activities/GamePlaySceneMakeUp.h"
#include "services/Animations.h"

namespace {

// The helpers follow the order of the game: setRollers(), rinse(), dry(), then the brush. Later
// tools do not answer at the start, so a test that skips a helper finds the next tool dead.
class MakeUpTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        start(GamePlaySceneMakeUp::createScene());
        seconds(3.0);
    }
    // Each roller onto the head, waiting for the next to slide in.
    void setRollers() {
        // Names count from 1, while GamePlaySceneMakeUp::rollers counts from 0: freeRoller1 is
        // rollers[0].
        for (int i = 1; i <= 6; ++i) play("drag @freeRoller" + std::to_string(i) + " @head 0.33\nwait 3\n");
    }
    // The waits here and in dry() let each step play out, so that the next tool is ready when the
    // helper returns.
    void rinse() { play("drag @showerPicture @head 0.33\nwait 6\n"); }
    void dry() { play("tap @dryer\nwait 13\n"); }
};

TEST_F(MakeUpTest, PlayedToTheEndSaysEveryLineInOrderAndOpensThePopupTenSecondsAfterTheBrush) {
    setRollers();
    for (const char* roll : {"roll1", "roll2", "roll3", "roll4", "roll5", "roll6"}) {
        EXPECT_TRUE(node(roll)->isVisible()) << roll;
    }
    rinse();
    dry();
    play("tap @brush\nwait 9.5\n");
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 0u);
    EXPECT_EQ(node("backButton")->scale(), 1.0f);
    seconds(1.0);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 1u);
    EXPECT_EQ(node("backButton")->scale(), 0.0f);
    EXPECT_EQ(node("nextButton")->scale(), 0.0f);

    const std::vector<std::string> expected = levelplay::expectedSpeech("GamePlaySceneMakeUp");
    EXPECT_EQ(speech(), expected);
    // The new colour is through; the hair is dry.
    for (const char* colour : {"color1", "color1_0", "color2", "color3", "color4"}) {
        EXPECT_EQ(node(colour)->opacity(), 255) << colour;
    }
    EXPECT_EQ(node("waterDrops")->opacity(), 0);
    EXPECT_TRUE(field("missing", "path").empty());
}

TEST_F(MakeUpTest, OnlyRollerOneAnswersAtTheStart) {
    // Remembered so that the test can also show that the tap did not move the dryer.
    engine::Vec2 dryerAt = node("dryer")->position();
    play("tap @freeRoller2\ntap @showerPicture\ntap @dryer\ntap @brush\n");
    EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 0u);
    EXPECT_EQ(node("dryer")->position(), dryerAt);
    play("tap @freeRoller1\n");
    EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 1u);
}

TEST_F(MakeUpTest, ARollerLetGoShortOfTheHeadGoesHomeAndCanBeTakenAgain) {
    play("drag @freeRoller1 200 500 0.17\n");
    EXPECT_EQ(node("freeRoller1")->position(), engine::Vec2(17, 135));
    EXPECT_FALSE(node("pointingHand")->isVisible());
    EXPECT_FALSE(node("roll1")->isVisible());
    play("drag @freeRoller1 @head 0.33\nwait 2\n");
    EXPECT_TRUE(node("roll1")->isVisible());
}

TEST_F(MakeUpTest, ARollerWhoseEdgeTouchesTheHeadIsAccepted) {
    engine::Rect headBox = node("head")->worldBoundingBox();
    // The roller's box hangs from its anchor, which follows the finger; `gap` is
    // between the box's right edge and the head's left edge when the finger stops.
    engine::Node* roller = node("freeRoller1");
    // The distance from the roller's position to its right edge. The position is what follows the
    // finger, so the distance holds wherever the drag stops.
    float rightOfFinger = roller->worldBoundingBox().maxX() - roller->position().x;
    struct Case {
        float gap;
        bool accepted;
    };
    // The refused case must come first: the roller then goes home and can be dragged again,
    // whereas an accepted one is used up.
    for (Case c : {Case{2.0f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.gap);
        // Puts the roller's right edge exactly `gap` short of the head. With the head starting at
        // 400 and the edge 30 right of the finger, a gap of 2 stops the finger at 368 and the edge
        // at 398; a gap of 0 gives 370 and 400, and edges that just meet count as touching.
        engine::Vec2 stop{headBox.minX() - rightOfFinger - c.gap, headBox.midY()};
        play("drag @freeRoller1 " + at(stop) + " 0.33\nwait 2\n");
        EXPECT_EQ(node("roll1")->isVisible(), c.accepted);
    }
}

TEST_F(MakeUpTest, TheDryerAndTheBrushAnswerOneTapOnly) {
    setRollers();
    rinse();
    // The later taps come while the dryer is at work, one on the dryer in use and one on the dryer
    // itself; neither may start it again.
    play("tap @dryer\ntap @dryerInUse\ntap @dryer\nwait 13\n");
    EXPECT_EQ(count("effect", "path", "sounds/hair-colouring/dryer.mp3"), 1u);
    EXPECT_EQ(count("effect", "path", "sounds/hair-colouring/speaking/when-dryer-use.mp3"), 1u);
    // The brush hides under the finger, the brush at work in its place.
    engine::Vec2 brushAt = node("brush")->worldBoundingBox().center();
    // The second tap goes to the point saved beforehand, because the brush is no longer shown
    // there. All three taps together may start one animation, one sound and one line.
    play("tap @brush\ntap " + at(brushAt) + "\ntap @brushInUse\nwait 9\n");
    EXPECT_EQ(count("anim", "name", "brushAni1"), 1u);
    EXPECT_EQ(count("effect", "path", "sounds/hair-colouring/doing-colouring.mp3"), 1u);
    EXPECT_EQ(count("effect", "path", "sounds/hair-colouring/speaking/when-colour-done.mp3"), 1u);
}

TEST_F(MakeUpTest, BackStillWorksDuringTheTenSecondsBeforeThePopup) {
    setRollers();
    rinse();
    dry();
    // Five seconds is half the delay. On this level the buttons stay until the popup shows, so
    // back must still leave, and the waiting popup must not get in its way.
    play("tap @brush\nwait 5\ntap @backButton\nwait 1\n");
    EXPECT_EQ(runningClass(), "GamePlaySceneRenovation");
}

TEST_F(MakeUpTest, ATouchWithTheGateClosedDoesNothing) {
    // Closed only now, after SetUp, because building the scene opens the gate.
    Animations::disableSceneTouch();
    play("drag @freeRoller1 @head 0.33\nwait 2\n");
    EXPECT_FALSE(node("roll1")->isVisible());
}

TEST_F(MakeUpTest, NextLeadsToTheSpaHoweverOftenItIsTouched) {
    // Both taps come before the wait, so the second falls while the first is already leaving. It
    // must not replace the scene a second time.
    play("tap @nextButton\ntap @nextButton\nwait 1\n");
    EXPECT_EQ(runningClass(), "GamePlaySceneSpaw");
    EXPECT_EQ(count("replace", "scene", "GamePlaySceneSpaw"), 1u);
}

}  // namespace
