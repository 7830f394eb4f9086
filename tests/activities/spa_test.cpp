// The spa played as a child would, step by step, and the cases a child finds: a finger
// held still, lifted or cancelled mid-scrub, a second finger, frantic scrubbing, tools
// tapped out of turn, a shower or a strip let go short, a strip tapped too soon, back
// in the middle of the close-up.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "activities/ActivityTest.h"
#include "activities/GamePlaySceneSpaw.h"
#include "engine/content/ParticleSystem.h"
#include "engine/input/EventDispatcher.h"
#include "services/Animations.h"

namespace {

// Where each strip goes (the hand shows it), and where it then lies on the leg.
const engine::Vec2 stripTargets[] = {{393, 446}, {400, 272}, {558, 444}, {558, 300}};
const engine::Vec2 stripsOnLeg[] = {{400, 419}, {415, 223}, {555, 432}, {541, 240}};

// From transparent, 230 strokes raise a foam to 230 and the next one completes it; a
// scrub of 7.7 s strokes once a step, 231 times, after the stroke of the move onto the
// head. Drying: 195 strokes from 255 down to 60, and the next one.
const std::string scrubUntilFull = "down @sponge\nmove @foam2\nscrub @foam2 20 7.7\nup @foam2\n";
const std::string washHair = "tap @shampooBottle\nwait 4.6\n" + scrubUntilFull + "wait 1\n";
const std::string putOnMask = "tap @soapBottle\nwait 4.6\n" + scrubUntilFull + "wait 0.6\n";
// The towel calls 4.3 s after the shower met the head.
const std::string rinse = "down @showerInHand\nmove @foam2\nup @foam2\nwait 4.5\n";
// The close-up opens after the towel; the brush is in 3.0 s later.
const std::string dry = "down @towelInHand\nmove @foam2\nscrub @foam2 20 6.6\nup @foam2\nwait 3.2\n";
const std::string openCloseUp = washHair + putOnMask + rinse + dry;
const std::string brushTwice = "tap @brush\nwait 4.6\ntap @brush\nwait 5.1\n";

class SpaTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        start(GamePlaySceneSpaw::createScene());
        seconds(0.5);
    }

    static int opacity(const char* name) { return node(name)->opacity(); }
    static engine::Vec2 centre(const char* name) { return node(name)->worldBoundingBox().center(); }
    // Picked up and put straight onto its target: placed on that move.
    static std::string placeStrip(size_t index) {
        return "down @waxStrip\nmove " + at(stripTargets[index]) + "\nup " + at(stripTargets[index]) + "\n";
    }
    size_t said(const std::string& path) const { return count("effect", "path", path); }

    // True when a looping effect started after the last stop of every effect (in the
    // same step counts as after: the steps stop first, then play).
    bool aLoopIsOn() const {
        std::vector<std::string> times = field("effect", "t"), loops = field("effect", "loop");
        std::vector<std::string> stops = field("stop-effects", "t");
        double lastStop = stops.empty() ? -1 : std::stod(stops.back());
        for (size_t i = 0; i < times.size() && i < loops.size(); ++i) {
            if (loops[i] == "true" && std::stod(times[i]) >= lastStop) return true;
        }
        return false;
    }
};

TEST_F(SpaTest, PlayedToTheEndEveryStepAnswersOnceAndThePopupShowsAfterThePrincessIsBack) {
    play(openCloseUp);
    EXPECT_FALSE(node("girl")->isVisible());
    EXPECT_EQ(opacity("legs"), 255);
    play(brushTwice);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        play(placeStrip(i));
        EXPECT_EQ(node("waxStrip")->position(), stripsOnLeg[i]);
        play("wait 2.1\ntap @waxStrip\n");
        EXPECT_FALSE(node("hair" + std::to_string(i + 1))->isVisible());
        EXPECT_FALSE(node("jel" + std::to_string(i + 1))->isVisible());
        if (i < 3) seconds(2.4);
    }
    // The popup is there at the last pull, not shown yet, while the close-up still is.
    ASSERT_NE(node("levelUp"), nullptr);
    EXPECT_EQ(node("backButton")->scale(), 0.0f);
    EXPECT_EQ(node("nextButton")->scale(), 0.0f);
    seconds(3.4);
    EXPECT_TRUE(node("girl")->isVisible());
    EXPECT_TRUE(node("partPicture")->isVisible());
    EXPECT_EQ(opacity("legs"), 0);
    EXPECT_EQ(said("congratulation.mp3"), 0u);
    seconds(1.0);
    EXPECT_EQ(said("congratulation.mp3"), 1u);

    const std::vector<std::string> expected = levelplay::expectedSpeech("GamePlaySceneSpaw");
    EXPECT_EQ(speech(), expected);
    EXPECT_EQ(said("sounds/spa-scene/strip-remove.mp3"), 4u);
    EXPECT_TRUE(field("missing", "path").empty());
}

