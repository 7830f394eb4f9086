// Pool cleaning played as a toddler would: tools touched out of turn, a piece let go
// or cancelled short of the bin, two fingers on one piece, the camera tapped twice and
// a photo that fails, and the endless pistol game played for ten minutes. The level's
// main path, with its times, is its walkthrough (walkthroughs/GamePlaySceneCleaning.*).
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <functional>
#include <string>

#include "activities/ActivityTest.h"
#include "activities/GamePlaySceneCleaning.h"
#include "engine/actions/ActionManager.h"
#include "engine/platform/ScreenCapture.h"
#include "services/Animations.h"

namespace {

// Where the three pieces of rubbish lie by the pool (g1, g2, g3), and where g1 comes
// to rest in the bin.
const engine::Vec2 rubbishHome[] = {{487.93f, 365.72f}, {313.21f, 441.63f}, {424.6f, 447}};
const engine::Vec2 g1InBin{673, 325};

// The level's steps at a quick child's pace (times from the entry as in the walkthrough).
const std::string binTheRubbish =
    "wait 1.6\n"
    "down @g1\nmove @dustbin\nup @dustbin\nwait 1.3\n"
    "down @g2\nmove @dustbin\nup @dustbin\nwait 1.3\n"
    "down @g3\nmove @dustbin\nup @dustbin\nwait 3.8\n";
// The order is fixed: the net answers only once the duster is done, and its second tap only after
// the first catch has played.
const std::string skimAndCatch =
    "tap @duster\nwait 9\n"
    "tap @netBtn\nwait 3\n"
    "tap @netBtn\nwait 8.6\n";
// With the two scripts above, the waits alone add up to 44.7 s: 8 for the rubbish, 20.6 for duster
// and net, 16.1 here.
const std::string swim = "tap @girl6\nwait 16.1\n";

// Counts the node itself and everything below it, hidden nodes included, so a lone node gives 1.
size_t nodeCount(const engine::Node* node) {
    size_t count = 1;
    for (const engine::Node* child : node->children()) count += nodeCount(child);
    return count;
}

class CleaningTest : public ActivityTest {
protected:
    // The base comes first, since the level needs the resource root, the settings and the trace it
    // prepares. The capture state is reset here and again in `TearDown`, so a photo one test
    // leaves pending cannot reach the next.
    void SetUp() override {
        ActivityTest::SetUp();
        engine::ScreenCapture::reset();
        start(GamePlaySceneCleaning::createScene());
    }
    void TearDown() override {
        engine::ScreenCapture::reset();
        ActivityTest::TearDown();
    }
    // Joined into one script and played in one go. A failed assertion inside `play` ends only
    // `play`, so the test body carries on after it.
    void playToThePistols() { play(binTheRubbish + skimAndCatch + swim); }
    // False for a missing node as well as for a hidden one, so a negative check accepts either.
    static bool shown(const char* name) {
        engine::Node* found = node(name);
        return found && found->isVisible();
    }
};

// --- out of turn -----------------------------------------------------------------------

TEST_F(CleaningTest, EveryToolIgnoresTouchesBeforeItsTurn) {
    struct Case {
        const char* name;
        std::string before;  // how far the level has come
        std::string touch;   // the touch out of turn
        std::function<void()> nothingHappened;
    };
    auto homeOf = [](int piece) { return rubbishHome[size_t(piece)]; };
    const Case cases[] = {
        {"rubbish before the bin has slid in", "wait 1.3\n", "down @g1\nmove @dustbin\nup @dustbin\nwait 1.5\n",
         [&] {
             EXPECT_EQ(node("g1")->position(), homeOf(0));
             EXPECT_EQ(count("effect", "path", "sounds/cleaning-scene/put-in-dustbin.mp3"), 0u);
         }},
        {"rubbish 2 before rubbish 1", "wait 2\n", "down @g2\nmove @dustbin\nup @dustbin\nwait 1.5\n",
         [&] { EXPECT_EQ(node("g2")->position(), homeOf(1)); }},
        {"the duster before the bin is full", "wait 2\n", "tap @duster\nwait 1\n",
         [&] { EXPECT_EQ(count("anim", "name", "dustAnimation"), 0u); }},
        {"the net while the duster skims", binTheRubbish + "tap @duster\nwait 2\n", "tap @netBtn\nwait 1\n",
         [&] { EXPECT_EQ(count("anim", "name", "netAni"), 0u); }},
        {"the net while its first catch plays", binTheRubbish + "tap @duster\nwait 9\ntap @netBtn\nwait 1\n",
         "tap @net\ntap @netBtn\nwait 1\n", [&] { EXPECT_EQ(count("anim", "name", "netAni1"), 0u); }},
        {"the girls before the swim", binTheRubbish + skimAndCatch, "tap @girl7\ntap @girl8\nwait 3\n",
         [&] { EXPECT_EQ(count("anim", "name", "expressAni") + count("anim", "name", "expressAni1"), 0u); }},
        {"the princess before the second catch", binTheRubbish + "tap @duster\nwait 9\n", "tap @girl6\nwait 1\n",
         [&] {
             EXPECT_EQ(count("effect", "path", "sounds/cleaning-scene/speaking/when-swiming.mp3"), 0u);
             EXPECT_TRUE(shown("girl6"));
         }},
        {"the right girl twice in a row", binTheRubbish + skimAndCatch + swim + "tap @girl7\nwait 2.6\n",
         "tap @girl7\nwait 3\n", [&] { EXPECT_EQ(count("anim", "name", "expressAni"), 1u); }},
        {"the left girl first", binTheRubbish + skimAndCatch + swim, "tap @girl8\nwait 3\n",
         [&] { EXPECT_EQ(count("anim", "name", "expressAni1"), 0u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        play(c.before);
        play(c.touch);
        c.nothingHappened();
        EXPECT_EQ(runningClass(), "GamePlaySceneCleaning");
    }
}

TEST_F(CleaningTest, AfterTouchesOutOfTurnTheLevelStillPlaysToThePistols) {
    // Everything tapped at once, early, then the level as it should go.
    play("wait 0.5\ntap @g3\ntap @duster\ntap @netBtn\ntap @girl6\ntap @girl7\ntap @girl8\n");
    // The full script runs on the same level, so an early tap that had used up a step or jammed it
    // would show in the counts.
    playToThePistols();
    play("tap @girl7\nwait 2.6\ntap @girl8\nwait 2.6\n");
    // Exactly one of each: the early taps were neither kept for later nor played a second time.
    EXPECT_EQ(count("anim", "name", "expressAni"), 1u);
    EXPECT_EQ(count("anim", "name", "expressAni1"), 1u);
    EXPECT_EQ(count("effect", "path", "sounds/cleaning-scene/speaking/when-swiming.mp3"), 1u);
    EXPECT_EQ(count("anim", "name", "dustAnimation"), 1u);
}

// --- the rubbish --------------------------------------------------------------------------

TEST_F(CleaningTest, APieceLetGoOrCancelledShortOfTheBinFloatsHomePulsingAndCanBeTakenAgain) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "let go");
        TearDown();
        SetUp();
        play("wait 1.6\ndown @g1\nmove 600 150\n");
        engine::Node* piece = node("g1");
        EXPECT_EQ(piece->numberOfRunningActions(), 0) << "the pulse goes on while it is carried";
        EXPECT_TRUE(shown("pointingHand"));
        if (cancelled) {
            engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Cancelled, 0, {600, 150},
                                                              {600, 150});
        } else {
            play("up 600 150\n");
        }
        steps(1);
        EXPECT_EQ(piece->position(), rubbishHome[0]);
        EXPECT_EQ(piece->numberOfRunningActions(), 1) << "its pulse";
        EXPECT_FALSE(shown("pointingHand"));
        play("down @g1\nmove @dustbin\nup @dustbin\nwait 1.3\n");
        EXPECT_EQ(count("effect", "path", "sounds/cleaning-scene/put-in-dustbin.mp3"), 1u);
        EXPECT_EQ(piece->position(), g1InBin);
    }
}

