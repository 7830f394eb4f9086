// The frame every activity shares: back and next and the popup of every level in the
// game against the table of the activities, the fingers rule, and the tool grammar on
// a toy activity (visibility, tap-once, a level without a popup).
#include <gtest/gtest.h>

#include <optional>

#include "activities/ActivityScene.h"
#include "activities/SavingCamera.h"
#include "engine/platform/ScreenCapture.h"
#include "activities/ActivityTest.h"
#include "app/LevelTable.h"
#include "services/Animations.h"
#include "services/LevelUp.h"

namespace {

// --- every level of the game: where back and next lead, and how the popup comes ------

struct LevelRow {
    unsigned level;
    const char* back;          // the class back leads to
    unsigned nextLevel;        // the level next leads to
    std::optional<float> popupDelay;  // none: the level ends without a popup
    // False: back and next vanish as soon as finishActivity() is called. True, as on level 2
    // alone: they stay usable through the delay and go when the popup shows.
    bool buttonsGoWhenShown;
};

// The activities' table: back and next chain the levels (level 1's back is the hub,
// the last level's next a fresh one of itself: pool cleaning's while it is the last);
// the popup follows the last step after a delay.
const LevelRow levelRows[] = {
    {1, "GamePlaySceneSelection", 2, 1.2f, false},
    {2, "GamePlaySceneRenovation", 3, 10.0f, true},
    {3, "GamePlaySceneMakeUp", 4, 4.2f, false},
    {4, "GamePlaySceneSpaw", 5, 2.2f, false},
    {5, "GamePlaySceneEating", 6, 2.2f, false},
    {6, "GamePlaySceneShoping", 7, std::nullopt, false},
    {7, "GamePlaySceneDressUp", app::lastLevel, std::nullopt, false},
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LevelRow. Without it a failing case would print the row as raw bytes.
void PrintTo(const LevelRow& row, std::ostream* out) { *out << "level " << row.level; }

// Each TEST_P below runs once for each entry of levelRows, and GetParam() is the row of the
// current run. Expectations that differ between levels belong in the table, not in the test
// bodies.
class FrameTest : public ActivityTest, public testing::WithParamInterface<LevelRow> {
protected:
    // Starts the row's level, lets one second pass and returns the activity, which is the scene's
    // first child. The result is null when the scene has no child or its first child is not an
    // ActivityScene, so a test that uses it must check it first.
    ActivityScene* enterLevel() {
        engine::Scene* scene = start(app::createLevelScene(GetParam().level));
        seconds(1.0);
        return scene->children().empty() ? nullptr : dynamic_cast<ActivityScene*>(scene->children().front());
    }
    // The sprite buttons, or the buttons of the scene file.
    static std::string button(const char* sprite, const char* fileNode) {
        // The choice depends on which node exists at the moment of the call, so the level must
        // already be running. The "@" makes the touch script aim at the node of that name.
        return node(sprite) ? std::string("@") + sprite : std::string("@") + fileNode;
    }
    std::string ownClass() const { return std::string(app::levelInfo(GetParam().level)->sceneClass); }
    // The touch gate's writes ("touchState"), in order.
    std::vector<std::string> gateWrites() const {
        // The two lists are parallel: values[i] belongs to keys[i]. Filtering by key must
        // therefore go by index, and the loop stops at the shorter list.
        std::vector<std::string> values = field("setting", "value"), keys = field("setting", "key");
        std::vector<std::string> gate;
        for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
            if (keys[i] == app::keys::touchState) gate.push_back(values[i]);
        }
        return gate;
    }
    // Leaving closes the gate first (the next scene's build opens it again).
    void expectGateClosedFirst(size_t writesBefore) {
        // `writesBefore` is the number of gate writes before the tap, so it is also the index of
        // the first write after it: with 2 writes before, gate[2] is the one the tap caused. The
        // ASSERT guards that index, but it leaves only this helper, not the calling test.
        std::vector<std::string> gate = gateWrites();
        ASSERT_GT(gate.size(), writesBefore);
        EXPECT_EQ(gate[writesBefore], "false") << "left with the touch gate open";
    }
};

TEST_P(FrameTest, BackLeadsToTheLevelBeforeWithTheGateClosed) {
    enterLevel();
    // Counted after the level has been entered, because building a scene writes the gate too and
    // those writes must not be taken for the tap's.
    size_t writes = gateWrites().size();
    play("tap " + button("backButton", "back_btn") + "\nwait 1\n");
    EXPECT_EQ(runningClass(), GetParam().back);
    expectGateClosedFirst(writes);
}

TEST_P(FrameTest, NextLeadsToTheLevelAfterWithTheGateClosed) {
    enterLevel();
    unsigned next = GetParam().nextLevel;
    size_t writes = gateWrites().size();
    play("tap " + button("nextButton", "next_btn") + "\nwait 1\n");
    EXPECT_EQ(runningClass(), std::string(app::levelInfo(next)->sceneClass));
    expectGateClosedFirst(writes);
    // Level 7 leads to itself, so the class name alone cannot show that anything happened.
    // Entering the level logged the first replace, the tap the second.
    if (next == GetParam().level) {
        EXPECT_EQ(count("replace", "scene", ownClass()), 2u);  // a fresh one
    }
}

TEST_P(FrameTest, ThePopupShowsAfterItsDelayAndTheButtonsGoAsTheLevelSays) {
    ActivityScene* level = enterLevel();
    ASSERT_NE(level, nullptr);
    // Looked up before the level is finished, and the same node is then watched through every
    // stage of the popup.
    engine::Node* back = node("backButton") ? node("backButton") : node("back_btn");
    ASSERT_NE(back, nullptr);
    LevelUp* popup = level->finishActivity();
    const LevelRow& row = GetParam();
    // Rows without a delay must give no popup at all: nothing returned, no "levelUp" node, and the
    // buttons still in place.
    if (!row.popupDelay) {
        EXPECT_EQ(popup, nullptr);
        EXPECT_EQ(node("levelUp"), nullptr);
        EXPECT_NE(back->scale(), 0.0f);
        return;
    }
    ASSERT_NE(popup, nullptr);
    // Both sides are booleans. Level 2 has buttonsGoWhenShown true, so the scale must not be 0
    // yet; the other popup levels have it false, so the scale must already be 0.
    EXPECT_EQ(back->scale() == 0.0f, !row.buttonsGoWhenShown) << "at once";
    // Stops one step short of the delay, and the two steps further down go one past it. The popup
    // is thus pinned to within a step of its time: for level 1, still absent just before 1.2 s and
    // there just after.
    seconds(*row.popupDelay - engine::kStepSeconds);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 0u) << "shown early";
    EXPECT_EQ(back->scale() == 0.0f, !row.buttonsGoWhenShown) << "before it shows";
    steps(2);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 1u) << "not shown after " << *row.popupDelay << " s";
    // Whichever way the row has it, the buttons are gone once the popup is up.
    EXPECT_EQ(back->scale(), 0.0f) << "when shown";
}

