// Pool repair played as a child would: tiles and glass onto the broken floor, glue,
// leg, hammer, duster and wiper, then the popup; and the edge cases around the drags
// and the scrubbing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "activities/ActivityTest.h"
#include "activities/GamePlaySceneRenovation.h"
#include "app/DataFolders.h"
#include "engine/scene/Sprite.h"
#include "services/Animations.h"

namespace {

// Where the first floor tile waits beside the pool, and goes back to when let go.
const engine::Vec2 tile1Home{812.93f, 243.72f};

// Where the hand shows the leg its place.
const std::string legTarget = "421 172";

class RenovationTest : public ActivityTest {
protected:
    // The level as the first scene, `settle` seconds after its entry (by 2.5 s the
    // tiles have slid in).
    void enter(double settle = 2.5) {
        start(GamePlaySceneRenovation::createScene());
        seconds(settle);
    }

    void layTiles() {
        for (const char* tile : {"tile1", "tile2", "tile3"}) {
            play(std::string("drag @") + tile + " @brokenfloor 0.33\nwait 1\n");
        }
        seconds(1.5);  // glass 1 arrives
        for (const char* glass : {"glass1", "glass2", "glass3"}) {
            play(std::string("drag @") + glass + " @brokenfloor 0.33\nwait 2\n");
        }
        seconds(3.0);  // the close-up opens, the glue waits
    }
    void mendChair() {
        play("tap @gillow\nwait 4.5\n"
             "drag @leg " + legTarget + " 0.33\nwait 3\n"
             "tap @hammer\nwait 7\n");
    }
    // Picks the tool up, brings it onto the mess and scrubs for `seconds` (one stroke a
    // step), then lifts the finger.
    void scrubWith(const char* tool, const char* mess, double seconds) {
        play(std::string("down @") + tool + "\nmove @" + mess + "\nscrub @" + mess + " 4 " + std::to_string(seconds) +
             "\nup @" + mess + "\n");
    }
    void playToTheEnd() {
        layTiles();
        mendChair();
        scrubWith("duster", "dust", 8.7);
        seconds(2.0);
        scrubWith("wiper", "water", 8.7);
        seconds(2.0);
    }
};

TEST_F(RenovationTest, PlayedToTheEndSaysEveryLineInOrderAndOpensThePopup) {
    enter();
    playToTheEnd();

    const std::vector<std::string> expected = levelplay::expectedSpeech("GamePlaySceneRenovation");
    EXPECT_EQ(speech(), expected);
    for (const char* laid : {"tile11", "tile22", "tile33", "chair1"}) {
        ASSERT_NE(node(laid), nullptr) << laid;
        EXPECT_TRUE(node(laid)->isVisible()) << laid;
    }
    EXPECT_EQ(node("dust")->opacity(), 0);
    EXPECT_EQ(node("water")->opacity(), 0);
    EXPECT_EQ(node("backButton")->scale(), 0);
    EXPECT_EQ(node("nextButton")->scale(), 0);
    ASSERT_NE(node("levelUp"), nullptr);
    EXPECT_EQ(count("anim", "name", "hammerAni"), 1u);
    EXPECT_TRUE(field("missing", "path").empty());
}

TEST_F(RenovationTest, ThePrincessStepsOutOfTheChairCloseUpAndComesBackWithTheMendedChair) {
    enter();
    layTiles();
    ASSERT_NE(node("princess"), nullptr);
    EXPECT_FALSE(node("princess")->isVisible());  // the close-up is open, the glue waits
    play("tap @gillow\nwait 4.5\ndrag @leg " + legTarget + " 0.33\nwait 3\ntap @hammer\nwait 4\n");
    EXPECT_FALSE(node("princess")->isVisible());  // the hammer is still at work
    seconds(3.0);
    EXPECT_TRUE(node("princess")->isVisible());
    EXPECT_TRUE(node("chair1")->isVisible());
}

TEST_F(RenovationTest, TheGlueAndTheHammerAnswerOneTapOnly) {
    enter();
    layTiles();
    play("tap @gillow\nwait 0.2\ntap @gillow\nwait 4.5\n");
    EXPECT_EQ(count("anim", "name", "giloAni1"), 2u);  // the tap's and its script's: one glue drop
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/glue-drop.mp3"), 1u);
    play("drag @leg " + legTarget + " 0.33\nwait 3\ntap @hammer\nwait 0.2\ntap @hammer\nwait 7\n");
    EXPECT_EQ(count("anim", "name", "hammerAni"), 1u);
    EXPECT_EQ(count("effect", "path", "sounds/HammerSound.mp3"), 1u);
}

TEST_F(RenovationTest, TileOneCanBeTakenWhileTheTilesStillSlideIn) {
    enter(1.2);  // "tileMoveAni" started at 0.9 s and runs for a second
    play("down @tile1\nmove @brokenfloor\n");
    seconds(0.1);  // the arrival must not pull the tile back under the finger
    seconds(1.0);
    play("up @brokenfloor\n");
    EXPECT_TRUE(node("tile11")->isVisible());
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/put-tiles-on-place.mp3"), 1u);
}

TEST_F(RenovationTest, ATileLetGoAwayFromTheFloorGoesHomeAndCanBeTakenAgain) {
    enter();
    engine::Node* tile = node("tile1");
    play("drag @tile1 600 600 0.17\n");
    EXPECT_EQ(tile->position(), tile1Home);
    EXPECT_FALSE(node("pointingHand")->isVisible());
    EXPECT_FALSE(node("tile11")->isVisible());
    play("drag @tile1 @brokenfloor 0.33\nwait 1\n");
    EXPECT_TRUE(node("tile11")->isVisible());
}

TEST_F(RenovationTest, TilesAreTakenOnlyInTheirTurn) {
    enter();
    // Tile 2 before tile 1: nothing follows the finger.
    engine::Vec2 home = node("tile2")->position();
    play("drag @tile2 @brokenfloor 0.33\nwait 1\n");
    EXPECT_EQ(node("tile2")->position(), home);
    EXPECT_FALSE(node("tile22")->isVisible());
}

TEST_F(RenovationTest, ScrubbingCountsMoveEventsAndAFingerHeldStillCleansNothing) {
    enter();
    layTiles();
    mendChair();
    engine::Node* dust = node("dust");
    dust->setOpacity(255);
    play("down @duster\nmove @dust\n");
    uint8_t afterArrival = dust->opacity();
    // Held still: the same point again and again.
    for (int i = 0; i < 20; ++i) play("move @dust\nwait 0.033\n");
    EXPECT_EQ(dust->opacity(), afterArrival);
    dust->setOpacity(255);
    play("scrub @dust 4 6.833\n");  // 205 moves, one a step
    EXPECT_EQ(dust->opacity(), 50);
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/speaking/when-cleaning-done.mp3"), 0u);
    play("move " + at(node("dust")->worldBoundingBox().center() + engine::Vec2(10, 0)) + "\n");  // the 206th stroke
    EXPECT_EQ(dust->opacity(), 0);
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/speaking/when-cleaning-done.mp3"), 1u);
    // One cleaning loop for the whole drag.
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/dust-clean.mp3"), 1u);
}

TEST_F(RenovationTest, TheWiperIsReadyWhileItSlidesIn) {
    enter();
    layTiles();
    mendChair();
    scrubWith("duster", "dust", 8.7);
    seconds(1.5);  // the wiper started sliding in at 1.4 s
    scrubWith("wiper", "water", 8.7);
    seconds(1.5);
    EXPECT_EQ(node("water")->opacity(), 0);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 1u);
}