TEST_F(CleaningTest, APieceThatMetTheBinFallsInWhateverTheFingerDoesNext) {
    play("wait 1.6\ndown @g1\nmove @dustbin\nmove 100 100\nmove 300 500\nup 300 500\nwait 1.3\n");
    EXPECT_EQ(node("g1")->position(), g1InBin);
    EXPECT_EQ(count("effect", "path", "sounds/cleaning-scene/put-in-dustbin.mp3"), 1u);
}

TEST_F(CleaningTest, APieceFollowsOnlyTheFingerThatTookIt) {
    // The first finger takes it and carries it a little; a second finger on it then
    // carries nothing.
    play("wait 1.6\ndown @g1\nmove 480 300\ndown @g1 f1\nmove 200 150 f1\nmove @dustbin f1\nup @dustbin f1\n");
    ASSERT_NE(node("g1"), nullptr);
    EXPECT_EQ(node("g1")->position(), engine::Vec2(480, 300)) << "the second finger carried it";
    play("move @dustbin\nup @dustbin\nwait 1.3\n");
    EXPECT_EQ(count("effect", "path", "sounds/cleaning-scene/put-in-dustbin.mp3"), 1u);
}

// --- the camera ------------------------------------------------------------------------------

TEST_F(CleaningTest, TheCameraTappedTwiceTakesOnePhotoWithTheFrameAndWithoutTheButtons) {
    playToThePistols();
    // Asserted beforehand, because the hand is among the nodes that must be gone below, which
    // would prove nothing had it never been there.
    ASSERT_TRUE(shown("pointingHand"));
    // The third tap goes to a fixed point, so it does not depend on finding the button by name
    // once that is hidden.
    play("tap @cameraButton\ntap @cameraButton\ntap 740 568\n");
    EXPECT_EQ(count("effect", "path", "sounds/camera.mp3"), 1u);
    // The test never fulfils the capture, so the checks below see the scene as the photo would.
    EXPECT_TRUE(engine::ScreenCapture::pending());
    EXPECT_TRUE(shown("photoFrame"));
    for (const char* hidden : {"cameraButton", "back_btn", "next_btn", "soundMenu", "explosionEffect", "sparkEffect",
                               "pointingHand"}) {
        EXPECT_FALSE(shown(hidden)) << hidden << " is in the photo";
    }
}