// The hint hand nudges down by 5 and back up, once a second, from the entry on (the
// dress-up scene makes no hand at all).
TEST_P(FrameTest, TheHandNudgesDownByFiveOnceASecond) {
    enterLevel();
    engine::Node* hand = node("pointingHand");
    if (GetParam().level == 6) {
        EXPECT_EQ(hand, nullptr);
        return;
    }
    ASSERT_NE(hand, nullptr);
    std::vector<float> heights;
    for (int step = 0; step < 75; ++step) {
        heights.push_back(hand->position().y);
        steps(1);
    }
    auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_NEAR(*high - *low, 5.0f, 0.05f);
    std::vector<size_t> lowest;
    for (size_t i = 1; i + 1 < heights.size(); ++i) {
        if (heights[i] < heights[i - 1] && heights[i] <= heights[i + 1]) lowest.push_back(i);
    }
    ASSERT_GE(lowest.size(), 2u);
    EXPECT_EQ(lowest[1] - lowest[0], 30u) << "steps from one low point to the next";
}

// Fingers: a palm resting on the glass switches nothing off.
TEST_P(FrameTest, BackWorksWhileAnotherFingerRests) {
    enterLevel();
    // Finger f1 goes down and is never lifted, so the tap on back arrives as a second touch while
    // the first is still held.
    play("down 40 40 f1\nwait 0.5\n"
         "tap " + button("backButton", "back_btn") + "\nwait 1\n");
    EXPECT_EQ(runningClass(), GetParam().back);
}