TEST_F(RenovationTest, AChairLegLetGoEarlyFollowsTheNextDragUntilItMeetsTheHand) {
    enter();
    layTiles();
    play("tap @gillow\nwait 4.5\n");
    play("drag @leg 250 200 0.17\n");  // lifted too early
    EXPECT_EQ(node("leg")->position(), engine::Vec2(250, 200));
    play("drag 800 500 " + legTarget + " 0.33\nwait 3\n");  // started anywhere
    EXPECT_EQ(count("effect", "path", "sounds/expressions/3.mp3"), 1u);
}

TEST_F(RenovationTest, ATouchWithTheGateClosedDoesNothing) {
    enter();
    Animations::disableSceneTouch();
    engine::Vec2 home = node("tile1")->position();
    play("drag @tile1 @brokenfloor 0.33\nwait 1\n");
    EXPECT_EQ(node("tile1")->position(), home);
    EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 0u);
}

TEST_F(RenovationTest, ASecondFingerNeitherDragsNorDropsTheHeldTile) {
    enter();
    play("down @tile1\nwait 0.033\n"
         "down 100 100 f1\nmove 120 100 f1\nup 120 100 f1\nwait 0.033\n"
         "move @brokenfloor\nwait 0.033\nup @brokenfloor\nwait 1\n");
    EXPECT_TRUE(node("tile11")->isVisible());
}

