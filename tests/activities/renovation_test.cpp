// Pool repair played as a child would: tiles and glass onto the broken floor, glue,
// leg, hammer, duster and wiper, then the popup; and the edge cases around the drags
// and the scrubbing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "activities/ActivityTest.h"
#include "activities/GamePlaySceneRenovation.h"
#include "engine/scene/Sprite.h"
#include "services/Animations.h"

namespace {

const engine::Vec2 legTarget{421, 172};

class RenovationTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        start(GamePlaySceneRenovation::createScene());
        seconds(2.5);  // the tiles have slid in
    }

    void layTiles() {
        for (const char* tile : {"tile1", "tile2", "tile3"}) {
            drag(at(tile), at("brokenfloor"));
            seconds(1.0);
        }
        seconds(1.5);  // glass 1 arrives
        for (const char* glass : {"glass1", "glass2", "glass3"}) {
            drag(at(glass), at("brokenfloor"));
            seconds(2.0);
        }
        seconds(3.0);  // the close-up opens, the glue waits
    }
    void mendChair() {
        tap(at("gillow"));
        seconds(4.5);
        drag(at("leg"), legTarget);
        seconds(3.0);
        tap(at("hammer"));
        seconds(7.0);
    }
    // Picks the tool up, brings it onto the mess and scrubs `strokes` moves.
    void scrubWith(const char* tool, const char* mess, int strokes, bool lift = true) {
        drag(at(tool), at(mess), 10, false);
        scrub(at(mess), strokes);
        if (lift) {
            up(at(mess));
            steps(1);
        }
    }
};

TEST_F(RenovationTest, PlayedToTheEndSaysEveryLineInOrderAndOpensThePopup) {
    layTiles();
    mendChair();
    scrubWith("duster", "dust", 260);
    seconds(2.0);
    scrubWith("wiper", "water", 260);
    seconds(2.0);

    std::vector<std::string> expected{
        "sounds/pool-repairing/speaking/start.mp3",
        "sounds/pool-repairing/speaking/when-tiles-pacing-done.mp3",
        "sounds/expressions/1.mp3",
        "sounds/pool-repairing/speaking/when-arranged-glass.mp3",
        "sounds/expressions/2.mp3",
        "sounds/expressions/3.mp3",
        "sounds/pool-repairing/speaking/chair-is-fine.mp3",
        "sounds/pool-repairing/speaking/when-cleaning-done.mp3",
        "sounds/pool-repairing/speaking/when-cleaning-done.mp3",
        "congratulation.mp3",
    };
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

TEST_F(RenovationTest, TileOneCanBeTakenWhileTheTilesStillSlideIn) {
    ActivityTest::TearDown();
    ActivityTest::SetUp();
    start(GamePlaySceneRenovation::createScene());
    seconds(1.2);  // "tileMoveAni" started at 0.9 s and runs for a second
    engine::Vec2 from = at("tile1");
    drag(from, at("brokenfloor"), 8, false);
    steps(3);  // the arrival must not pull the tile back under the finger
    seconds(1.0);
    up(at("brokenfloor"));
    EXPECT_TRUE(node("tile11")->isVisible());
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/put-tiles-on-place.mp3"), 1u);
}

TEST_F(RenovationTest, ATileLetGoAwayFromTheFloorGoesHomeAndCanBeTakenAgain) {
    engine::Node* tile = node("tile1");
    drag(at("tile1"), {600, 600}, 5);
    EXPECT_EQ(tile->position(), GamePlaySceneRenovation::floorTiles[0].tool.home.at);
    EXPECT_FALSE(node("pointingHand")->isVisible());
    EXPECT_FALSE(node("tile11")->isVisible());
    drag(at("tile1"), at("brokenfloor"));
    seconds(1.0);
    EXPECT_TRUE(node("tile11")->isVisible());
}

TEST_F(RenovationTest, TilesAreTakenOnlyInTheirTurn) {
    // Tile 2 before tile 1: nothing follows the finger.
    engine::Vec2 home = node("tile2")->position();
    drag(at("tile2"), at("brokenfloor"));
    seconds(1.0);
    EXPECT_EQ(node("tile2")->position(), home);
    EXPECT_FALSE(node("tile22")->isVisible());
}

TEST_F(RenovationTest, ScrubbingCountsMoveEventsAndAFingerHeldStillCleansNothing) {
    layTiles();
    mendChair();
    engine::Node* dust = node("dust");
    dust->setOpacity(255);
    drag(at("duster"), at("dust"), 10, false);
    uint8_t afterArrival = dust->opacity();
    // Held still: the same point again and again.
    for (int i = 0; i < 20; ++i) {
        move(at("dust"));
        steps(1);
    }
    EXPECT_EQ(dust->opacity(), afterArrival);
    dust->setOpacity(255);
    scrub(at("dust"), 205);
    EXPECT_EQ(dust->opacity(), 50);
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/speaking/when-cleaning-done.mp3"), 0u);
    move({at("dust").x + 10, at("dust").y});  // the 206th stroke
    steps(1);
    EXPECT_EQ(dust->opacity(), 0);
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/speaking/when-cleaning-done.mp3"), 1u);
    // One cleaning loop for the whole drag.
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/dust-clean.mp3"), 1u);
}

TEST_F(RenovationTest, TheWiperIsReadyWhileItSlidesIn) {
    layTiles();
    mendChair();
    scrubWith("duster", "dust", 260);
    seconds(1.5);  // the wiper started sliding in at 1.4 s
    scrubWith("wiper", "water", 260);
    seconds(1.5);
    EXPECT_EQ(node("water")->opacity(), 0);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 1u);
}