// The loading screen (the start values' variant, no Java side: up for 6.2 s) takes every
// touch: back, next, a tool, the princess's eyes. Once it has gone, back answers.
TEST_P(FrameTest, BackAndNextDoNothingUnderTheLoadingScreen) {
    engine::Settings::instance().setInt(app::keys::useCase, 2);
    long long entered = stepNow();
    enterLevel();
    ASSERT_NE(node("loadingScreen"), nullptr);
    auto looks = [this] {
        size_t n = 0;
        for (const std::string& line : field("log", "text")) n += line.rfind("eye position", 0) == 0;
        return n;
    };
    play("tap " + button("backButton", "back_btn") + "\nwait 0.5\ntap " + button("nextButton", "next_btn") +
         "\nwait 0.5\ndown 480 320\nmove 300 200\nup 300 200\nwait 0.5\n");
    EXPECT_TRUE(Animations::isSceneTouchEnable());
    EXPECT_EQ(runningClass(), ownClass());
    EXPECT_EQ(count("replace", "scene", ownClass()), 1u);
    EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 0u);
    EXPECT_EQ(looks(), 0u) << "the eyes turned under the screen";
    // 1.0 s before the bar fills, 5 s of filling, 0.2 s of ending.
    while (node("loadingScreen") && stepNow() < entered + 300) steps(1);
    EXPECT_EQ(stepNow() - entered, 186);
    play("tap " + button("backButton", "back_btn") + "\nwait 1\n");
    EXPECT_EQ(runningClass(), GetParam().back);
}

// The lambda names the runs Level1 to Level7 in place of bare indexes. googletest needs these
// names to be unique, so a level can have only one row in levelRows.
INSTANTIATE_TEST_SUITE_P(Levels, FrameTest, testing::ValuesIn(levelRows),
                         [](const testing::TestParamInfo<LevelRow>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// --- the tool grammar on a toy activity --------------------------------------------------

class ToyActivity : public ActivityScene {
public:
    static constexpr ActivityFrame frameRow{.level = 0, .popup = noPopup};
    explicit ToyActivity(const ActivityFrame& frame = frameRow) : ActivityScene(frame) {}
    static engine::Scene* createScene() { return createActivityScene<ToyActivity>(); }

    static constexpr Tool shownTap{.node = "shownTap", .grip = Grip::Tap};
    static constexpr Tool hiddenTap{.node = "hiddenTap", .grip = Grip::Tap, .answersHidden = true};
    // The counterpart of hiddenTap: just as invisible, but without answersHidden, so a tap on it
    // must not count.
    static constexpr Tool hiddenMustShow{.node = "hiddenMustShow", .grip = Grip::Tap};
    static constexpr Tool everyTap{.node = "everyTap", .grip = Grip::Tap, .tapOnce = false};
    // `home` repeats the position that buildActivity() gives the block. Keep the two equal, or a
    // block let go would not return to where it started.
    static constexpr Tool block{.node = "block", .target = "goal", .showsHand = true, .home = {100, 100}};

    int arrivals(const Tool& tool) const {
        auto found = std::find_if(arrived_.begin(), arrived_.end(), [&tool](auto& a) { return a.first == &tool; });
        return found == arrived_.end() ? 0 : found->second;
    }
    using ActivityScene::arm;
    using ActivityScene::addPoolCamera;
    using ActivityScene::addSavingCamera;
    using ActivityScene::disarm;
    using ActivityScene::isArmed;
    using ActivityScene::firstPressThisStep;
    using ActivityScene::playNow;
    using ActivityScene::runNamed;
    using ActivityScene::script;
    using ActivityScene::stopNamed;
    ArmedTool& arm(const Tool& tool) {
        return ActivityScene::arm(tool, [this, &tool] { ++count(tool); });
    }
    // A step that slides `tool` in for `seconds` and arms it then.
    void armAfter(const Tool& tool, float seconds) {
        script().wait(seconds).arm(tool, [this, &tool] { ++count(tool); }).runOn(this);
    }

protected:
    void buildActivity() override {
        sceneRoot = engine::Node::create();
        auto square = [this](const char* name, float x, float y, bool shown) {
            engine::Node* node = engine::Node::create();
            node->setName(name);
            node->setContentSize(engine::Size(40, 40));
            node->setPosition(x, y);
            node->setVisible(shown);
            sceneRoot->addChild(node);
        };
        square("shownTap", 200, 300, true);
        square("hiddenTap", 300, 300, false);
        square("hiddenMustShow", 400, 300, false);
        square("everyTap", 500, 300, true);
        square("block", 100, 100, true);
        square("goal", 700, 100, true);
        holdUntilEntry(sceneRoot);  // a toy made and never entered still has its set
    }
    void placeActivity() override { addChild(sceneRoot, 0); }

private:
    // Finds the tool's counter or adds one at 0. The reference points into the vector and may
    // dangle after the next insertion, so use it at once, as the callback does.
    int& count(const Tool& tool) {
        for (auto& a : arrived_) {
            if (a.first == &tool) return a.second;
        }
        return arrived_.emplace_back(&tool, 0).second;
    }
    std::vector<std::pair<const Tool*, int>> arrived_;
};

class ToolGrammarTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        engine::Scene* scene = start(ToyActivity::createScene());
        seconds(0.5);
        toy = dynamic_cast<ToyActivity*>(scene->children().front());
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use `toy`
        // without checking it.
        ASSERT_NE(toy, nullptr);
    }
    ToyActivity* toy = nullptr;
};

