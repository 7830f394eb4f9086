// The exit menu: the plain popup and the one with two promoted apps, opened and closed
// by the back key, its buttons (only while open), the touch gate and the scene's menu
// around it, its store pages, pictures of any size, and the scenes that carry it (the
// activities, the hub, the photo scene) with nothing beneath it hearing its taps.
#include <algorithm>
#include <set>

#include "app/LevelTable.h"
#include "bridge/NDKHelper.h"
#include "bridge/PromotedApps.h"
#include "bridge/exitMenu.h"
#include "bridge/PromotionMenuTest.h"
#include "support/GrownUp.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/Sprite.h"
#include "frontend/GamePlaySceneSelection.h"
#include "frontend/GamePlaySceneSnapShot.h"
#include "services/LevelUp.h"
#include "activities/ActivityScene.h"

namespace {

namespace keys = app::keys;

constexpr const char* kShowAd = R"({"calling_method_name":"showAd"})";
constexpr const char* kHideAd = R"({"calling_method_name":"hideAd"})";
// 0.5 s from closing the popup to the gate opening again: 15 steps.
constexpr int kReopenSteps = 15;

class ExitMenuTest : public PromotionMenuTest {
protected:
    exitMenu* buildExitMenu() {
        layer = runHostScene();
        menu = exitMenu::createExitMenu(hostMenu, layer);
        menu->setName("exitMenuLayer");
        layer->addChild(menu, 100);
        return menu;
    }
    // Opens the popup with the back key and lets it come all the way in.
    void openFully() {
        play("key back\n");
        ASSERT_TRUE(menu->isOpen());
        seconds(1);
    }
    engine::Vec2 centreOf(const std::string& name) { return node(name)->worldBoundingBox().center(); }
    size_t opened(const std::string& url) const { return count("open-url", "url", url); }

