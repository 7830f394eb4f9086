// The fruit shake played as a child would: the opening, four fruits onto the board, cut
// and into the jar, milk, sugar, the lid, the blender, the jug and three treats, then
// the popup; and what goes wrong when a child does things in the wrong order, with a
// palm on the glass, or lets go in the wrong place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ActivityTest.h"
#include "activities/GamePlaySceneEating.h"
#include "app/LevelTable.h"
#include "engine/scene/Sprite.h"
#include "services/Music.h"
#include "support/DiskAudio.h"

namespace {

constexpr const char* click = "sounds/selection.mp3";
constexpr const char* completion = "sounds/completion.mp3";
constexpr const char* pieceInJar = "sounds/eating-scene/put-fruit-in-shake.mp3";
constexpr const char* blenderSound = "sounds/eating-scene/grander.mp3";
const engine::Vec2 mouth{218, 347};  // where the hand waits while a treat is held out
// Up by the first girl's shelf: the way there from any fruit, piece or treat crosses
// neither the board, nor the jar, nor the hand at the friend's mouth.
const std::string farAway = "70 470";

// One step of the chain as a child does it: tap `node`, or drag it onto `target` (a
// node, or a point for the treats, which go to the hand at her mouth), then wait
// until the next step is ready.
struct Step {
    const char* node;
    const char* target;  // nullptr: a tap
    double thenWait;
};
const std::vector<Step> chain{
    {"apple", "@table", 1.9},          {"knife", nullptr, 2.1},
    {"cap", nullptr, 1.8},             {"appleCut1", "@upperPart1", 1.5},
    {"appleCut2", "@upperPart1", 1.5}, {"peach", "@table", 1.9},
    {"knife", nullptr, 2.1},           {"peachCut1", "@upperPart1", 1.6},
    {"peachCut2", "@upperPart1", 1.9}, {"mango", "@table", 1.9},
    {"knife", nullptr, 2.1},           {"mangoCut1", "@upperPart1", 1.9},
    {"mangoCut2", "@upperPart1", 1.9}, {"fruit", "@table", 2.1},
    {"knife", nullptr, 2.1},           {"fruitCut1", "@upperPart1", 1.9},
    {"fruitCut2", "@upperPart1", 2.3},  // the carton slides in
    {"milkPack", nullptr, 6.9},        {"sugarBowl", nullptr, 6.8},
    {"cap", nullptr, 1.4},             {"grinder", nullptr, 5.0},
    {"jug", nullptr, 4.3},             {"appleTreat", "218 347", 2.1},
    {"mangoTreat", "218 347", 2.1},    {"peachTreat", "218 347", 3.0},
};
constexpr size_t lidBackStep = 19;  // index in `chain` of the lid going back on
constexpr size_t firstTreatStep = 22;

std::string touchOf(const Step& step, double dragSeconds = 0.3) {
    std::string name = std::string("@") + step.node;
    if (!step.target) return "tap " + name + "\n";
    return "drag " + name + " " + step.target + " " + std::to_string(dragSeconds) + "\n";
}

class EatingTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        start(GamePlaySceneEating::createScene());
    }
    void toFirstStep() { seconds(12.3); }  // the apple is armed at 12.1 s

    void take(const Step& step) { play(touchOf(step) + "wait " + std::to_string(step.thenWait) + "\n"); }
    void takeSteps(size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) take(chain[i]);
    }

    static bool shown(const std::string& name) {
        engine::Node* found = node(name);
        return found && found->isVisible();
    }
    // The friend's lips: "lips1" closed, "lips3" open (the first girl has lips too).
    static bool friendShows(const char* lips) { return shown(std::string("girl2/centerBone/headBone/") + lips); }
    std::vector<std::string> armed() const { return field("arm", "node"); }
    std::vector<std::string> armedInChain(size_t count) const {
        std::vector<std::string> names;
        for (size_t i = 0; i < count && i < chain.size(); ++i) names.push_back(chain[i].node);
        return names;
    }
};

