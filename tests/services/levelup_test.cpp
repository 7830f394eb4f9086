// The level-complete popup over a test layer: nothing reacts before showLevel, the
// show sequence's timeline calls and particles, the level picture, the click on
// every touch, the targets of home, refresh and next, and the level table's limits.
#include <gtest/gtest.h>

#include "app/DataFolders.h"
#include "app/LevelTable.h"
#include "engine/content/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "services/LevelUp.h"
#include "services/ServicesTest.h"

namespace {

// The layer handed to createLevelUp as the activity. It adds only a class name, so a menu or
// listener found on it was put there by the test itself.
class ActivityLayer : public engine::Layer {
public:
    const char* className() const override { return "ActivityLayer"; }
};

}  // namespace

// Each test starts with a running scene that holds one activity layer. Running that scene already
// writes one "replace" line to the trace, so a count of 1 in the tests below means that the popup
// changed nothing.
class LevelUpTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Has to follow the base SetUp, which resets the settings and would drop a value written
        // before it.
        engine::Settings::instance().setBool("effectState", true);
        scene = runEmptyScene();
        activity = engine::createNode<ActivityLayer>();
        scene->addChild(activity);
    }

    // Puts the popup into the scene beside the activity, not inside it, with order 20 to place it
    // above. The popup is not armed yet: a test that wants it to react calls showLevel and then
    // runs steps.
    LevelUp* addPopup(int level, engine::Menu* menu = nullptr) {
        LevelUp* popup = LevelUp::createLevelUp(menu, activity, level);
        scene->addChild(popup, 20);
        return popup;
    }

    // A whole tap with one finger, down and up at the same point with no step in between. What the
    // trace shows straight after it was therefore written during the dispatch, not by a later
    // step.
    void tap(engine::Vec2 point) {
        auto& dispatcher = engine::EventDispatcher::instance();
        dispatcher.dispatchTouch(engine::TouchPhase::Began, 0, point, engine::Vec2());
        dispatcher.dispatchTouch(engine::TouchPhase::Ended, 0, point, engine::Vec2());
    }

    // Reads where the node stands at the moment of the call, so tests that tap a shown button
    // first run the entrance. The name must exist in the popup, since the result of the search is
    // used unchecked.
    static engine::Vec2 centreOf(LevelUp* popup, const char* name) {
        return popup->findDescendant(name)->worldBoundingBox().center();
    }

    engine::Scene* scene = nullptr;
    ActivityLayer* activity = nullptr;
};

// The popup is in the scene and its next button can be found, yet neither a tap in the middle nor
// one on that button may click or change the scene.
TEST_F(LevelUpTest, TouchesBeforeShowLevelAreIgnored) {
    LevelUp* popup = addPopup(3);
    steps(2);
    EXPECT_FALSE(popup->isArmed());
    tap(engine::Vec2(480, 320));
    tap(centreOf(popup, "next"));
    EXPECT_TRUE(traced({"\"effect\""}).empty());
    EXPECT_TRUE(traced({"\"replace\""}).size() == 1u);  // only the test's own scene
}

// The star animation is drawn at random, so the test accepts either one but exactly one: the
// counts of star1 and star2 must add up to 1.
TEST_F(LevelUpTest, ShowLevelPlaysEnterThenOneStarAnimation) {
    LevelUp* popup = addPopup(2);
    popup->showLevel();
    steps(2);
    EXPECT_TRUE(popup->isArmed());
    EXPECT_EQ(traced({"\"effect\"", "congratulation.mp3"}).size(), 1u);
    auto enter = traced({"\"anim\"", "levelUpMenu.csb", "\"name\": \"enter\"", "\"loop\": false"});
    auto star1 = traced({"\"anim\"", "\"name\": \"star1\""});
    auto star2 = traced({"\"anim\"", "\"name\": \"star2\""});
    EXPECT_EQ(enter.size(), 1u);
    EXPECT_EQ(star1.size() + star2.size(), 1u);
    auto* first = dynamic_cast<engine::ParticleSystem*>(popup->findDescendant("particleStar1"));
    auto* second = dynamic_cast<engine::ParticleSystem*>(popup->findDescendant("particleStar2"));
    auto* third = dynamic_cast<engine::ParticleSystem*>(popup->findDescendant("particleStar3"));
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(first->isActive());
    // The particles must agree with the draw: one star2 line means that the second system runs,
    // none means that star1 was drawn and it stays off.
    EXPECT_EQ(second->isActive(), star2.size() == 1u);
    EXPECT_FALSE(third->isActive());
}