    engine::Layer* layer = nullptr;  // not owned
    exitMenu* menu = nullptr;        // not owned
};

TEST_F(ExitMenuTest, WithoutTheExitPictureThePlainPopupOpensAndClosesOnTheBackKey) {
    buildExitMenu();
    // Built at once: no picture, nothing to wait for.
    ASSERT_TRUE(menu->popup().isBuilt());
    EXPECT_FALSE(menu->popup().isPromotional());
    EXPECT_EQ(node("rateus"), nullptr);
    EXPECT_EQ(count("to-java", "json", kShowAd), 1u);  // the banner, as the scene's

    play("key back\n");
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(count("anim", "name", "exitIn"), 1u);
    EXPECT_EQ(count("to-java", "json", kHideAd), 1u);
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(hostMenu->isEnabled());

    seconds(1);
    play("key back\n");
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(count("anim", "name", "exitOut"), 1u);
    EXPECT_EQ(count("to-java", "json", kShowAd), 2u);
    // The gate and the menu come back together, 0.5 s after the close, not before.
    steps(kReopenSteps - 1);
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(hostMenu->isEnabled());
    steps(2);
    EXPECT_TRUE(gateOpen());
    EXPECT_TRUE(hostMenu->isEnabled());
}

TEST_F(ExitMenuTest, BackTwiceWithinTheHalfSecondKeepsTheGateClosedUnderTheOpenPopup) {
    buildExitMenu();
    openFully();
    play("key back\n");  // closes: the gate would reopen in 0.5 s
    seconds(0.2);
    play("key back\n");  // opens again before that
    ASSERT_TRUE(menu->isOpen());
    seconds(2);
    EXPECT_FALSE(gateOpen());
    EXPECT_FALSE(hostMenu->isEnabled());

    size_t writes = writesOf("touchState").size();
    play("key back\n");
    seconds(2);
    EXPECT_TRUE(gateOpen());
    // The gate opens once after the last close, and only then.
    std::vector<std::string> after = writesOf("touchState");
    after.erase(after.begin(), after.begin() + long(writes));
    EXPECT_EQ(after, (std::vector<std::string>{"true"}));
}

TEST_F(ExitMenuTest, ButtonsAnswerOnlyWhileThePopupIsOpen) {
    buildExitMenu();
    openFully();
    const engine::Vec2 yes = centreOf("yes"), no = centreOf("no");
    play("key back\n");
    // The popup is still sliding out under the finger: neither button answers now.
    play("tap " + at(yes) + "\ntap " + at(no) + "\n");
    EXPECT_FALSE(engine::Stage::instance().hasEnded());
    EXPECT_EQ(count("anim", "name", "exitOut"), 1u);
    seconds(1);
    play("tap " + at(yes) + "\n");
    EXPECT_FALSE(engine::Stage::instance().hasEnded());

    // Open again, the same place answers.
    openFully();
    play("tap @no\n");
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(count("anim", "name", "exitOut"), 2u);
}

TEST_F(ExitMenuTest, YesEndsTheLoopOnceAGrownUpSaysSoWithoutASound) {
    buildExitMenu();
    openFully();
    size_t sounds = effects().size();
    play("tap @yes\n");
    EXPECT_FALSE(engine::Stage::instance().hasEnded()) << "not before the grown-up check";
    passTheGrownUpCheck();
    EXPECT_TRUE(engine::Stage::instance().hasEnded());
    EXPECT_EQ(effects().size(), sounds);
    EXPECT_TRUE(menu->isOpen());  // nothing else happens on the way out
}

TEST_F(ExitMenuTest, WithTheExitPictureTheAppsOfTheRowOnShowLeadToTheirStorePages) {
    promo::PromoServer& server = serve();
    downloadPromotion();
    const auto ids = builtInExitIds(server);
    buildExitMenu();
    // The server is asked again first: until it answers, the back key finds no popup.
    play("key back\n");
    EXPECT_FALSE(menu->popup().isBuilt());
    EXPECT_EQ(count("anim", "name", "exitIn"), 0u);
    ASSERT_TRUE(stepUntil([this] { return menu->popup().isBuilt(); }));
    ASSERT_TRUE(menu->popup().isPromotional());

    // Every button of both rows: the two apps of the row on show and "rate us". The
    // row on show is drawn at each opening, so the popup opens until each pair of
    // (row, button) has been tapped once.
    struct Button {
        const char* target;
        int app;  // 0 or 1: the row's left or right app; -1: our own page
    };
    const Button buttons[] = {{"@exitAd_0", 0}, {"@exitAd_1", 1}, {"@rateus", -1}};
    std::set<std::pair<int, int>> tapped;  // (row, button)
    for (int round = 0; round < 120 && tapped.size() < 6; ++round) {
        openFully();
        const int row = menu->popup().row();
        // Row 0 holds apps 1 and 2 (top of the picture), row 1 apps 3 and 4.
        auto* left = dynamic_cast<engine::Sprite*>(node("exitAd_0"));
        auto* right = dynamic_cast<engine::Sprite*>(node("exitAd_1"));
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->textureRect(), engine::Rect(0, 200.0f * row, 200, 200)) << row;
        EXPECT_EQ(right->textureRect(), engine::Rect(200, 200.0f * row, 200, 200)) << row;
        // The first button of this row not tapped yet.
        int choice = 0;
        while (choice < 2 && tapped.count({row, choice})) ++choice;
        const Button& button = buttons[choice];
        const std::string wanted = button.app < 0 ? storePage(std::string(bridge::kOwnStoreId))
                                                  : storePage(ids[size_t(row * 2 + button.app)]);
        size_t before = opened(wanted);
        play(std::string("tap ") + button.target + "\n");
        EXPECT_EQ(opened(wanted), before) << "not before the grown-up check";
        passTheGrownUpCheck();
        EXPECT_EQ(opened(wanted), before + 1) << button.target << " row " << row;
        EXPECT_FALSE(menu->isOpen()) << button.target;
        tapped.insert({row, choice});
        seconds(1);
    }
    EXPECT_EQ(tapped.size(), 6u) << "every button of both rows tapped";
}

TEST_F(ExitMenuTest, AServerThatNoLongerAnswersGivesThePlainPopup) {
    struct Case {
        const char* name;
        promo::Faults faults;
    };
    for (const Case& c : {Case{"404", {.status = 404}}, Case{"500", {.status = 500}}, Case{"truncated", {.truncate = true}}}) {
        SCOPED_TRACE(c.name);
        promo::PromoServer& server = serve();
        downloadPromotion();
        server.setFaults(c.faults);
        buildExitMenu();
        ASSERT_TRUE(stepUntil([this] { return menu->popup().isBuilt(); }));
        EXPECT_FALSE(menu->popup().isPromotional());
        openFully();
        EXPECT_EQ(node("exitAd_0"), nullptr);
        freshLaunch();
    }
}