TEST_F(EatingTest, PlayedToTheEndArmsEveryStepOnceInOrderAndOpensThePopup) {
    ASSERT_NE(node("back_btn"), nullptr);
    ASSERT_NE(node("next_btn"), nullptr);
    engine::Vec2 back = node("back_btn")->worldBoundingBox().center();
    engine::Vec2 next = node("next_btn")->worldBoundingBox().center();
    toFirstStep();
    takeSteps(0, chain.size());
    // Where back and next were, right on their centres, nothing answers any more.
    play("tap " + at(back) + "\nwait 0.1\ntap " + at(next) + "\nwait 0.1\n");
    EXPECT_EQ(runningClass(), "GamePlaySceneEating");

    EXPECT_EQ(armed(), armedInChain(chain.size()));
    const std::vector<std::string> lines = levelplay::expectedSpeech("GamePlaySceneEating");
    EXPECT_EQ(speech(), lines);
    EXPECT_EQ(count("effect", "path", pieceInJar), 8u);
    EXPECT_EQ(count("effect", "path", "sounds/knifeSound.mp3"), 4u);
    // Four fruits on the board; milk, sugar, lid, jug; three treats.
    EXPECT_EQ(count("effect", "path", completion), 11u);

    // The end as a parent sees it: the pieces blended away, the shake in the glass,
    // the treats eaten, the friend's mouth closed, back and next gone.
    for (const char* piece : {"appleCut1", "peachCut2", "mangoCut1", "fruitCut2"}) EXPECT_FALSE(shown(piece)) << piece;
    EXPECT_TRUE(shown("glassShake"));
    for (const char* treat : {"appleTreat", "mangoTreat", "peachTreat"}) {
        ASSERT_NE(node(treat), nullptr) << treat;
        EXPECT_FLOAT_EQ(node(treat)->scaleX(), 0.0f) << treat;
    }
    EXPECT_TRUE(friendShows("lips1"));
    EXPECT_FALSE(friendShows("lips3"));
    ASSERT_NE(node("back_btn"), nullptr);
    ASSERT_NE(node("next_btn"), nullptr);
    EXPECT_FLOAT_EQ(node("back_btn")->scaleX(), 0.0f);
    EXPECT_FLOAT_EQ(node("next_btn")->scaleX(), 0.0f);
    ASSERT_NE(node("levelUp"), nullptr);
}

TEST_F(EatingTest, TouchesDuringTheOpeningDoNothing) {
    // A child taps and drags everything while the girls say hello and the blender
    // slides in; nothing may answer before 12.1 s. Each round takes under a second.
    for (double round : {1.0, 4.0, 7.5, 10.9}) {
        seconds(round - engine::Stage::instance().time());
        for (const char* thing : {"apple", "peach", "mango", "fruit", "knife", "cap", "grinder", "jug"}) {
            play(std::string("tap @") + thing + "\n");
        }
        play("drag @apple @table 0.3\n");
    }
    seconds(12.0 - engine::Stage::instance().time());
    EXPECT_EQ(count("effect", "path", click), 0u);
    EXPECT_TRUE(armed().empty());
    ASSERT_NE(node("apple"), nullptr);
    EXPECT_EQ(node("apple")->position(), engine::Vec2(54.38f, 258.22f));

    seconds(0.2);
    EXPECT_EQ(armed(), std::vector<std::string>{"apple"});
    // Only the apple: the other fruits wait their turn.
    play("drag @peach @table 0.3\n");
    EXPECT_EQ(count("effect", "path", click), 0u);
    take(chain[0]);
    EXPECT_EQ(count("effect", "path", completion), 1u);
}

TEST_F(EatingTest, ThingsLetGoAwayFromTheirTargetGoHomeSilenceEverythingAndWait) {
    struct Case {
        size_t step;  // the step whose item is let go
        engine::Vec2 home;
    };
    // In the order of the chain: each fruit, both pieces of the apple, a treat.
    const std::vector<Case> cases{
        {0, {54.38f, 258.22f}},   // apple
        {3, {341.85f, 130.37f}},  // appleCut1
        {4, {298.66f, 130.06f}},  // appleCut2
        {5, {123.89f, 246.94f}},  // peach
        {9, {189.71f, 262.0f}},   // mango, where "eating.csb" puts it
        {13, {71.19f, 272.67f}},  // fruit
        {firstTreatStep, {118, 258.22f}},
    };
    toFirstStep();
    size_t done = 0;
    for (const Case& c : cases) {
        takeSteps(done, c.step);
        done = c.step;
        const Step& step = chain[c.step];
        size_t stops = count("stop-effects", "ev", "stop-effects");
        play(std::string("drag @") + step.node + " " + farAway + " 0.3\n");
        ASSERT_NE(node(step.node), nullptr) << step.node;
        ASSERT_NE(node("pointingHand"), nullptr);
        EXPECT_EQ(node(step.node)->position(), c.home) << step.node;
        EXPECT_EQ(count("stop-effects", "ev", "stop-effects"), stops + 1) << step.node;
        EXPECT_FALSE(node("pointingHand")->isVisible()) << step.node;
        EXPECT_GT(node(step.node)->numberOfRunningActions(), 0) << step.node << " pulses again";
        // Still its turn: the same step finishes it, and nothing else was armed.
        EXPECT_EQ(armed(), armedInChain(c.step + 1)) << step.node;
    }
    takeSteps(done, chain.size());
    EXPECT_EQ(armed(), armedInChain(chain.size()));
    EXPECT_NE(node("levelUp"), nullptr);
}