TEST_F(RenovationTest, AChairLegLetGoEarlyFollowsTheNextDragUntilItMeetsTheHand) {
    layTiles();
    tap(at("gillow"));
    seconds(4.5);
    drag(at("leg"), {250, 200}, 5);  // lifted too early
    engine::Vec2 left = node("leg")->position();
    EXPECT_EQ(left, engine::Vec2(250, 200));
    drag({800, 500}, legTarget, 10);  // started anywhere
    seconds(3.0);
    EXPECT_EQ(count("effect", "path", "sounds/expressions/3.mp3"), 1u);
}

TEST_F(RenovationTest, ATouchWithTheGateClosedDoesNothing) {
    Animations::disableSceneTouch();
    engine::Vec2 home = node("tile1")->position();
    drag(at("tile1"), at("brokenfloor"));
    seconds(1.0);
    EXPECT_EQ(node("tile1")->position(), home);
    EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 0u);
}

TEST_F(RenovationTest, ASecondFingerNeitherDragsNorDropsTheHeldTile) {
    down(at("tile1"));
    steps(1);
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Began, 1, {100, 100}, {100, 100});
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Moved, 1, {120, 100}, {120, 100});
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Ended, 1, {120, 100}, {120, 100});
    steps(1);
    move(at("brokenfloor"));
    steps(1);
    up(at("brokenfloor"));
    seconds(1.0);
    EXPECT_TRUE(node("tile11")->isVisible());
}

TEST_F(RenovationTest, ACancelledDragTakesTheTileHome) {
    down(at("tile1"));
    steps(1);
    move({500, 550});
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Cancelled, 0, {500, 550}, {500, 550});
    steps(1);
    EXPECT_EQ(node("tile1")->position(), GamePlaySceneRenovation::floorTiles[0].tool.home.at);
    drag(at("tile1"), at("brokenfloor"));
    seconds(1.0);
    EXPECT_TRUE(node("tile11")->isVisible());
}

TEST_F(RenovationTest, EveryTouchTurnsTheEyes) {
    engine::Node* lens = node("lenz");
    ASSERT_NE(lens, nullptr);
    engine::Vec2 home = lens->position();
    down({900, 100});
    steps(1);
    EXPECT_NE(lens->position(), home);
    up({900, 100});
    steps(1);
    EXPECT_EQ(lens->position(), home);
}

TEST_F(RenovationTest, EnteringTheLevelAgainStartsFromStepOne) {
    drag(at("tile1"), at("brokenfloor"));
    seconds(1.0);
    ASSERT_TRUE(node("tile11")->isVisible());
    engine::Stage::instance().replaceScene(GamePlaySceneRenovation::createScene(), 0.4f);
    seconds(3.0);
    EXPECT_FALSE(node("tile11")->isVisible());
    engine::Vec2 home = node("tile2")->position();
    drag(at("tile2"), at("brokenfloor"));
    EXPECT_EQ(node("tile2")->position(), home);
    drag(at("tile1"), at("brokenfloor"));
    seconds(1.0);
    EXPECT_TRUE(node("tile11")->isVisible());
}

TEST_F(RenovationTest, NextLeadsToHairColouringAndStopsTheSceneLoops) {
    layTiles();
    tap(at("gillow"));
    seconds(1.0);  // the glue loop plays
    tap(at("nextButton"));
    seconds(1.0);
    EXPECT_EQ(runningClass(), "GamePlaySceneMakeUp");
    EXPECT_FALSE(Animations::isSceneTouchEnable() == false);
    std::vector<std::string> logs = field("log", "text");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "GamePlaySceneRenovation: leaving, 1 looping sound(s) stopped"),
              logs.end());
}

}  // namespace

namespace {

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

}  // namespace

TEST_F(RenovationTest, MissingDataFilesAreReportedOnceAndTheLevelStillPlaysToTheEnd) {
    ActivityTest::TearDown();
    ActivityTest::SetUp();
    TempDir shadow;
    const std::set<std::string> absent{"misc/hand-XS.png", "sounds/pool-repairing/speaking/chair-is-fine.mp3",
                                       "scenes/ball.csb"};
    shadowData(LAGOONETTE_TEST_DATA, shadow.path(), absent);
    auto& lookup = engine::FileLookup::instance();
    lookup.setResourceRoot(shadow.path());
    lookup.clearSearchFolders();  // search folders hang off the root they were added under
    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) lookup.addSearchFolder(folder);
    engine::SceneFile::clearCache();
    engine::Audio::instance().close();  // forget sounds decoded by earlier tests
    engine::Audio::instance().open(true);
    start(GamePlaySceneRenovation::createScene());
    seconds(2.5);

    layTiles();
    mendChair();
    scrubWith("duster", "dust", 260);
    seconds(2.0);
    scrubWith("wiper", "water", 260);
    seconds(2.0);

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
