// The monkey's soft-lock watch over an activity with its back button shown: an
// activity's loading screen that goes in its own time is play, the longest the game
// runs (31.2 s) too; one that stays up longer than that, and more than 30 s of play,
// is a lock. The background, where the game's clocks stand still, does not count.
#include <functional>

#include "engine/scene/Node.h"
#include "host/SoftLock.h"
#include "support/EngineTest.h"

using namespace engine;

class SoftLock : public EngineTest {};

TEST_F(SoftLock, ALoadingScreenUpLongerThanTheGameEverRunsOneIsALock) {
    struct Case {
        const char* what;
        std::function<bool(int)> screenUp, away;  // at second t
        int lockedAt;                             // -1: never within the minute
        bool layerHidden = false;
    };
    auto never = [](int) { return false; };
    const Case cases[] = {
        {"the launch's screen (6.2 s) and another after a back", [](int t) { return t < 7 || (t >= 20 && t < 27); },
         never, -1},
        {"the longest screen the game runs by itself", [](int t) { return t < 32; }, never, -1},
        {"a screen that never goes", [](int) { return true; }, never, 32},
        {"up 25 s, 20 s in the background, 10 s more", [](int t) { return t < 55; },
         [](int t) { return t >= 25 && t < 45; }, 52},
        {"two screens of 20 s with a gap", [](int t) { return t < 20 || (t >= 21 && t < 41); }, never, -1},
        {"a screen whose layer is hidden is not up", [](int) { return true; }, never, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetEngine();
        Scene* scene = runEmptyScene();
        Node* back = Node::create();
        back->setName("backButton");
        back->setContentSize({80, 80});
        back->setPosition({50, 590});
        scene->addChild(back);
        Node* layer = Node::create();
        scene->addChild(layer);
        layer->setVisible(!c.layerHidden);
        host::SoftLockWatch watch;
        int lockedAt = -1;
        Node* screen = nullptr;
        for (int t = 0; t <= 60 && lockedAt < 0; ++t) {
            if (c.screenUp(t) && !screen) {
                screen = Node::create();
                screen->setName("loadingScreen");
                screen->setContentSize({960, 640});
                layer->addChild(screen, 16);
            } else if (!c.screenUp(t) && screen) {
                screen->removeFromParent(true);
                screen = nullptr;
            }
            std::string what;
            if (watch.stuck(scene, false, c.away(t), t, what)) {
                lockedAt = t;
                EXPECT_NE(what.find("a loading screen has been up for"), std::string::npos) << what;
            }
        }
        EXPECT_EQ(lockedAt, c.lockedAt);
    }
}