TEST_F(EatingTest, ATreatHeldOutOpensHerMouthAndLetGoClosesIt) {
    toFirstStep();
    takeSteps(0, firstTreatStep);
    auto* hand = static_cast<engine::Sprite*>(node("pointingHand"));
    EXPECT_EQ(hand->picturePath(), "hand-XS.png");

    play("down @appleTreat\nwait 0.034\n");
    EXPECT_TRUE(friendShows("lips3"));
    EXPECT_FALSE(friendShows("lips1"));
    EXPECT_TRUE(hand->isVisible());
    EXPECT_NEAR(hand->position().x, mouth.x, 0.01);
    EXPECT_NEAR(hand->position().y, mouth.y, 5.01);  // it nudges down and back
    EXPECT_EQ(hand->picturePath(), "pointing-hand.png");
    play("move 100 120\nup 100 120\nwait 0.034\n");
    EXPECT_FALSE(friendShows("lips3"));
    EXPECT_TRUE(friendShows("lips1"));
    ASSERT_NE(node("appleTreat"), nullptr);
    EXPECT_EQ(node("appleTreat")->position(), engine::Vec2(118, 258.22f));
    EXPECT_EQ(hand->picturePath(), "pointing-hand.png");  // it keeps the feeding picture

    // Dropped anywhere on the hand's picture it is eaten: here on its lower left corner.
    engine::Rect box = hand->boundingBox();
    play("drag @appleTreat " + at({box.origin.x - 40, box.origin.y - 40}) + " 0.3\nwait 1.6\n");
    EXPECT_FLOAT_EQ(node("appleTreat")->scaleX(), 0.0f);
    EXPECT_EQ(armed().back(), "mangoTreat");
}

TEST_F(EatingTest, TheBlenderWaitsForTheLidAndAnswersOnItsWholeBase) {
    toFirstStep();
    takeSteps(0, lidBackStep);
    play("tap @grinder\ntap @btn\nwait 1\n");
    EXPECT_EQ(count("effect", "path", blenderSound), 0u);
    EXPECT_FALSE(shown("mixture"));

    take(chain[lidBackStep]);
    // A corner of the base, well away from its pulsing button.
    ASSERT_NE(node("grinder"), nullptr);
    engine::Rect base = node("grinder")->worldBoundingBox();
    play("tap " + at({base.origin.x + base.size.width - 6, base.origin.y + 6}) + "\n");
    EXPECT_EQ(count("effect", "path", blenderSound), 1u);
    EXPECT_TRUE(shown("mixture"));
}

TEST_F(EatingTest, WrongTouchesAtEveryStepSkipAndRepeatNothing) {
    // Before each step the child taps everything else and drags every other fruit,
    // piece and treat to where it would go; only the right touch counts.
    toFirstStep();
    for (size_t i = 0; i < chain.size(); ++i) {
        engine::Rect right = node(chain[i].node)->worldBoundingBox();
        for (const Step& other : chain) {
            if (std::string(other.node) == chain[i].node) continue;
            if (right.containsPoint(node(other.node)->worldBoundingBox().center())) continue;  // the right touch
            play(touchOf(other, 0.13));
        }
        EXPECT_EQ(armed(), armedInChain(i + 1)) << "before " << chain[i].node;
        take(chain[i]);
    }
    EXPECT_EQ(armed(), armedInChain(chain.size()));
    EXPECT_EQ(count("effect", "path", pieceInJar), 8u);
    EXPECT_NE(node("levelUp"), nullptr);
}

