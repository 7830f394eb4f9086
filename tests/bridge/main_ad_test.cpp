// The main menu's promotion layer: the privacy notice that comes in without a panel
// index, the panel rules of the two flags, taps on the panel, the thumbnail and the
// notice (in the notice's own space), the thumbnail's turn through its four cells, the
// main menu's exit popup and the five rules of its back key, pictures of any size.
#include <string>
#include <vector>

#include "bridge/PromotionMenuTest.h"
#include "support/GrownUp.h"
#include "bridge/GrownUpCheck.h"
#include "bridge/mainAd.h"
#include "engine/scene/Sprite.h"

namespace {

namespace keys = app::keys;

constexpr const char* kHideAd = R"({"calling_method_name":"hideAd"})";
// The gate reopens 0.5 s after the notice, a panel or the popup goes (15 steps), 0.2 s
// after the privacy link (6 steps); the thumbnail turns every 0.7 s (21 steps).
constexpr int kReopenSteps = 15;
constexpr int kLinkReopenSteps = 6;
constexpr int kTurnSteps = 21;

// The built-in panel index with other flags ("on" or "off" for records 1 and 2).
std::string panelIndexWithFlags(const char* first, const char* second) {
    return std::string("one=") + first + "|two=" + second +
           "|useCase=3|load=4|show=2"
           "|newApps=com.fernwick.MermaidBakery,com.fernwick.UnicornGarden,com.fernwick.PuppySpa,com.fernwick.CastleCakes"
           "|thumb={base}/fernwick_extra/pictures/new-apps.png|panelApp=com.fernwick.UnicornGarden"
           "|panel={base}/fernwick_extra/pictures/panel.png";
}
const std::vector<std::string> kNewAppIds = {"com.fernwick.MermaidBakery", "com.fernwick.UnicornGarden",
                                             "com.fernwick.PuppySpa", "com.fernwick.CastleCakes"};

class MainAdTest : public PromotionMenuTest {
protected:
    // The promotion layer on a plain layer, the way the main menu adds it (no menu, z 30).
    mainAd* buildPromotion() {
        layer = runHostScene();
        promotion = mainAd::createmainAd(nullptr, layer);
        promotion->setName("promoLayer");
        layer->addChild(promotion, 30);
        return promotion;
    }
    // Builds it and lets the server's answers arrive and whatever comes in come in.
    mainAd* buildAndSettle() {
        buildPromotion();
        stepUntil([this] { return promotion->popup().isBuilt(); });
        settleNetwork();
        seconds(1.2);
        return promotion;
    }
    size_t played(const char* animation) const { return count("anim", "name", animation); }
    bool shown(const std::string& name) { return node(name) && node(name)->isVisible(); }