TEST_F(ExitMenuTest, AnExitPictureOfAnotherSizeIsCutByItsOwnSizeAndFitsTheSlot) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{600, 600}, Size{500, 300}, Size{401, 399}, Size{64, 64}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        serveWithPicture(promo::kExitPicturePath, size.width, size.height);
        downloadPromotion();
        buildExitMenu();
        ASSERT_TRUE(stepUntil([this] { return menu->popup().isBuilt(); }));
        ASSERT_TRUE(menu->popup().isPromotional());
        openFully();
        const engine::Rect picture(0, 0, float(size.width), float(size.height));
        for (const char* name : {"exitAd_0", "exitAd_1"}) {
            auto* app = dynamic_cast<engine::Sprite*>(node(name));
            ASSERT_TRUE(app) << name;
            engine::Rect cell = app->textureRect();
            EXPECT_FLOAT_EQ(cell.size.width, size.width / 2.0f) << name;
            EXPECT_FLOAT_EQ(cell.size.height, size.height / 2.0f) << name;
            EXPECT_TRUE(picture.containsPoint(cell.origin) &&
                        picture.containsPoint({cell.maxX(), cell.maxY()}))
                << name;
            // Whatever the picture, the app fills the slot the popup drew for it (160
            // units on its longer side), unstretched.
            engine::Rect box = app->worldBoundingBox();
            EXPECT_NEAR(std::max(box.size.width, box.size.height), 160, 0.5) << name;
            EXPECT_NEAR(box.size.width / box.size.height, cell.size.width / cell.size.height, 1e-3) << name;
        }
        EXPECT_TRUE(field("missing", "path").empty());
        freshLaunch();
    }
}

TEST_F(ExitMenuTest, AnAnswerThatComesAfterTheSceneWentTouchesNothing) {
    promo::PromoServer& server = serve();
    downloadPromotion();
    server.setFaults({.delayMilliseconds = 300});
    buildExitMenu();
    // The next scene replaces this one at once, before the server has answered.
    engine::Stage::instance().replaceScene(engine::Scene::create(), 0);
    steps(2);
    settleNetwork();
    play("key back\n");
    EXPECT_EQ(count("anim", "name", "exitIn"), 0u);
}

TEST(StorePage, OnlyAStorePackageIdOpensAPage) {
    struct Case {
        std::string id;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"com.fernwick.PuppySpa", true},
        {"a_b-c.9", true},
        {std::string(255, 'a'), true},
        {"", false},
        {std::string(256, 'a'), false},
        {"com.fernwick app", false},
        {"x;rm -rf ~", false},
        {"id&referrer=elsewhere", false},
        {"../../etc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge::openStorePage(c.id), c.opens) << c.id;
        EXPECT_EQ(bridge::storePageLink(c.id).empty(), !c.opens) << c.id;
        if (c.opens) {
            EXPECT_EQ(bridge::storePageLink(c.id), "market://details?id=" + c.id);
        }
    }
}

TEST(PictureCell, CellsAreTheirPicturesOwnSizeCutInTwo) {
    struct Case {
        engine::Size picture;
        int column, row;
        engine::Rect cell;
    };
    const std::vector<Case> cases = {
        {{400, 400}, 0, 0, {0, 0, 200, 200}},   {{400, 400}, 1, 1, {200, 200, 200, 200}},
        {{300, 300}, 1, 0, {150, 0, 150, 150}}, {{500, 300}, 0, 1, {0, 150, 250, 150}},
        {{401, 399}, 1, 1, {200.5f, 199.5f, 200.5f, 199.5f}},
        {{400, 400}, 5, -3, {200, 0, 200, 200}},  // out of range: held to the grid
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bridge::pictureCell(c.picture, {2, 2}, c.column, c.row), c.cell)
            << c.picture.width << " x " << c.picture.height << " (" << c.column << ", " << c.row << ")";
    }
}

// --- the scenes that carry it ---------------------------------------------------------------

class ExitMenuInTheGame : public PromotionMenuTest {
protected:
    exitMenu* exitLayer() { return dynamic_cast<exitMenu*>(node("exitMenuLayer")); }
};