// With 60 runs the limits are 15 and 45, both excluded, so 16 to 44 second stars pass. The seeds
// are fixed at 1 to 60, which keeps the outcome the same from run to run.
TEST_F(LevelUpTest, StarChoiceIsAboutHalfAndHalfOverSeeds) {
    int second = 0;
    const int runs = 60;
    for (int seed = 1; seed <= runs; ++seed) {
        engine::Random::seed(uint64_t(seed));
        LevelUp* popup = addPopup(1);
        popup->showLevel();
        steps(1);
        auto* star = dynamic_cast<engine::ParticleSystem*>(popup->findDescendant("particleStar2"));
        ASSERT_NE(star, nullptr);
        if (star->isActive()) ++second;
        // Taken out after its round, so that the sixty popups never stand in the scene together.
        popup->removeFromParent();
    }
    EXPECT_GT(second, runs / 4);
    EXPECT_LT(second, runs * 3 / 4);
}

// Runs without showLevel: the picture, the placing and the switching off of the activity's menu
// must all be done once the popup is created and added.
TEST_F(LevelUpTest, LevelPictureAndMenu) {
    engine::Menu* menu = engine::Menu::create();
    activity->addChild(menu);
    LevelUp* popup = addPopup(4, menu);
    auto* number = dynamic_cast<engine::Sprite*>(popup->findDescendant("levelNo"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->picturePath(), "levelupNumebrs/4.png");
    EXPECT_EQ(LevelUp::levelPicture(5), "levelupNumebrs/5.png");
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->isEnabled());
    engine::Node* root = popup->children().front();
    // The middle of the 960 by 640 screen.
    EXPECT_EQ(root->position(), engine::Vec2(480, 320));
    EXPECT_EQ(root->localZOrder(), 15);
    EXPECT_FLOAT_EQ(root->globalZOrder(), 10);
}

TEST_F(LevelUpTest, EmptyTouchClicksAndReachesTheActivityBelow) {
    bool activityHeard = false;
    auto* below = engine::TouchListener::create();
    // The assignment is also the return value, so the listener notes the touch and claims it in
    // one go.
    below->onTouchBegan = [&](engine::Touch*) { return activityHeard = true; };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(below, activity);
    LevelUp* popup = addPopup(3);
    popup->showLevel();
    // At thirty steps a second this is 1.5 s, time for the entrance to play before the touch.
    steps(45);
    // A point near the corner of the screen, away from the buttons: the click must sound, the
    // layer below must still get the touch, and the scene must stay.
    tap(engine::Vec2(20, 620));
    EXPECT_EQ(traced({"\"effect\"", "sounds/selection.mp3"}).size(), 1u);
    EXPECT_TRUE(activityHeard);
    EXPECT_EQ(traced({"\"replace\""}).size(), 1u);
}

TEST_F(LevelUpTest, ChoicesLeadToTheirScenesAndAChoiceBeyondTheTableKeepsThePopup) {
    // Refresh keeps the popup's number and next adds one, so next on level 3 looks up level 4,
    // GamePlaySceneEating. Home goes to the selection whatever the number. Level numbers start at
    // 1, so the table's row for a level is at its number minus one.
    struct Case {
        const char* button;
        int level;
        const char* scene;  // nullptr: there is no such level, nothing changes
    } cases[] = {{"refresh", 3, "GamePlaySceneSpaw"},      {"next", 3, "GamePlaySceneEating"},
                 {"next", 4, "GamePlaySceneShoping"},      {"next", 5, "GamePlaySceneDressUp"},
                 {"next", 6, "GamePlaySceneCleaning"},     {"home", 2, "GamePlaySceneSelection"},
                 {"refresh", 1, "GamePlaySceneRenovation"},
                 // The last level's next starts that level afresh, whichever it is; a
                 // popup numbered past the table has nowhere to go.
                 {"next", int(app::lastLevel), app::levelTable[app::lastLevel - 1].sceneClass.data()},
                 {"next", int(app::lastLevel) + 1, nullptr},  {"refresh", 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " of level " + std::to_string(c.level));
        // The test framework calls SetUp once for the whole test, so each case sets up by hand
        // again, and the TearDown at the end of the loop closes its trace. Otherwise the lines of
        // one case would be counted in the next.
        resetEngine();
        SetUp();
        LevelUp* popup = addPopup(c.level);
        popup->showLevel();
        steps(45);
        // Counted before the tap, because a popup that let go of its listeners before finding out
        // that there is no such level would show here as a lower count.
        size_t listenersBefore = engine::EventDispatcher::instance().listenerCount();
        tap(centreOf(popup, c.button));
        auto replaces = traced({"\"replace\"", "\"fade\": 0.4"});
        if (c.scene) {
            ASSERT_EQ(replaces.size(), 1u);
            EXPECT_NE(replaces[0].find(c.scene), std::string::npos) << replaces[0];
        } else {
            // Nowhere to go: the popup stays live instead of freezing the scene.
            EXPECT_TRUE(replaces.empty());
            EXPECT_EQ(engine::EventDispatcher::instance().listenerCount(), listenersBefore);
        }
        // One click per choice, also for a choice that leads nowhere.
        EXPECT_EQ(traced({"\"effect\"", "sounds/selection.mp3"}).size(), 1u);
        ServicesTest::TearDown();
    }
}