TEST_F(ToolGrammarTest, AToolAnswersWhileShownUnlessItsRowSaysItAnswersHidden) {
    for (const Tool* tool : {&ToyActivity::shownTap, &ToyActivity::hiddenTap, &ToyActivity::hiddenMustShow}) {
        toy->arm(*tool);
    }
    // The taps land in the middles of the three squares. All three tools are armed, so only
    // visibility and answersHidden can make the difference.
    play("tap 220 320\ntap 320 320\ntap 420 320\n");
    EXPECT_EQ(toy->arrivals(ToyActivity::shownTap), 1);
    EXPECT_EQ(toy->arrivals(ToyActivity::hiddenTap), 1);
    EXPECT_EQ(toy->arrivals(ToyActivity::hiddenMustShow), 0);
}

TEST_F(ToolGrammarTest, ATapDisarmsItsToolUnlessItsRowAnswersEveryTap) {
    toy->arm(ToyActivity::shownTap);
    toy->arm(ToyActivity::everyTap);
    play("tap 220 320\ntap 220 320\ntap 520 320\ntap 520 320\n");
    EXPECT_EQ(toy->arrivals(ToyActivity::shownTap), 1);
    EXPECT_EQ(toy->arrivals(ToyActivity::everyTap), 2);
    // One arm record for two taps: nothing armed the tool again after its first tap.
    EXPECT_EQ(count("arm", "node", "shownTap"), 1u);
}

TEST_F(ToolGrammarTest, AnUnarmedToolDoesNotAnswer) {
    // The same touches that succeed in the neighbouring tests, but with nothing armed. Even the
    // click sound must stay out.
    play("tap 220 320\ndrag 120 120 720 120 0.3\n");
    EXPECT_EQ(toy->arrivals(ToyActivity::shownTap), 0);
    EXPECT_EQ(toy->arrivals(ToyActivity::block), 0);
    EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), 0u);
}

TEST_F(ToolGrammarTest, ACarriedToolFollowsOnlyTheFingerThatPickedItUp) {
    toy->arm(ToyActivity::block);
    engine::Node* block = node("block");
    play("down 40 40 f1\n"                // a palm rests
         "down 120 120\nmove 300 120\n"   // the child takes the block
         "move 60 50 f1\n");              // the palm slides: the block stays
    // The block's position is the finger's, without the offset at which it was picked up: taken at
    // (120, 120) while standing at (100, 100), it is now at (300, 120), not (280, 100).
    EXPECT_EQ(block->position(), engine::Vec2(300, 120));
    play("down 500 500 f2\nup 500 500 f2\n");  // another finger comes and goes
    EXPECT_TRUE(toy->isArmed(ToyActivity::block));
    EXPECT_EQ(block->position(), engine::Vec2(300, 120));
    // There is no "up" here: the tool arrives as soon as the move brings it onto the goal, and
    // arriving disarms it.
    play("move 720 120\n");
    EXPECT_EQ(toy->arrivals(ToyActivity::block), 1);
    EXPECT_FALSE(toy->isArmed(ToyActivity::block));
}