TEST_F(SpaTest, AFingerHeldStillOnTheHeadFillsNothing) {
    play("tap @shampooBottle\nwait 4.6\ndown @sponge\nmove @foam2\n");
    EXPECT_EQ(opacity("foam"), 1);
    std::string still;
    for (int i = 0; i < 40; ++i) still += "move @foam2\nwait 0.04\n";
    play(still + "wait 2\n");
    EXPECT_EQ(opacity("foam"), 1);
    play("scrub @foam2 20 0.33\n");
    EXPECT_EQ(opacity("foam"), 11);
}

TEST_F(SpaTest, LiftingTheFingerMidScrubKeepsTheFoamAndSendsTheSpongeHomePulsing) {
    play("tap @shampooBottle\nwait 4.6\ndown @sponge\nmove @foam2\nscrub @foam2 20 3.3\n");
    ASSERT_EQ(opacity("foam"), 100);
    EXPECT_EQ(said("sounds/spa-scene/soap.mp3"), 1u);
    play("up @foam2\nwait 0.04\n");
    EXPECT_EQ(opacity("foam"), 100);
    EXPECT_EQ(node("sponge")->position(), engine::Vec2(152.13f, 147.48f));
    EXPECT_GT(node("sponge")->numberOfRunningActions(), 0);
    EXPECT_FALSE(static_cast<engine::ParticleSystem*>(node("bubbleEffect"))->isActive());
    EXPECT_FALSE(aLoopIsOn());

    // The next drag goes on from there: 130 strokes to 230, and the next one is done.
    play("down @sponge\nmove @foam2\nscrub @foam2 20 4.3\n");
    EXPECT_EQ(opacity("foam"), 230);
    EXPECT_EQ(said("sounds/spa-scene/speaking/mask.mp3"), 0u);
    play("scrub @foam2 20 0.04\n");
    EXPECT_EQ(opacity("foam"), 255);
    EXPECT_EQ(said("sounds/spa-scene/speaking/mask.mp3"), 1u);
}

TEST_F(SpaTest, ACancelledTouchMidScrubIsALetGo) {
    play("tap @shampooBottle\nwait 4.6\ndown @sponge\nmove @foam2\nscrub @foam2 20 1.63\n");
    ASSERT_EQ(opacity("foam"), 50);
    engine::Vec2 head = centre("foam2");
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Cancelled, 0, head, head);
    seconds(0.1);
    EXPECT_EQ(node("sponge")->position(), engine::Vec2(152.13f, 147.48f));
    EXPECT_EQ(opacity("foam"), 50);
    EXPECT_FALSE(aLoopIsOn());
    play(scrubUntilFull);
    EXPECT_EQ(said("sounds/spa-scene/speaking/mask.mp3"), 1u);
}

TEST_F(SpaTest, AFingerRestingOnTheHeadNeitherScrubsNorStopsTheSponge) {
    engine::Vec2 head = centre("foam2");
    std::string wobble;
    for (int i = 0; i < 30; ++i) {
        wobble += "move " + at({head.x + (i % 2 ? 6.0f : -6.0f), head.y + 40}) + " f1\nwait 0.04\n";
    }
    play("tap @shampooBottle\nwait 4.6\ndown @foam2 f1\nwait 0.1\ndown @sponge\nmove @foam2\n" + wobble);
    EXPECT_EQ(opacity("foam"), 1);
    play("scrub @foam2 20 7.7\n");
    EXPECT_EQ(said("sounds/spa-scene/speaking/mask.mp3"), 1u);
    play("up @foam2 f1\nup @foam2\nwait 1\ntap @soapBottle\n");
    EXPECT_EQ(count("anim", "name", "soapAni1"), 1u);
}

TEST_F(SpaTest, APalmRestingOnTheSpongeGivesItToTheScrubbingFinger) {
    // The palm lands on the armed sponge first and keeps still; another finger takes
    // the sponge from under it and fills the foam. The palm's lift changes nothing.
    play("tap @shampooBottle\nwait 4.6\ndown @sponge f1\nwait 0.2\n"
         "down @sponge\nmove @foam2\nscrub @foam2 20 7.7\n");
    EXPECT_EQ(said("sounds/spa-scene/speaking/mask.mp3"), 1u) << "the foam did not fill";
    EXPECT_EQ(opacity("foam"), 255);
    play("up @sponge f1\nup @foam2\nwait 1\ntap @soapBottle\nwait 4.6\n");
    EXPECT_EQ(said("sounds/spa-scene/speaking/mask.mp3"), 1u);
    // The level goes on: the second sponge step answers the same way.
    play(scrubUntilFull);
    EXPECT_EQ(said("sounds/spa-scene/speaking/when-mask-done.mp3"), 1u);
}