// Tries the numbers just outside both ends of the table and one far beyond. Each must be refused
// with false while the same scene goes on running.
TEST_F(LevelUpTest, RunSceneNumberOutsideTheTableChangesNothing) {
    for (unsigned level : {0u, app::lastLevel + 1, 100u}) {
        EXPECT_FALSE(LevelUp::runSceneNumber(level)) << level;
        EXPECT_EQ(engine::Stage::instance().runningScene(), scene);
    }
    EXPECT_EQ(traced({"\"replace\""}).size(), 1u);
}

// Needs no engine, so it is a plain test. The order is spelled out here rather than read from the
// table, so moving or renaming a level there fails this test.
TEST(LevelTable, NamesAndLimits) {
    EXPECT_EQ(app::levelInfo(0), nullptr);
    EXPECT_EQ(app::levelInfo(app::lastLevel + 1), nullptr);
    struct Case {
        unsigned level;
        const char* sceneClass;
    } cases[] = {{1, "GamePlaySceneRenovation"}, {2, "GamePlaySceneMakeUp"}, {3, "GamePlaySceneSpaw"},
                 {4, "GamePlaySceneEating"},     {5, "GamePlaySceneShoping"}, {6, "GamePlaySceneDressUp"},
                 {7, "GamePlaySceneCleaning"}};
    for (const Case& c : cases) {
        ASSERT_NE(app::levelInfo(c.level), nullptr);
        EXPECT_EQ(app::levelInfo(c.level)->sceneClass, c.sceneClass);
    }
    EXPECT_EQ(app::createLevelScene(0), nullptr);
    EXPECT_EQ(app::createLevelScene(app::lastLevel + 1), nullptr);
}

// A broken "levelUpMenu.csb" once gave a popup with no buttons while the activity's
// back and next were already gone: the child was stuck. Plain buttons stand in.
TEST_F(LevelUpTest, ABrokenSceneFileGetsPlainButtonsThatStillLeadOn) {
    TempDir broken;
    // The text breaks off inside the root array, so it cannot be parsed as JSON.
    broken.write("levelUpMenu.csb", "{\"format\": \"lagoonette-scene\", \"root\": [");
    auto& lookup = engine::FileLookup::instance();
    // The broken file is found first (in the root); everything else where it always is.
    lookup.setResourceRoot(broken.path());
    // The folders are added again with their full paths, because the resource root now points to
    // the temporary folder.
    lookup.clearSearchFolders();
    lookup.addSearchFolder(LAGOONETTE_TEST_DATA);
    for (const char* folder : app::searchFolders)
        lookup.addSearchFolder(std::string(LAGOONETTE_TEST_DATA) + "/" + folder);
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {{"home", "GamePlaySceneSelection"}, {"next", "GamePlaySceneMakeUp"}, {"refresh", "GamePlaySceneRenovation"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The tap of the round before led away from its scene, so each round runs a new one. The
        // fixture's members must be set again as well, since addPopup works on them.
        scene = runEmptyScene();
        activity = engine::createNode<ActivityLayer>();
        scene->addChild(activity);
        LevelUp* popup = addPopup(1);
        engine::Node* button = popup->findDescendant(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible());  // not before the popup shows
        popup->showLevel();
        steps(45);
        EXPECT_TRUE(button->isVisible());
        engine::Rect box = button->worldBoundingBox();
        // A plain button must be large enough for a child's finger and have its middle on the
        // screen.
        EXPECT_GE(box.size.width, 90);
        EXPECT_TRUE(engine::Rect(0, 0, 960, 640).containsPoint(box.center()));
        tap(box.center());
        // The trace goes on through all three rounds, so the scene's name is part of the search.
        // The three targets differ, which keeps each count at 1.
        auto replaces = traced({"\"replace\"", "\"fade\": 0.4", c.scene});
        EXPECT_EQ(replaces.size(), 1u);
        // A fade of 0.4 s lasts 12 steps, so 20 steps let it end before the next round runs its
        // own scene.
        steps(20);
    }
    // Said once for each button, however many popups are built.
    EXPECT_EQ(traced({"\"log\"", "levelUpMenu.csb is broken: a plain"}).size(), 3u);
}