    engine::Layer* layer = nullptr;  // not owned
    mainAd* promotion = nullptr;     // not owned
};

TEST_F(MainAdTest, OfflineTheNoticeComesInAloneAndTheBackKeyTakesItThenOpensThePlainPopup) {
    buildPromotion();
    // Nothing to wait for: the plain popup and the notice at once.
    ASSERT_TRUE(promotion->popup().isBuilt());
    EXPECT_FALSE(promotion->popup().isPromotional());
    EXPECT_TRUE(promotion->isNoticeUp());
    seconds(0.2);
    EXPECT_EQ(played("policyInComing"), 1u);
    EXPECT_FALSE(shown("privacyBtn"));
    EXPECT_FALSE(shown("ad"));
    EXPECT_FALSE(shown("newImg"));
    EXPECT_EQ(writesOf("isAdShowing").back(), "true");
    seconds(1);

    play("key back\n");  // 1: the notice goes
    EXPECT_FALSE(promotion->isNoticeUp());
    EXPECT_EQ(played("policyOutGoing"), 1u);
    EXPECT_FALSE(gateOpen());
    steps(kReopenSteps + 1);
    EXPECT_TRUE(gateOpen());
    EXPECT_EQ(writesOf("isAdShowing").back(), "false");

    play("key back\n");  // 2: the exit popup
    EXPECT_TRUE(promotion->isExitOpen());
    EXPECT_EQ(played("exitIn"), 1u);
    EXPECT_EQ(count("to-java", "json", kHideAd), 1u);
    EXPECT_EQ(played("policyOutGoing"), 1u);  // a notice out of view does not come back to go again
    EXPECT_FALSE(gateOpen());
    seconds(1);
    EXPECT_FALSE(gateOpen());

    play("key back\n");  // 3: it closes, the gate reopens 0.5 s later
    EXPECT_FALSE(promotion->isExitOpen());
    EXPECT_EQ(played("exitOut"), 1u);
    steps(kReopenSteps - 1);
    EXPECT_FALSE(gateOpen());
    steps(2);
    EXPECT_TRUE(gateOpen());
}

TEST_F(MainAdTest, WithThePromotionalPopupTheNoticeTakesTwoPressesAndTheThirdOpensThePopup) {
    // The exit picture came, the panel index did not.
    serve({.faults = {.status = 404, .pathPrefix = promo::kPanelIndexPath}});
    downloadPromotion(ExitPicture);
    ASSERT_EQ(engine::Settings::instance().getString(keys::rulesMetaResponce), "NULL");
    buildAndSettle();
    ASSERT_TRUE(promotion->popup().isPromotional());
    ASSERT_TRUE(promotion->isNoticeUp());

    play("key back\n");
    EXPECT_FALSE(promotion->isNoticeUp());
    seconds(1);
    play("key back\n");  // the second press is still the notice's
    EXPECT_FALSE(promotion->isExitOpen());
    EXPECT_EQ(played("exitIn"), 0u);
    seconds(1);
    EXPECT_TRUE(gateOpen());
    play("key back\n");
    EXPECT_TRUE(promotion->isExitOpen());
    EXPECT_EQ(played("exitIn"), 1u);
}

TEST_F(MainAdTest, TheGateOpensOneSecondAfterTheLayerIsBuiltWhileTheServerIsSlow) {
    promo::PromoServer& server = serve();
    downloadPromotion();
    server.setFaults({.delayMilliseconds = 10000});  // the panel index asked again: no answer yet
    buildPromotion();
    Animations::disableSceneTouch();
    steps(29);
    EXPECT_FALSE(gateOpen());
    steps(2);  // 30 steps: 1.0 s
    EXPECT_TRUE(gateOpen());
}

TEST_F(MainAdTest, TheTwoFlagsDecideWhatComesInAndThePrivacyButton) {
    struct Case {
        const char* first;
        const char* second;
        const char* comesIn;  // nullptr: nothing
        bool privacyButton;
        bool noticeUp;
    };
    const std::vector<Case> cases = {
        {"off", "off", "adIncoming", false, false},
        {"off", "on", "policyInComing", false, true},
        {"on", "off", "adIncoming", true, false},
        {"on", "on", nullptr, true, false},  // left as the layer's file has it: shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        freshLaunch();
        size_t panelsBefore = played("adIncoming"), noticesBefore = played("policyInComing");
        serveWithFile(promo::kPanelIndexPath, panelIndexWithFlags(c.first, c.second));
        downloadPromotion();
        buildAndSettle();
        EXPECT_EQ(played("adIncoming") - panelsBefore, c.comesIn && std::string(c.comesIn) == "adIncoming" ? 1u : 0u);
        EXPECT_EQ(played("policyInComing") - noticesBefore,
                  c.comesIn && std::string(c.comesIn) == "policyInComing" ? 1u : 0u);
        EXPECT_EQ(promotion->isPanelUp(), c.comesIn && std::string(c.comesIn) == "adIncoming");
        EXPECT_EQ(shown("privacyBtn"), c.privacyButton);
        EXPECT_EQ(promotion->isNoticeUp(), c.noticeUp);
        EXPECT_EQ(gateOpen(), !c.noticeUp);  // the notice is modal: the menu is still under it
        // The index's loading-screen numbers are written.
        EXPECT_EQ(engine::Settings::instance().getInt(keys::useCase), 3);
        EXPECT_EQ(engine::Settings::instance().getInt(keys::load), 4);
        EXPECT_EQ(engine::Settings::instance().getInt(keys::show), 2);
    }
}

TEST_F(MainAdTest, ThePanelLeadsToItsAppAndItsCrossOnlyTakesItAway) {
    serve();
    downloadPromotion();
    for (const char* where : {"@ad/cross", "@ad"}) {
        SCOPED_TRACE(where);
        buildAndSettle();
        ASSERT_TRUE(promotion->isPanelUp());
        size_t links = field("open-url", "url").size();
        // The panel leads to a store: it goes once a grown-up has passed the check.
        const bool toTheStore = std::string(where) == "@ad";
        play(std::string("tap ") + where + "\n");
        if (toTheStore) {
            EXPECT_EQ(played("adOutGoing"), 1u) << "nothing before the grown-up check";
            play(kPassGrownUpCheck);
        }
        EXPECT_FALSE(gateOpen());
        EXPECT_EQ(played("adOutGoing"), toTheStore ? 2u : 1u);
        seconds(0.4);
        EXPECT_EQ(field("open-url", "url").size(), links);  // the page opens once the panel has gone
        seconds(0.2);
        EXPECT_TRUE(gateOpen());
        EXPECT_FALSE(promotion->isPanelUp());
        EXPECT_EQ(writesOf("isAdShowing").back(), "false");
        std::vector<std::string> opened = field("open-url", "url");
        if (std::string(where) == "@ad") {
            ASSERT_EQ(opened.size(), links + 1);
            EXPECT_EQ(opened.back(), storePage("com.fernwick.UnicornGarden"));
        } else {
            EXPECT_EQ(opened.size(), links);
        }
        engine::Stage::instance().reset();
        engine::EventDispatcher::instance().reset();
    }
}

TEST_F(MainAdTest, TheThumbnailShowsCellZeroFirstTurnsEverySevenTenthsAndOpensTheAppOnShow) {
    serve();
    downloadPromotion();
    buildPromotion();
    ASSERT_TRUE(stepUntil([this] { return shown("newImg"); }));
    auto* thumbnail = dynamic_cast<engine::Sprite*>(node("newImg"));
    ASSERT_TRUE(thumbnail);
    const std::vector<engine::Rect> cells = {{0, 0, 150, 150}, {150, 0, 150, 150}, {0, 150, 150, 150}, {150, 150, 150, 150}};
    EXPECT_EQ(promotion->shownNewApp(), 0);
    EXPECT_EQ(thumbnail->textureRect(), cells[0]);
    // The exit popup's answer may come some steps after the thumbnail's: the turns
    // are counted from the first one after both are in.
    ASSERT_TRUE(stepUntil([this] { return promotion->popup().isBuilt(); }));
    const int before = promotion->shownNewApp();
    ASSERT_TRUE(stepUntil([this, before] { return promotion->shownNewApp() != before; }));
    const int start = promotion->shownNewApp();
    EXPECT_EQ(start, (before + 1) % 4);
    for (int turn = 0; turn <= 5; ++turn) {
        if (turn > 0) steps(kTurnSteps);
        const int cell = (start + turn) % 4;
        ASSERT_EQ(promotion->shownNewApp(), cell) << turn;
        EXPECT_EQ(thumbnail->textureRect(), cells[size_t(cell)]) << turn;
    }
    // A tap opens the app on show at the tap, whatever came before, once a grown-up
    // has passed the check (the thumbnail turns on meanwhile).
    play("tap @newImg\n");
    EXPECT_TRUE(field("open-url", "url").empty()) << "not before the grown-up check";
    passTheGrownUpCheck();
    ASSERT_EQ(field("open-url", "url").size(), 1u);
    EXPECT_EQ(field("open-url", "url").back(), storePage(kNewAppIds[size_t((start + 5) % 4)]));
    EXPECT_FALSE(gateOpen());
    steps(kReopenSteps + 1);
    EXPECT_TRUE(gateOpen());
}

TEST_F(MainAdTest, TheNoticesButtonsAreFoundInTheNoticesOwnSpace) {
    serve();  // on / off: the privacy button is shown
    downloadPromotion();
    buildAndSettle();
    play("tap @ad/cross\n");
    seconds(1);
    ASSERT_TRUE(shown("privacyBtn"));

    play("tap @privacyBtn\n");
    EXPECT_TRUE(promotion->isNoticeUp());
    EXPECT_FALSE(shown("privacyBtn"));
    EXPECT_TRUE(shown("modal/link"));
    seconds(1);
    // Where "OK" would be if its box were read in the layer's space: nothing there.
    engine::Vec2 misread = node("modal/btnOk")->position();
    ASSERT_FALSE(node("modal/btnOk")->worldBoundingBox().containsPoint(misread));
    play("tap " + at(misread) + "\n");
    EXPECT_TRUE(promotion->isNoticeUp());

    struct Case {
        const char* button;
        bool opensThePrivacyPage;
        // From the tap to the gate's opening; for the link, from the grown-up check's
        // last step, in which the page opens: its 0.2 s (6 steps) start in the step after.
        int reopenSteps;
    };
    for (const Case& c : {Case{"@modal/btnOk", false, kReopenSteps}, Case{"@modal/cross", false, kReopenSteps},
                          Case{"@modal/link", true, kLinkReopenSteps + 1}}) {
        SCOPED_TRACE(c.button);
        if (!promotion->isNoticeUp()) {
            play("tap @privacyBtn\n");
            seconds(1);
        }
        size_t links = field("open-url", "url").size();
        // The thumbnail beside the notice answers nothing while the notice is up: no
        // store page, nor the grown-up check that would stand before one.
        ASSERT_TRUE(shown("newImg"));
        play("tap @newImg\n");
        EXPECT_FALSE(GrownUpCheck::isUp());
        EXPECT_EQ(field("open-url", "url").size(), links);
        EXPECT_TRUE(promotion->isNoticeUp());

        size_t outs = played("policyOutGoing");
        play(std::string("tap ") + c.button + "\n");
        if (c.opensThePrivacyPage) {
            // The web page: a grown-up first.
            EXPECT_TRUE(promotion->isNoticeUp());
            EXPECT_EQ(field("open-url", "url").size(), links);
            passTheGrownUpCheck();
        }
        EXPECT_FALSE(promotion->isNoticeUp());
        EXPECT_EQ(played("policyOutGoing"), outs + 1);
        EXPECT_TRUE(shown("privacyBtn"));
        EXPECT_EQ(field("open-url", "url").size(), links + (c.opensThePrivacyPage ? 1 : 0));
        // The tap took one step.
        steps(c.reopenSteps - 2);
        EXPECT_FALSE(gateOpen());
        steps(1);
        EXPECT_TRUE(gateOpen());
        seconds(1);
    }
    EXPECT_EQ(count("log", "text", "me clicked"), 1u);
    EXPECT_EQ(field("open-url", "url").back().rfind("https://", 0), 0u);
}

TEST_F(MainAdTest, WhileItsExitPopupIsOpenNothingElseOfTheLayerAnswers) {
    serve();
    downloadPromotion();
    buildAndSettle();
    play("key back\n");  // 1: the panel goes
    seconds(1);
    EXPECT_FALSE(promotion->isPanelUp());
    play("key back\n");  // 5: the popup
    ASSERT_TRUE(promotion->isExitOpen());
    seconds(1);
    size_t links = field("open-url", "url").size(), notices = played("policyInComing");
    play("tap @newImg\ntap @privacyBtn\n");
    EXPECT_EQ(field("open-url", "url").size(), links);
    EXPECT_EQ(played("policyInComing"), notices);
    EXPECT_TRUE(promotion->isExitOpen());

    size_t hides = count("to-java", "json", kHideAd);
    play("tap @rateus\n");
    EXPECT_TRUE(promotion->isExitOpen()) << "the store waits for a grown-up";
    EXPECT_EQ(count("to-java", "json", kHideAd), hides);
    passTheGrownUpCheck();
    EXPECT_FALSE(promotion->isExitOpen());
    EXPECT_EQ(count("to-java", "json", kHideAd), hides + 1);
    EXPECT_EQ(field("open-url", "url").back(), storePage("com.fernwick.Lagoonette"));
    steps(kReopenSteps + 1);
    EXPECT_TRUE(gateOpen());
}

TEST_F(MainAdTest, AReopeningStillPendingWhenThePopupOpensLeavesTheGateClosedUnderIt) {
    struct Case {
        const char* name;
        bool online;
        const char* leavesAReopening;  // script lines that close the gate for 0.5 s
    };
    const std::vector<Case> cases = {
        {"the notice closed by the back key", false, "key back\n"},
        {"a tap on the thumbnail", true, "key back\nwait 1\ntap @newImg\n"},
        {"the notice closed by its OK", true, "key back\nwait 1\ntap @privacyBtn\nwait 1\ntap @modal/btnOk\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshLaunch();
        if (c.online) {
            serve();
            downloadPromotion();
        }
        buildAndSettle();
        play(c.leavesAReopening);
        play("wait 0.1\nkey back\n");
        ASSERT_TRUE(promotion->isExitOpen());
        seconds(1.5);
        EXPECT_FALSE(gateOpen());
    }
}

TEST_F(MainAdTest, AnAnswerThatComesWhileItsExitPopupIsOpenBringsNothingInUnderIt) {
    // No exit picture (the plain popup is there at once), a slow panel index answer.
    promo::PromoServer& server = serve({.faults = {.status = 404, .pathPrefix = promo::kExitIndexPath}});
    downloadPromotion(PanelPicture | ThumbnailPicture);
    server.setFaults({.delayMilliseconds = 300});
    buildPromotion();
    ASSERT_TRUE(promotion->popup().isBuilt());
    play("key back\n");
    ASSERT_TRUE(promotion->isExitOpen());
    settleNetwork();
    seconds(1);
    // The panel stays out and the gate shut under the popup.
    EXPECT_EQ(played("adIncoming"), 0u);
    EXPECT_FALSE(promotion->isPanelUp());
    EXPECT_FALSE(gateOpen());
    EXPECT_EQ(writesOf("isAdShowing").back(), "false");
    // "no" closes the popup, and opens no store page.
    play("tap @no\n");
    EXPECT_FALSE(promotion->isExitOpen());
    EXPECT_TRUE(field("open-url", "url").empty());
    steps(kReopenSteps + 1);
    EXPECT_TRUE(gateOpen());
}

TEST_F(MainAdTest, ABackPressThatFindsTheNoticeUpClosesItAndTheGateReopens) {
    serve();
    downloadPromotion();
    buildAndSettle();
    play("key back\n");  // the panel
    seconds(1);
    play("tap @privacyBtn\n");
    seconds(1);
    ASSERT_TRUE(promotion->isNoticeUp());

    play("key back\n");  // reaches rule 5 with the notice up: the notice goes, the usual way
    EXPECT_FALSE(promotion->isNoticeUp());
    EXPECT_FALSE(promotion->isExitOpen());
    EXPECT_EQ(played("exitIn"), 0u);
    steps(kReopenSteps + 1);
    EXPECT_TRUE(gateOpen());  // not a dead menu

    play("key back\n");  // the next press opens the popup
    EXPECT_TRUE(promotion->isExitOpen());
    seconds(1);
    size_t writes = writesOf("touchState").size();
    play("key back\n");  // and closing it reopens the gate, once
    seconds(1);
    std::vector<std::string> after = writesOf("touchState");
    after.erase(after.begin(), after.begin() + long(writes));
    EXPECT_EQ(after, (std::vector<std::string>{"true"}));
}

TEST_F(MainAdTest, AStoredIndexTheServerNoLongerConfirmsGivesTheNotice) {
    promo::PromoServer& server = serve();
    downloadPromotion();
    server.setFaults({.status = 404});
    buildAndSettle();
    EXPECT_TRUE(promotion->isNoticeUp());
    EXPECT_EQ(played("policyInComing"), 1u);
    EXPECT_EQ(played("adIncoming"), 0u);
    EXPECT_FALSE(shown("newImg"));
    EXPECT_FALSE(promotion->popup().isPromotional());
}

TEST_F(MainAdTest, AThumbnailOfAnotherSizeIsCutByItsOwnSizeAndKeepsItsFrame) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{300, 300}, Size{600, 600}, Size{500, 360}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        freshLaunch();
        serveWithPicture(promo::kThumbnailPicturePath, size.width, size.height);
        downloadPromotion();
        buildAndSettle();
        auto* thumbnail = dynamic_cast<engine::Sprite*>(node("newImg"));
        ASSERT_TRUE(thumbnail && thumbnail->isVisible());
        const engine::Rect picture(0, 0, float(size.width), float(size.height));
        for (int turn = 0; turn < 4; ++turn) {
            engine::Rect cell = thumbnail->textureRect();
            EXPECT_FLOAT_EQ(cell.size.width, size.width / 2.0f);
            EXPECT_FLOAT_EQ(cell.size.height, size.height / 2.0f);
            EXPECT_TRUE(picture.containsPoint(cell.origin) && picture.containsPoint({cell.maxX(), cell.maxY()}));
            steps(kTurnSteps);
        }
        // The 150-unit slot, and the "NEW" frame where the layer's file has it.
        engine::Rect box = thumbnail->worldBoundingBox();
        EXPECT_NEAR(std::max(box.size.width, box.size.height), 150, 0.5);
        engine::Rect frame = node("newImg/newAppImages")->worldBoundingBox();
        EXPECT_NEAR(frame.midX(), 100 - 75 + 75.9, 0.5);
        EXPECT_NEAR(frame.midY(), 96 - 75 + 85.76, 0.5);
        EXPECT_NEAR(frame.size.width, 170, 0.5);
        EXPECT_NEAR(frame.size.height, 176, 0.5);
    }
}

TEST_F(MainAdTest, UntilItsPopupIsBuiltTheBackKeyIsNotHeardAndLateAnswersFindNothing) {
    promo::PromoServer& server = serve();
    downloadPromotion();
    server.setFaults({.delayMilliseconds = 300});
    buildPromotion();
    play("key back\n");
    EXPECT_FALSE(promotion->popup().isBuilt());
    EXPECT_EQ(played("adOutGoing") + played("exitIn") + played("policyOutGoing"), 0u);
    // The menu goes before the answers come.
    engine::Stage::instance().replaceScene(engine::Scene::create(), 0);
    steps(2);
    settleNetwork();
    play("key back\n");
    EXPECT_EQ(played("exitIn") + played("adIncoming") + played("policyInComing"), 0u);
}

}  // namespace