TEST_F(CleaningTest, AFailedPhotoGivesTheLevelBackAsItWasAndTheCameraForAnotherTry) {
    playToThePistols();
    play("tap @cameraButton\n");
    // The failure below needs a waiting request to answer.
    ASSERT_TRUE(engine::ScreenCapture::pending());
    engine::ScreenCapture::fulfil(nullptr);  // nothing could be drawn
    // Leaves time for a scene change that should not come.
    seconds(2);
    EXPECT_EQ(runningClass(), "GamePlaySceneCleaning");
    // The trace would also show a change that the running scene's name alone might not yet reveal.
    EXPECT_EQ(count("replace", "scene", "GamePlaySceneSnapShot"), 0u);
    EXPECT_FALSE(shown("photoFrame"));
    for (const char* back : {"cameraButton", "back_btn", "next_btn", "soundMenu", "explosionEffect", "sparkEffect",
                             "pointingHand"}) {
        EXPECT_TRUE(shown(back)) << back;
    }
    // The game goes on, and the camera tries again.
    play("tap @girl7\nwait 2.6\n");
    // The right girl still answers, so the failed photo did not leave the level locked.
    EXPECT_EQ(count("anim", "name", "expressAni"), 1u);
    play("tap @cameraButton\n");
    // Two in all: the failed photo and this new try.
    EXPECT_EQ(count("effect", "path", "sounds/camera.mp3"), 2u);
    EXPECT_TRUE(engine::ScreenCapture::pending());
}

// --- the endless game ---------------------------------------------------------------------------

TEST_F(CleaningTest, TenMinutesOfSquirtingKeepNodesActionsAndMemoryFlat) {
    playToThePistols();
    auto squirtFor = [](double seconds) {
        std::string turns;
        // One turn lasts 5.2 s and taps both girls. A started turn is played to its end: 60 s
        // gives 12 turns, 540 s gives 104.
        for (double t = 0; t < seconds; t += 5.2) turns += "tap @girl7\nwait 2.6\ntap @girl8\nwait 2.6\n";
        play(turns);
    };
    // The swimmer's strokes (35 passes of 0.5 s pictures) are over within the first minute.
    squirtFor(60);
    // The baselines are taken after the first minute, when the swimmer's own actions no longer
    // count down and blur the comparison.
    engine::Scene* scene = engine::Stage::instance().runningScene();
    size_t nodes = nodeCount(scene);
    int actions = engine::ActionManager::instance().totalActions();
    size_t squirtsBefore = count("anim", "name", "expressAni");
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // Bytes in blocks currently allocated. The check at the end allows 256 KiB more, about 2.5 KiB
    // for each of the 104 turns, so a small leak per turn adds up to a failure.
    size_t heap = mallinfo2().uordblks;
#endif
    squirtFor(540);
    // The 104 turns should give 104 squirts; the bound leaves four to spare. Without it, a game
    // that had stopped would pass as flat.
    EXPECT_GE(count("anim", "name", "expressAni") - squirtsBefore, 100u) << "the girls stopped squirting";
    // Compared exactly, as are the actions: both readings come at the end of a whole turn, so even
    // one node left behind shows.
    EXPECT_EQ(nodeCount(scene), nodes);
    EXPECT_EQ(engine::ActionManager::instance().totalActions(), actions);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator keeps its own books; the plain build measures.
    EXPECT_LT(double(mallinfo2().uordblks), double(heap) + 256 * 1024) << "the heap grew";
#endif
    // Still the pistol game, the hand at the girl whose turn it is.
    EXPECT_TRUE(shown("pointingHand"));
    // A nudge added at each turn without ending the one before would have piled up by now.
    EXPECT_EQ(node("pointingHand")->numberOfRunningActions(), 1) << "one nudge";
}

}  // namespace