TEST_F(RenovationTest, ACancelledDragTakesTheTileHome) {
    enter();
    play("down @tile1\nwait 0.033\nmove 500 550\n");
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Cancelled, 0, {500, 550}, {500, 550});
    steps(1);
    EXPECT_EQ(node("tile1")->position(), tile1Home);
    play("drag @tile1 @brokenfloor 0.33\nwait 1\n");
    EXPECT_TRUE(node("tile11")->isVisible());
}

TEST_F(RenovationTest, EveryTouchTurnsTheEyes) {
    enter();
    engine::Node* lens = node("lenz");
    ASSERT_NE(lens, nullptr);
    engine::Vec2 home = lens->position();
    play("down 900 100\nwait 0.033\n");
    EXPECT_NE(lens->position(), home);
    play("up 900 100\nwait 0.033\n");
    EXPECT_EQ(lens->position(), home);
}

TEST_F(RenovationTest, EnteringTheLevelAgainStartsFromStepOne) {
    enter();
    play("drag @tile1 @brokenfloor 0.33\nwait 1\n");
    ASSERT_TRUE(node("tile11")->isVisible());
    engine::Stage::instance().replaceScene(GamePlaySceneRenovation::createScene(), 0.4f);
    seconds(3.0);
    EXPECT_FALSE(node("tile11")->isVisible());
    engine::Vec2 home = node("tile2")->position();
    play("drag @tile2 @brokenfloor 0.33\n");
    EXPECT_EQ(node("tile2")->position(), home);
    play("drag @tile1 @brokenfloor 0.33\nwait 1\n");
    EXPECT_TRUE(node("tile11")->isVisible());
}

TEST_F(RenovationTest, NextLeadsToHairColouringAndStopsTheSceneLoops) {
    enter();
    layTiles();
    play("tap @gillow\nwait 1\n");  // the glue loop plays
    play("tap @nextButton\nwait 1\n");
    EXPECT_EQ(runningClass(), "GamePlaySceneMakeUp");
    EXPECT_TRUE(Animations::isSceneTouchEnable());  // the new scene opened the gate again
    std::vector<std::string> logs = field("log", "text");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "GamePlaySceneRenovation: leaving, 1 looping sound(s) stopped"),
              logs.end());
}

// A copy of the game data made of links, without the files named in `absent`.
void shadowData(const std::string& source, const std::string& target, const std::set<std::string>& absent) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        std::string relative = fs::relative(entry.path(), source).string();
        fs::path copy = fs::path(target) / relative;
        if (entry.is_directory()) fs::create_directories(copy);
        else if (!absent.count(relative)) fs::create_symlink(entry.path(), copy);
    }
}

TEST_F(RenovationTest, MissingDataFilesAreReportedOnceAndTheLevelStillPlaysToTheEnd) {
    TempDir shadow;
    const std::set<std::string> absent{"misc/hand-XS.png", "sounds/pool-repairing/speaking/chair-is-fine.mp3",
                                       "scenes/ball.csb"};
    shadowData(LAGOONETTE_TEST_DATA, shadow.path(), absent);
    auto& lookup = engine::FileLookup::instance();
    lookup.setResourceRoot(shadow.path());
    app::useSearchFolders(lookup);  // search folders hang off the root they were added under
    engine::SceneFile::clearCache();
    engine::Audio::instance().close();  // forget sounds decoded by earlier tests
    engine::Audio::instance().open(true);
    enter();
    playToTheEnd();

    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 1u);
    ASSERT_NE(node("levelUp"), nullptr);
    std::vector<std::string> missing = field("missing", "path");
    std::sort(missing.begin(), missing.end());
    EXPECT_EQ(missing, (std::vector<std::string>{"ball.csb", "hand-XS.png",
                                                 "sounds/pool-repairing/speaking/chair-is-fine.mp3"}));
    // The pointing hand still shows something a child can see.
    engine::Sprite* hand = dynamic_cast<engine::Sprite*>(node("pointingHand"));
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->texture()->isPlaceholder());
}

}  // namespace