TEST_F(ToolGrammarTest, AToolHeldByAStillPalmGoesToAFingerThatTouchesItAndMoves) {
    struct Case {
        const char* name;
        std::string fingers;
        engine::Vec2 block;  // where the block is then
        std::string lift;    // the fingers still down
    };
    const Case cases[] = {
        {"the palm keeps still: the finger that moves takes it, the palm's lift changes nothing",
         "down 120 120 f1\nwait 0.2\ndown 125 125\nmove 300 120\nup 120 120 f1\n", {300, 120}, "up 300 120\n"},
        {"the palm moved first: it carries the block, the other finger gets nothing",
         "down 120 120 f1\nmove 200 120 f1\ndown 200 120\nmove 400 400\n", {200, 120},
         "up 400 400\nup 200 120 f1\n"},
        {"the other finger touches without moving: the palm still holds it, its lift lets it go",
         "down 120 120 f1\nwait 0.2\ndown 125 125\nup 125 125\nup 120 120 f1\n", {100, 100}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toy->arm(ToyActivity::block);
        play(c.fingers);
        ASSERT_NE(node("block"), nullptr);
        EXPECT_EQ(node("block")->position(), c.block);
        EXPECT_TRUE(toy->isArmed(ToyActivity::block));
        // Every finger up: the block is let go short of its goal and goes home.
        play(c.lift);
        EXPECT_EQ(node("block")->position(), engine::Vec2(100, 100));
    }
    // The finger that took it from the palm carries it to its goal.
    play("down 120 120 f1\nwait 0.2\ndown 125 125\nmove 300 120\nup 120 120 f1\nmove 720 120\n");
    EXPECT_EQ(toy->arrivals(ToyActivity::block), 1);
}

TEST_F(ToolGrammarTest, LetGoShortOfTheTargetTheToolGoesHomeAndStaysArmed) {
    toy->arm(ToyActivity::block);
    // At (400, 400) the block's box ends at 440, far from the goal, which begins at x 700. The
    // second drag, to 720 120, ends inside the goal.
    play("drag 120 120 400 400 0.2\n");
    EXPECT_EQ(node("block")->position(), engine::Vec2(100, 100));
    EXPECT_FALSE(node("pointingHand")->isVisible());
    EXPECT_TRUE(toy->isArmed(ToyActivity::block));
    play("drag 120 120 720 120 0.2\n");
    EXPECT_EQ(toy->arrivals(ToyActivity::block), 1);
}

TEST_F(ToolGrammarTest, ALevelWithoutAPopupEndsWithNone) {
    EXPECT_EQ(toy->finishActivity(), nullptr);
    seconds(3.0);
    EXPECT_EQ(node("levelUp"), nullptr);
    EXPECT_EQ(count("effect", "path", "congratulation.mp3"), 0u);
    EXPECT_EQ(node("backButton")->scale(), 1.0f);
    EXPECT_EQ(node("nextButton")->scale(), 1.0f);
}

// --- help when stuck ----------------------------------------------------------------------

// The hint hand's fingertip (the bottom centre of its box) and whether it shows.
struct HandSeen {
    bool shown;
    engine::Vec2 tip;
};
HandSeen hintHand() {
    engine::Node* hand = engine::Stage::instance().runningScene()->findDescendant("hintHand");
    if (!hand || !hand->isVisible()) return {false, {}};
    engine::Rect box = hand->worldBoundingBox();
    return {true, {box.midX(), box.minY()}};
}

// Steps `seconds`; true when the hint hand showed at any step of them.
bool handShowsWithin(double seconds) {
    bool shown = false;
    for (int i = 0; i < engine::secondsToSteps(seconds); ++i) {
        engine::Stage::instance().step();
        shown = shown || hintHand().shown;
    }
    return shown;
}

// After 8 s without a touch the hand shows the armed tool: onto it for a tap, from it
// to its target for a drag; again 8 s after each showing; gone at the first touch.
TEST_F(ToolGrammarTest, AfterEightSecondsIdleTheHandShowsTheWayToTheArmedTool) {
    struct Case {
        const Tool* tool;
        engine::Vec2 first, last;  // the fingertip as the hand comes and before it goes
        double lastAt, goneAt;     // seconds after it came
    };
    const Case cases[] = {
        // Two presses on the tool's centre (220, 320) from 24 above it: 0.25 s in, four
        // 0.25 s moves, 0.3 s out.
        {&ToyActivity::shownTap, {220, 344}, {220, 344}, 1.3, 1.6},
        // From the block to the goal: 0.25 s in, 0.3 s still, 1.2 s on the way, 0.3 s
        // still, 0.3 s out.
        {&ToyActivity::block, {120, 120}, {720, 120}, 1.9, 2.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool->node);
        toy->arm(*c.tool);
        steps(8 * 30 - 1);
        EXPECT_FALSE(hintHand().shown) << "not before 8 s";
        steps(1);
        HandSeen coming = hintHand();
        ASSERT_TRUE(coming.shown);
        EXPECT_NEAR(coming.tip.x, c.first.x, 1);
        EXPECT_NEAR(coming.tip.y, c.first.y, 1);
        seconds(c.lastAt);
        HandSeen going = hintHand();
        ASSERT_TRUE(going.shown);
        EXPECT_NEAR(going.tip.x, c.last.x, 1);
        EXPECT_NEAR(going.tip.y, c.last.y, 1);
        seconds(c.goneAt - c.lastAt);
        EXPECT_FALSE(hintHand().shown) << "gone after its way";
        // Again 8 s after it came, until the child acts.
        steps(8 * 30 - engine::secondsToSteps(c.goneAt) - 1);
        EXPECT_FALSE(hintHand().shown);
        steps(1);
        EXPECT_TRUE(hintHand().shown) << "again after 8 s";
        play("down 900 600\n");  // any finger, anywhere
        EXPECT_FALSE(hintHand().shown) << "the first touch takes it away";
        play("up 900 600\n");
        toy->disarm(*c.tool);
        EXPECT_FALSE(handShowsWithin(9)) << "no hand without an armed tool";
    }
}

// Only an armed tool on screen gets the hand, and never while the exit popup or the
// level-complete popup is up.
TEST_F(ToolGrammarTest, TheHandGoesToNoUnarmedToolAndNeverOverAPopup) {
    EXPECT_FALSE(handShowsWithin(20)) << "nothing armed";
    toy->arm(ToyActivity::hiddenMustShow);  // armed, but hidden: nothing to show
    EXPECT_FALSE(handShowsWithin(9));
    toy->arm(ToyActivity::shownTap);
    play("key back\n");  // the exit popup
    EXPECT_FALSE(handShowsWithin(12)) << "under the exit popup";
    play("key back\n");
    seconds(8.6);
    EXPECT_TRUE(hintHand().shown) << "8 s after the popup closed and the gate reopened";
}

class ToyWithPopup : public ToyActivity {
public:
    static constexpr ActivityFrame popupRow{.level = 1, .popup = {.delay = 0.5f}};
    ToyWithPopup() : ToyActivity(popupRow) {}
};

using HintOverPopupTest = ActivityTest;

TEST_F(HintOverPopupTest, TheHandNeverComesOverTheLevelCompletePopup) {
    engine::Scene* scene = start(ActivityScene::createActivityScene<ToyWithPopup>());
    seconds(0.5);
    auto* toy = dynamic_cast<ToyWithPopup*>(scene->children().front());
    ASSERT_NE(toy, nullptr);
    toy->arm(ToyActivity::shownTap);  // still armed when the level ends
    ASSERT_NE(toy->finishActivity(), nullptr);
    EXPECT_FALSE(handShowsWithin(20));
    EXPECT_NE(node("levelUp"), nullptr);
}

// A tap on a tool its step is about to arm (still sliding in) makes it wiggle: a short
// scale pulse, back to its own scale; nothing else happens, and once armed it answers.
TEST_F(ToolGrammarTest, ATapOnAToolNotYetArmedWigglesIt) {
    toy->armAfter(ToyActivity::shownTap, 1.0f);
    engine::Node* tool = node("shownTap");
    play("tap 220 320\n");
    steps(2);
    EXPECT_GT(tool->scaleX(), 1.05f) << "a pulse";
    seconds(0.4);
    EXPECT_EQ(tool->scaleX(), 1.0f) << "and back";
    EXPECT_EQ(toy->arrivals(ToyActivity::shownTap), 0);
    // Tools no step is arming and taps beside the tool do not wiggle.
    play("tap 520 320\ntap 260 320\n");
    steps(2);
    EXPECT_EQ(node("everyTap")->scaleX(), 1.0f);
    EXPECT_EQ(tool->scaleX(), 1.0f);
    seconds(1);
    play("tap 220 320\n");
    EXPECT_EQ(toy->arrivals(ToyActivity::shownTap), 1);
    steps(2);
    EXPECT_EQ(tool->scaleX(), 1.0f) << "an armed tool answers, it does not wiggle";
}

// --- deferred beats ---------------------------------------------------------------------

// A script outlives what it names when it runs on a node that stays: each beat finds
// the activity or node gone and does nothing (no sound, no arming, no touch of freed
// memory: under ASan a raw pointer here is a use after free).
TEST_F(ToolGrammarTest, ABeatWhoseActivityOrNodeIsGoneDoesNothing) {
    struct Case {
        const char* name;
        bool activityGoes;
        bool nodeGoes;
        size_t soundsHeard;  // of the beat's "sounds/beat.mp3"
        bool shown;          // the node's show beat took effect
    };
    const Case cases[] = {
        {"both stay", false, false, 1, true},
        {"the node goes", false, true, 1, false},
        {"the activity goes", true, false, 0, true},
        {"both go", true, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t heardBefore = count("effect", "path", "sounds/beat.mp3");
        engine::RefPtr<engine::Scene> other(ToyActivity::createScene());
        auto* activity = dynamic_cast<ToyActivity*>(other->children().front());
        ASSERT_NE(activity, nullptr);
        engine::RefPtr<engine::Node> named(engine::Node::create());
        named->setVisible(false);
        toy->addChild(named.get());
        engine::Node* carrier = engine::Node::create();  // runs the script, on the running toy
        toy->addChild(carrier);
        engine::WeakHandle<engine::Node> namedHandle(named.get());
        activity->script()
            .wait(0.2f)
            .sound("sounds/beat.mp3")
            .show(named.get())
            .start(named.get(), engine::scaleTo(0, 2.0f))
            .arm(ToyActivity::shownTap, [] { ADD_FAILURE() << "a gone activity armed a tool"; })
            .stopSounds()
            .runOn(carrier);
        steps(1);  // the frame pool lets go of what it held
        engine::Node* kept = named.get();
        if (c.activityGoes) other = nullptr;
        if (c.nodeGoes) {
            named->removeFromParent();
            named = nullptr;
        }
        seconds(0.5);
        EXPECT_EQ(count("effect", "path", "sounds/beat.mp3") - heardBefore, c.soundsHeard);
        EXPECT_EQ(namedHandle.alive(), !c.nodeGoes);
        if (!c.nodeGoes) {
            EXPECT_EQ(kept->isVisible(), c.shown);
            EXPECT_FLOAT_EQ(kept->scale(), 2.0f);
        }
        carrier->removeFromParent();
        if (named) named->removeFromParent();
    }
}

// --- the frame's verbs for the steps --------------------------------------------------------

TEST_F(ToolGrammarTest, AScriptRunByNameIsReplacedByTheNextOfThatNameAndStopsAlone) {
    int first = 0, second = 0, other = 0;
    toy->runNamed("arming", toy, toy->script().wait(0.3f).then([&first] { ++first; }));
    toy->runNamed("lines", toy, toy->script().wait(0.3f).then([&other] { ++other; }));
    seconds(0.1);
    toy->runNamed("arming", toy, toy->script().wait(0.3f).then([&second] { ++second; }));
    seconds(0.5);
    EXPECT_EQ(first, 0) << "the script replaced still ran";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(other, 1) << "a script of another name was stopped";
    toy->runNamed("lines", toy, toy->script().wait(0.3f).then([&other] { ++other; }));
    toy->stopNamed("lines");
    toy->stopNamed("never run");
    seconds(0.5);
    EXPECT_EQ(other, 1);
}

TEST_F(ToolGrammarTest, OnlyTheFirstPressOfAStepGetsThrough) {
    EXPECT_TRUE(toy->firstPressThisStep());
    EXPECT_FALSE(toy->firstPressThisStep());  // a second finger of the same step
    steps(1);
    EXPECT_TRUE(toy->firstPressThisStep());
}

TEST_F(ToolGrammarTest, FirstShownAtTriesTheItemsInOrderAndSkipsTheHidden) {
    struct Item {
        engine::Node* node;
        int number;
    };
    engine::Node* a = node("shownTap");        // 40 x 40 at (200, 300)
    engine::Node* hidden = node("hiddenTap");  // at (300, 300), hidden
    engine::Node* b = engine::Node::create();
    b->setContentSize(engine::Size(40, 40));
    b->setPosition(200, 300);                  // over a
    toy->addChild(b);
    const Item items[] = {{hidden, 1}, {a, 2}, {b, 3}};
    struct Case {
        engine::Vec2 point;
        int found;  // 0: none
    };
    for (const Case& c : {Case{{220, 320}, 2}, Case{{320, 320}, 0}, Case{{600, 600}, 0}}) {
        const Item* hit = ActivityScene::firstShownAt<Item>(items, &Item::node, c.point);
        EXPECT_EQ(hit ? hit->number : 0, c.found) << c.point.x << ", " << c.point.y;
    }
    a->setVisible(false);
    const Item* hit = ActivityScene::firstShownAt<Item>(items, &Item::node, {220, 320});
    EXPECT_EQ(hit ? hit->number : 0, 3);
}

// --- the cameras ------------------------------------------------------------------------

TEST_F(ToolGrammarTest, ThePoolCameraFramesThePictureAndAFailedCaptureGivesEverythingBack) {
    toy->addPoolCamera();
    play("tap @cameraButton\n");
    EXPECT_EQ(count("effect", "path", "sounds/camera.mp3"), 1u);
    EXPECT_TRUE(node("photoFrame")->isVisible());
    for (const char* hidden : {"cameraButton", "backButton", "nextButton", "sparkEffect", "soundMenu"}) {
        EXPECT_FALSE(node(hidden)->isVisible()) << hidden;
    }
    ASSERT_TRUE(engine::ScreenCapture::pending());
    play("tap 740 568\n");  // one capture per arming
    engine::ScreenCapture::fulfil(nullptr);  // the frame could not be drawn
    steps(2);
    EXPECT_FALSE(node("photoFrame")->isVisible());
    for (const char* shown : {"cameraButton", "backButton", "nextButton", "soundMenu"}) {
        EXPECT_TRUE(node(shown)->isVisible()) << shown;
    }
    EXPECT_EQ(count("effect", "path", "sounds/camera.mp3"), 1u);
    play("tap @cameraButton\n");  // another try
    EXPECT_EQ(count("effect", "path", "sounds/camera.mp3"), 2u);
    engine::ScreenCapture::reset();
}

TEST_F(ToolGrammarTest, TheSavingCameraAnswersOnlyWhileArmed) {
    SavingCamera& camera = toy->addSavingCamera({647.15f, 576.94f}, 1);
    play("tap @cameraButton\n");
    EXPECT_FALSE(engine::ScreenCapture::pending());
    camera.arm();
    play("tap @cameraButton\n");
    EXPECT_EQ(count("effect", "path", "sounds/Camera.mp3"), 1u);
    EXPECT_TRUE(engine::ScreenCapture::pending());
    EXPECT_FALSE(camera.isArmed());
    engine::ScreenCapture::fulfil(nullptr);
    steps(2);
    EXPECT_EQ(count("to-java", "json", R"({"calling_method_name":"savePhoto"})"), 0u);  // nothing saved
    camera.disarm();
    play("tap @cameraButton\n");
    EXPECT_EQ(count("effect", "path", "sounds/Camera.mp3"), 1u);
}

}  // namespace
