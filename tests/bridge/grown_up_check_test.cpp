// The grown-up check before anything leaves the game: what passes it (three holds of a
// second, each where the button stands then) and what never does (taps, short holds,
// a finger kept down, a scrub, a palm), how it goes (its cross, the back key, 15 s),
// and the setting that turns it off. Each link's waiting for it is tested with its
// menu (exit_menu_test, main_ad_test, the playthroughs).
#include "activities/ActivityTest.h"
#include "bridge/GrownUpCheck.h"
#include "services/Animations.h"
#include "support/GrownUp.h"

namespace {

class GrownUpCheckTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        start(engine::Scene::create());
    }
    void ask() {
        GrownUpCheck::ask([this] { ++passes; });
    }
    int passes = 0;
};

TEST_F(GrownUpCheckTest, OnlyThreeStillHoldsWhereTheButtonStandsPassIt) {
    const std::string hold = "down @grownUpHold\nwait 1\nup 480 320\n";
    const std::string shortHold = "down @grownUpHold\nwait 0.9\nup 480 320\n";
    struct Case {
        const char* what;
        std::string script;
        int passes;
        bool stillUp;
    };
    const Case cases[] = {
        {"a grown-up", kPassGrownUpCheck, 1, false},
        {"two holds", hold + hold, 0, true},
        {"taps on the button", "tap @grownUpHold\ntap @grownUpHold\ntap @grownUpHold\nwait 1\n", 0, true},
        {"holds a little short", shortHold + shortHold + shortHold, 0, true},
        {"a finger kept down over the jumps", "down @grownUpHold\nwait 5\nup 480 320\n", 0, true},
        {"a palm resting, fingers tapping", "down @grownUpHold f5\ntap @grownUpHold\nwait 2\ntap @grownUpHold\nwait 2\n",
         0, true},
        {"the smallest scrub", "scrub @grownUpHold 2 3\nup @grownUpHold\n" + hold + hold, 0, true},
        {"a hold that slides off", "down @grownUpHold\nmove 480 300\nwait 1\nup 480 300\n" + hold + hold, 0, true},
        {"its cross", "tap @grownUpCloseButton\n", 0, false},
        {"the back key", hold + "key back\n", 0, false},
        {"15 s without success", hold + "wait 14\n", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passes = 0;
        ask();
        ASSERT_TRUE(GrownUpCheck::isUp());
        play(c.script);
        steps(1);
        EXPECT_EQ(passes, c.passes);
        EXPECT_EQ(GrownUpCheck::isUp(), c.stillUp);
        if (GrownUpCheck::isUp()) play("tap @grownUpCloseButton\n");
        steps(1);
        EXPECT_EQ(node("grownUpCheck"), nullptr) << "the card goes with the check";
    }
}

// While it is up it takes every touch and holds the scene's gate shut; when it goes
// the gate is as it was.
TEST_F(GrownUpCheckTest, ItIsModalAndGivesTheGateBackAsItWas) {
    for (bool gateWasOpen : {true, false}) {
        SCOPED_TRACE(gateWasOpen ? "open" : "shut");
        if (gateWasOpen) Animations::enableSceneTouch(); else Animations::disableSceneTouch();
        int heard = 0;
        engine::TouchListener* below = engine::TouchListener::create();
        below->onTouchBegan = [&heard](engine::Touch*) { return ++heard, false; };
        engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(below, engine::Stage::instance().runningScene());
        ask();
        EXPECT_FALSE(Animations::isSceneTouchEnable());
        Animations::enableSceneTouch();  // a reopening timer beneath
        EXPECT_FALSE(Animations::isSceneTouchEnable()) << "held shut";
        play("tap 100 100\ntap 480 250\n");
        EXPECT_EQ(heard, 0);
        play("tap @grownUpCloseButton\n");
        EXPECT_TRUE(Animations::isSceneTouchEnable()) << "asked for meanwhile, or open before";
        play("tap 100 100\n");
        EXPECT_EQ(heard, 1);
        engine::EventDispatcher::instance().removeEventListener(below);
    }
}

TEST_F(GrownUpCheckTest, TheSettingOffLetsEverythingThroughAtOnce) {
    engine::Settings::instance().setBool(app::keys::grownUpCheck, false);
    ask();
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(GrownUpCheck::isUp());
    EXPECT_EQ(node("grownUpCheck"), nullptr);
    engine::Settings::instance().setBool(app::keys::grownUpCheck, true);
    ask();
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(GrownUpCheck::isUp());
}

}  // namespace