TEST_F(SpaTest, FranticScrubbingFinishesTheFoamOnceAndTheLevelGoesOn) {
    engine::Vec2 head = centre("foam2");
    // Far more moves than one step would ever bring, all in one step.
    std::string frantic;
    for (int i = 0; i < 600; ++i) frantic += "move " + at({head.x + (i % 2 ? 30.0f : -30.0f), head.y}) + "\n";
    play("tap @shampooBottle\nwait 4.6\ndown @sponge\n" + frantic + "wait 0.04\nup @foam2\n");
    EXPECT_EQ(opacity("foam"), 255);
    EXPECT_EQ(said("sounds/completion.mp3"), 1u);
    EXPECT_EQ(said("sounds/spa-scene/speaking/mask.mp3"), 1u);
    // The soap mask still starts from nothing, and fills as it should.
    EXPECT_EQ(opacity("foam1"), 0);
    play("wait 1\n" + putOnMask);
    EXPECT_EQ(said("sounds/spa-scene/speaking/when-mask-done.mp3"), 1u);
}

TEST_F(SpaTest, ToolsTappedOutOfTurnDoNothingAndTheShampooPoursOnce) {
    std::string everything;
    for (const char* tool : {"sponge", "soapBottle", "showerInHand", "towelInHand", "brush", "waxStrip"}) {
        everything += std::string("tap @") + tool + "\ndrag @" + tool + " @foam2 0.2\n";
    }
    play(everything);
    EXPECT_EQ(said("sounds/selection.mp3"), 0u);
    EXPECT_EQ(opacity("foam"), 0);
    play("tap @shampooBottle\ntap @shampooBottle1\ntap @shampooBottle\n");
    EXPECT_EQ(count("anim", "name", "shampooAni1"), 1u);
    EXPECT_EQ(said("sounds/selection.mp3"), 1u);
    // The sponge waits for the pour: 4.5 s.
    play("wait 4.2\ndown @sponge\nmove @foam2\nup @foam2\n");
    EXPECT_EQ(opacity("foam"), 0);
    play("wait 0.3\ndown @sponge\nmove @foam2\n");
    EXPECT_EQ(opacity("foam"), 1);
}

TEST_F(SpaTest, AShowerLetGoAwayFromTheHeadGoesBackToItsStand) {
    play(washHair + putOnMask);
    size_t idleBefore = count("anim", "name", "showerAni");
    // Well to the right of the head, all the way.
    play("drag @showerInHand 880 480 0.4\n");
    EXPECT_FALSE(node("showerInHand")->isVisible());
    EXPECT_EQ(node("showerInHand")->position(), engine::Vec2(811, 161));
    EXPECT_TRUE(node("shower")->isVisible());
    EXPECT_EQ(count("anim", "name", "showerAni"), idleBefore + 1);
    EXPECT_EQ(said("sounds/spa-scene/shower.mp3"), 0u);
    EXPECT_FALSE(node("waterDrops")->isVisible());
    // And it can be taken again.
    play(rinse);
    EXPECT_TRUE(node("waterDrops")->isVisible());
    EXPECT_EQ(said("sounds/spa-scene/shower.mp3"), 1u);
}

TEST_F(SpaTest, AStripTappedWithinTwoSecondsOfPlacingIsNotPulled) {
    play(openCloseUp + brushTwice + placeStrip(0));
    EXPECT_EQ(node("waxStrip")->position(), stripsOnLeg[0]);
    // The last tap comes 1.57 s after the strip was placed.
    play("wait 0.2\ntap @waxStrip\nwait 0.8\ntap @waxStrip\nwait 0.5\ntap @waxStrip\n");
    EXPECT_EQ(said("sounds/spa-scene/strip-remove.mp3"), 0u);
    EXPECT_TRUE(node("hair1")->isVisible());
    EXPECT_FALSE(node("pointingHand")->isVisible());
    play("wait 0.5\n");
    EXPECT_TRUE(node("pointingHand")->isVisible());
    play("tap @waxStrip\n");
    EXPECT_EQ(said("sounds/spa-scene/strip-remove.mp3"), 1u);
    EXPECT_FALSE(node("hair1")->isVisible());
}

TEST_F(SpaTest, AStripLetGoShortOfItsTargetGoesBackToTheTray) {
    play(openCloseUp + brushTwice + "drag @waxStrip 700 120 0.2\n");
    EXPECT_EQ(node("waxStrip")->position(), engine::Vec2(878, 210));
    EXPECT_FALSE(node("pointingHand")->isVisible());
    EXPECT_TRUE(node("hair1")->isVisible());
    play(placeStrip(0));
    EXPECT_EQ(node("waxStrip")->position(), stripsOnLeg[0]);
}

TEST_F(SpaTest, BackDuringTheCloseUpStopsEveryLoop) {
    play(openCloseUp + "tap @brush\nwait 2\n");
    EXPECT_TRUE(aLoopIsOn());  // the brush
    play("tap @backButton\nwait 1\n");
    EXPECT_EQ(runningClass(), "GamePlaySceneMakeUp");
    EXPECT_FALSE(aLoopIsOn());
    EXPECT_EQ(said("sounds/hair-colouring/doing-colouring.mp3"), 1u);
}

TEST_F(SpaTest, NextLeadsToTheFruitShake) {
    play("tap @nextButton\nwait 1\n");
    EXPECT_EQ(runningClass(), "GamePlaySceneEating");
}

}  // namespace