TEST_F(ExitMenuInTheGame, EveryActivityOpensAndClosesIt) {
    for (unsigned level = app::firstLevel; level <= app::lastLevel; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        freshLaunch();
        start(app::createLevelScene(level));
        seconds(1);
        exitMenu* menu = exitLayer();
        ASSERT_TRUE(menu);
        play("key back\n");
        EXPECT_TRUE(menu->isOpen());
        EXPECT_FALSE(gateOpen());
        seconds(1);
        play("tap @no\n");
        EXPECT_FALSE(menu->isOpen());
        steps(kReopenSteps + 1);
        EXPECT_TRUE(gateOpen());
    }
}

TEST_F(ExitMenuInTheGame, NoOverTheLevelCompletePopupStartsNothingBeneathIt) {
    // The popup comes while the exit popup is open, or was there before back.
    for (bool backFirst : {false, true}) {
        SCOPED_TRACE(backFirst ? "back, then the level ends" : "the level ends, then back");
        freshLaunch();
        engine::Scene* scene = start(app::createLevelScene(4));
        ActivityScene* level = nullptr;
        for (engine::Node* child : scene->children()) {
            if (!level) level = dynamic_cast<ActivityScene*>(child);
        }
        ASSERT_TRUE(level);
        const size_t nextLevels = count("replace", "scene", "GamePlaySceneShoping");
        seconds(1);
        if (backFirst) play("key back\n");
        LevelUp* popup = level->finishActivity();
        ASSERT_TRUE(popup);
        seconds(level->frame().popup.delay + 2);
        ASSERT_TRUE(popup->isArmed());
        if (!backFirst) play("key back\n");
        seconds(1);
        ASSERT_TRUE(exitLayer()->isOpen());
        // Building the popup under the open exit popup left the gate as the exit popup has it.
        EXPECT_FALSE(gateOpen());
        // "no" lies over the popup's next (the fruit shake has its panel in the middle): the tap
        // goes where both are.
        engine::Rect no = node("no")->worldBoundingBox(), next = popup->findDescendant("next")->worldBoundingBox();
        ASSERT_TRUE(no.intersectsRect(next));
        engine::Vec2 both((std::max(no.minX(), next.minX()) + std::min(no.maxX(), next.maxX())) / 2,
                          (std::max(no.minY(), next.minY()) + std::min(no.maxY(), next.maxY())) / 2);
        play("tap " + at(both) + "\n");
        EXPECT_FALSE(exitLayer()->isOpen());
        seconds(1.5);
        EXPECT_EQ(runningClass(), "GamePlaySceneEating");
        EXPECT_FALSE(engine::Stage::instance().inTransition());
        EXPECT_EQ(count("replace", "scene", "GamePlaySceneShoping"), nextLevels);
        // Once the gate is open again, next works as before.
        play("tap " + at(next.center()) + "\n");
        EXPECT_EQ(count("replace", "scene", "GamePlaySceneShoping"), nextLevels + 1);
    }
}

TEST_F(ExitMenuInTheGame, AToolCarriedWhenItOpensGoesHomeAndStaysThere) {
    start(app::createLevelScene(1));
    passLoadingScreen();
    seconds(2.5);
    const size_t laid = count("effect", "path", "sounds/pool-repairing/put-tiles-on-place.mp3");
    // The finger is down on a tile when back comes, and carries on to the floor.
    play("down @tile1\nmove 120 560\nkey back\nwait 0.5\nmove @brokenfloor\nwait 0.3\nup @brokenfloor\nwait 2\n");
    ASSERT_TRUE(exitLayer()->isOpen());
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/put-tiles-on-place.mp3"), laid);
    EXPECT_EQ(count("arm", "node", "tile2"), 0u);
    // Closed again, the same tile is laid as before.
    play("tap @no\nwait 1\ndown @tile1\nmove @brokenfloor\nup @brokenfloor\nwait 1.1\n");
    EXPECT_EQ(count("effect", "path", "sounds/pool-repairing/put-tiles-on-place.mp3"), laid + 1);
    EXPECT_EQ(count("arm", "node", "tile2"), 1u);
}