TEST_F(EatingTest, APalmOnTheGlassAndASecondFingerChangeNothing) {
    // A palm rests on the counter the whole time; a second finger pokes the knife, the
    // lid and the blender while the first carries each fruit, piece and treat.
    play("down 880 60 f1\n");
    toFirstStep();
    for (size_t i = 0; i < chain.size(); ++i) {
        const Step& step = chain[i];
        if (!step.target) {
            take(step);
            continue;
        }
        play(std::string("down @") + step.node + "\nwait 0.034\nmove 400 300\nwait 0.034\n"
             "tap @knife f2\ntap @cap f2\ntap @grinder f2\n");
        EXPECT_EQ(armed(), armedInChain(i + 1)) << step.node;
        play(std::string("move ") + step.target + "\nup " + step.target + "\nwait " +
             std::to_string(step.thenWait) + "\n");
    }
    play("up 880 60 f1\n");
    EXPECT_EQ(armed(), armedInChain(chain.size()));
    EXPECT_NE(node("levelUp"), nullptr);
}

TEST_F(EatingTest, ACancelledDragTakesThePieceHomeAndItCanStillGoIn) {
    toFirstStep();
    takeSteps(0, 3);
    play("down @appleCut1\nwait 0.034\nmove " + farAway + "\nwait 0.034\n");
    engine::EventDispatcher::instance().dispatchTouch(engine::TouchPhase::Cancelled, 0, {70, 470}, {70, 470});
    steps(1);
    ASSERT_NE(node("appleCut1"), nullptr);
    EXPECT_EQ(node("appleCut1")->position(), engine::Vec2(341.85f, 130.37f));
    takeSteps(3, chain.size());
    EXPECT_EQ(armed(), armedInChain(chain.size()));
}

TEST_F(EatingTest, BackAndNextLeadToTheSpaAndToShopping) {
    struct Case {
        const char* button;
        unsigned level;
    };
    for (const Case& c : {Case{"back_btn", 3}, Case{"next_btn", 5}}) {
        SCOPED_TRACE(c.button);
        start(GamePlaySceneEating::createScene());
        seconds(1.0);
        size_t clicks = count("effect", "path", click);
        std::string tap = std::string("tap @") + c.button + "\nwait 0.5\n";
        play(tap);
        EXPECT_EQ(runningClass(), std::string(app::levelInfo(c.level)->sceneClass));
        // Back clicks on its way; next never does.
        EXPECT_EQ(count("effect", "path", click), c.level == 3 ? clicks + 1 : clicks);
    }
}

// The mixer really plays, so what still sounds can be asked.
class EatingAloudTest : public EatingTest {
protected:
    void SetUp() override {
        EatingTest::SetUp();
        diskaudio::open(dir_.file("played.raw"));
    }
    void TearDown() override {
        diskaudio::close();
        EatingTest::TearDown();
    }
};

TEST_F(EatingAloudTest, NextDuringALineLetsTheNextLevelsFirstLineStopIt) {
    auto& audio = engine::Audio::instance();
    ASSERT_FALSE(audio.isSilent());
    toFirstStep();
    takeSteps(0, lidBackStep + 1);
    // The blender: "when-shake-done" (2.9 s) with its loop, and again 4.4 s later with
    // the glass. Next is pressed 2.1 s into the second.
    play("tap @grinder\nwait 6.5\n");
    ASSERT_EQ(count("effect", "path", "sounds/eating-scene/speaking/when-shake-done.mp3"), 2u);
    const int line = Music::lastVoiceLine();
    ASSERT_TRUE(audio.isEffectPlaying(line));
    ASSERT_NE(node("next_btn"), nullptr);
    play("tap @next_btn\n");
    // Shopping's opening line comes when its fade has ended, and the fruit shake's
    // line goes as it starts.
    for (int step = 0; step < 30 && count("effect", "path", "sounds/shopping-scene/speaking/start.mp3") == 0; ++step) {
        steps(1);
    }
    ASSERT_EQ(runningClass(), "GamePlaySceneShoping");
    ASSERT_EQ(count("effect", "path", "sounds/shopping-scene/speaking/start.mp3"), 1u);
    EXPECT_FALSE(audio.isEffectPlaying(line)) << "the fruit shake still speaks under shopping's opening line";
    EXPECT_TRUE(audio.isEffectPlaying(Music::lastVoiceLine()));
}

}  // namespace