TEST_F(ExitMenuInTheGame, OverTheLoadingScreenItOpensInFrontAndTheBannerWaitsForItsClose) {
    auto& settings = engine::Settings::instance();
    struct Case {
        const char* name;
        std::function<void()> ending;  // what ends the screen while the popup is open
    };
    const std::vector<Case> cases = {
        {"the bar's ending", [] { seconds(6.5); }},
        {"the interstitial's close",
         [] {
             bridge::NDKHelper::receiveFromJava(R"({"calling_method_name":"onCloseReturn"})");
             seconds(0.2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLaunch();
        // The start values: the bar fills from 1 s to 6 s, the interstitial at 2 s.
        settings.setInt(keys::useCase, 2);
        settings.setInt(keys::load, 5);
        settings.setInt(keys::show, 1);
        settings.setBool(keys::scaleY, true);
        settings.setInt(keys::adData, 64);  // 0.9 of the 640-pixel scene
        engine::Scene* scene = start(app::createLevelScene(1));
        auto* level = dynamic_cast<ActivityScene*>(scene->children().front());
        ASSERT_TRUE(level);
        seconds(1);
        ASSERT_TRUE(level->isLoadingScreenUp());
        play("key back\n");
        ASSERT_TRUE(exitLayer()->isOpen());
        seconds(1);
        // In front of the cover: its buttons are heard before the cover takes the finger.
        play("tap @no\n");
        EXPECT_FALSE(exitLayer()->isOpen());
        EXPECT_EQ(level->scaleY(), 1.0f) << "no banner over the loading screen";
        seconds(1);
        play("key back\n");
        ASSERT_TRUE(exitLayer()->isOpen());
        const size_t shows = count("to-java", "json", kShowAd);
        c.ending();
        ASSERT_FALSE(level->isLoadingScreenUp());
        EXPECT_FALSE(settings.getBool(keys::isOnLoading, true));
        // The screen went under the open popup: no banner over it, nothing squeezed.
        EXPECT_EQ(count("to-java", "json", kShowAd), shows);
        EXPECT_EQ(level->scaleY(), 1.0f);
        EXPECT_FALSE(gateOpen());
        play("tap @no\n");
        EXPECT_GT(count("to-java", "json", kShowAd), shows);
        EXPECT_NEAR(level->scaleY(), 0.9f, 1e-6);
        steps(kReopenSteps + 1);
        EXPECT_TRUE(gateOpen());
    }
}

TEST_F(ExitMenuInTheGame, TheHubAndThePhotoSceneTurnTheirMenusOffWhileItIsOpen) {
    struct Case {
        const char* scene;
        const char* menu;
        std::function<engine::Scene*()> create;
    };
    const std::vector<Case> cases = {
        {"GamePlaySceneSelection", "hubMenu", [] { return GamePlaySceneSelection::createScene(); }},
        {"GamePlaySceneSnapShot", "photoMenu", [] { return GamePlaySceneSnapShot::createScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        freshLaunch();
        start(c.create());
        seconds(4);
        auto* sceneMenu = dynamic_cast<engine::Menu*>(node(c.menu));
        ASSERT_TRUE(sceneMenu);
        play("key back\n");
        EXPECT_TRUE(exitLayer()->isOpen());
        EXPECT_FALSE(sceneMenu->isEnabled());
        seconds(1);
        play("key back\n");
        EXPECT_FALSE(sceneMenu->isEnabled());
        steps(kReopenSteps + 1);
        EXPECT_TRUE(sceneMenu->isEnabled());
        EXPECT_TRUE(gateOpen());
    }
}

TEST_F(ExitMenuInTheGame, TheBackKeyDuringASceneFadeOpensNoPopup) {
    // From the hub to a level, from a level to the next: during the 0.4 s fade neither
    // the scene going nor the scene coming opens its popup.
    struct Case {
        const char* name;
        std::function<engine::Scene*()> from, to;
    };
    const std::vector<Case> cases = {
        {"hub to pool repair", [] { return GamePlaySceneSelection::createScene(); }, [] { return app::createLevelScene(1); }},
        {"spa to fruit shake", [] { return app::createLevelScene(3); }, [] { return app::createLevelScene(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLaunch();
        start(c.from());
        seconds(5);
        const size_t opens = count("anim", "name", "exitIn");
        engine::Stage::instance().replaceScene(c.to(), 0.4f);
        for (int step = 0; step < 11; ++step) {
            play("key back\n");
            steps(1);
        }
        EXPECT_EQ(count("anim", "name", "exitIn"), opens) << "a popup over a fading scene";
        ASSERT_TRUE(exitLayer());
        EXPECT_FALSE(exitLayer()->isOpen());
    }
}

}  // namespace
