// The interstitial loading screen (loadAd) and the banner squeeze (loadBanner) on a
// layer of their own: each variant's times in steps, "onCloseReturn" early, twice,
// late and after the layer left, the touches the screen takes, and the squeeze at
// several window heights.
#include <jansson.h>

#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "bridge/BridgeFixture.h"
#include "bridge/loadAd.h"
#include "engine/content/FileLookup.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressBar.h"

using bridge::NDKHelper;

namespace {

// The Java side, keeping the name of every message it is handed and the step it came in.
class TimedChannel : public engine::JavaChannel {
public:
    // The step is the stage's own count, not one measured from a screen's start. Ads::sentAt
    // subtracts start before a test compares it.
    struct Sent {
        long long step;
        std::string name;
        std::string json;
    };
    // The channel writes into a list it does not own, so the list has to outlive it. Ads keeps
    // toJava as a member, and BridgeFixture::TearDown uninstalls the channel before the members
    // go.
    explicit TimedChannel(std::vector<Sent>& sink) : sink_(sink) {}
    // A text that is not JSON, or that has no calling_method_name, is still recorded, with an
    // empty name and its full text. A stray message therefore still shows up in checks such as
    // toJava.empty().
    void send(const std::string& json) override {
        json_error_t error;
        json_t* message = json_loads(json.c_str(), 0, &error);
        const char* name = json_string_value(json_object_get(message, "calling_method_name"));
        // The name's characters belong to the parsed message, so they are copied into the record
        // before json_decref releases it.
        sink_.push_back({engine::Stage::instance().stepCount(), name ? name : "", json});
        json_decref(message);
    }

private:
    std::vector<Sent>& sink_;
};

// A layer the screen covers, counting the touches that reach it.
class CoveredLayer : public loadAd {
public:
    // The listener is tied to this node in the scene graph, so what it counts depends on whether
    // something drawn above it takes the touch first. Returning true from onTouchBegan claims the
    // finger, which is why its end is counted here too.
    bool init() override {
        if (!loadAd::init()) return false;
        engine::TouchListener* touches = engine::TouchListener::create();
        touches->swallowTouches = true;
        touches->onTouchBegan = [this](engine::Touch*) {
            ++began;
            return true;
        };
        touches->onTouchEnded = [this](engine::Touch*) { ++ended; };
        engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, this);
        return true;
    }
    int began = 0, ended = 0;
};

constexpr const char* closed = R"({"calling_method_name":"onCloseReturn"})";
// The same answer naming its ad unit: the unit is no banner height.
constexpr const char* closedWithItsUnit =
    R"({"calling_method_name":"onCloseReturn","calling_method_params":{"bundleid":"abc"}})";

// Puts the bridge fixture on the test data folder and swaps in a channel that also notes the step.
// Tests call setVariant, add a layer, start the screen, move on with stepTo and then read toJava,
// the settings and the trace. Tests that run several cases in one fixture set start and clear
// toJava again where they need times from zero.
class Ads : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        auto& lookup = engine::FileLookup::instance();
        savedRoot_ = lookup.resourceRoot();
        lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
        // This comes after the base SetUp because that installs its own RecordingChannel. From
        // here on messages land in toJava and no longer in the base's sent list.
        engine::JavaChannel::install(std::make_unique<TimedChannel>(toJava));
        start = stepNow();
    }
    void TearDown() override {
        // The lookup is shared by the whole program, so the root goes back to what it was for the
        // tests that follow.
        engine::FileLookup::instance().setResourceRoot(savedRoot_);
        BridgeFixture::TearDown();
    }

    // A covered layer in the running scene, with a menu of its own.
    CoveredLayer* addLayer() {
        // Each call points menu at the new layer's menu. That pointer is good only as long as the
        // layer is, so a test reads it before removing the layer.
        CoveredLayer* layer = engine::createNode<CoveredLayer>();
        layer->init();
        menu = engine::Menu::create();
        layer->addChild(menu, 2);
        scene->addChild(layer);
        return layer;
    }
    // The settings are written before loadInterAd is called, since they choose the screen's
    // variant and its times. The value ranges are left open on purpose: the tests also pass
    // numbers the screen must correct.
    void setVariant(int useCase, int load, int show) {
        auto& settings = engine::Settings::instance();
        settings.setInt(app::keys::useCase, useCase);
        settings.setInt(app::keys::load, load);
        settings.setInt(app::keys::show, show);
    }
    // Steps until `step` steps after the screen went up.
    void stepTo(long long step) { steps(int(start + step - stepNow())); }
    long long now() const { return stepNow() - start; }

    // Steps (from the screen's start) at which `name` was sent.
    std::vector<long long> sentAt(const std::string& name) const {
        // Comparing the whole list with a one-element vector checks two things at once: the step,
        // and that the message went out just once.
        std::vector<long long> at;
        for (const auto& message : toJava) {
            if (message.name == name) at.push_back(message.step - start);
        }
        return at;
    }
    // Counts whole-line matches since the trace was opened in SetUp, not since start. Tests that
    // log the same line in several cases take the count beforehand and compare the difference.
    int logged(const std::string& text) const {
        int n = 0;
        for (const std::string& line : logLines()) n += line == text;
        return n;
    }
    static bool isOnLoading() { return engine::Settings::instance().getBool(app::keys::isOnLoading); }
    // Gives nullptr when no loading bar is under the layer, as the cast keeps a null pointer null.
    static engine::ProgressBar* bar(engine::Node* layer) {
        return static_cast<engine::ProgressBar*>(layer->findDescendant("loadingBar"));
    }

    std::vector<TimedChannel::Sent> toJava;
    engine::Menu* menu = nullptr;  // owned by the layer
    long long start = 0;

private:
    std::string savedRoot_;
};

}  // namespace

// --- the variants --------------------------------------------------------------------

TEST_F(Ads, EachVariantKeepsItsTimesWhenJavaNeverAnswers) {
    // Steps of 1/30 s from the screen's start: the interstitial asked for, the ending
    // ("isOnLoading" false, "showAd"), the screen gone.
    struct Case {
        const char* name;
        int useCase, load, show;
        long long request, ending, gone;
        const char* farewell;
        const char* note;  // a log line the values must bring, or nullptr
    };
    // Outside variant 3 the times follow from the settings. The request comes after show + 1
    // seconds, the ending after one second plus load seconds, and the screen goes 6 steps later.
    // With load 5 and show 1 that is 60, 30 + 5 * 30 = 180 and 186. A load of 86400 is held at 30,
    // so the ending is at 30 + 900 = 930. Variant 3 ignores both: 6, 12 and 12.
    const Case cases[] = {
        {"start values", 2, 5, 1, 60, 180, 186, "i am back form hell", nullptr},
        {"variant 1", 1, 3, 0, 30, 120, 126, "i am back form hell", nullptr},
        {"variant 3", 3, 5, 1, 6, 12, 12, "i am back form another hell", nullptr},
        {"useCase 7 runs as 2", 7, 5, 1, 60, 180, 186, "i am back form hell",
         "loading screen: useCase 7 is not 1, 2 or 3; it runs as 2"},
        {"useCase 0 runs as 2", 0, 4, 2, 90, 150, 156, "i am back form hell",
         "loading screen: useCase 0 is not 1, 2 or 3; it runs as 2"},
        {"a day of load is held", 2, 86400, 1, 60, 930, 936, "i am back form hell",
         "loading screen: load of 86400 s held at 30 s"},
        {"no load at all", 2, -4, 0, 30, 30, 36, "i am back form hell", "loading screen: load of -4 s held at 0 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toJava.clear();
        setVariant(c.useCase, c.load, c.show);
        start = stepNow();
        CoveredLayer* layer = addLayer();
        layer->loadInterAd(layer, menu);

        EXPECT_TRUE(layer->isLoadingScreenUp());
        EXPECT_TRUE(isOnLoading());
        EXPECT_FALSE(menu->isEnabled());
        EXPECT_EQ(sentAt("hideAd"), std::vector<long long>{0});
        EXPECT_EQ(sentAt("requestAdMobInterstitial"), std::vector<long long>{0});
        engine::RefPtr<engine::ProgressBar> filling(bar(layer));  // kept to read after the screen went
        ASSERT_TRUE(filling);
        int farewells = logged(c.farewell);
        // Only a true 3 leaves the bar empty. The out-of-range values 7 and 0 run as variant 2 and
        // so fill it.
        bool fills = c.useCase != 3;
        // Checking one step before the ending and then on it pins the ending to an exact step; a
        // screen that ended early would fail here.
        stepTo(c.ending - 1);
        EXPECT_TRUE(isOnLoading());
        if (fills && c.load > 0) {
            EXPECT_LT(filling->percentage(), 100);
        }
        stepTo(c.ending);
        EXPECT_EQ(filling->percentage(), fills ? 100 : 0);
        EXPECT_FALSE(isOnLoading());
        EXPECT_EQ(sentAt("showAd"), std::vector<long long>{c.ending});
        EXPECT_EQ(logged(c.farewell), farewells + 1);
        // In variant 3 the ending and the removal share step 12, so the screen must already be
        // down. In the others it stays up for 6 more steps.
        EXPECT_EQ(layer->isLoadingScreenUp(), c.gone > c.ending);
        if (c.gone > c.ending) {
            stepTo(c.gone - 1);
            EXPECT_TRUE(layer->isLoadingScreenUp());
            stepTo(c.gone);
        }
        EXPECT_FALSE(layer->isLoadingScreenUp());
        EXPECT_EQ(layer->findDescendant("loadingScreen"), nullptr);
        EXPECT_TRUE(menu->isEnabled());
        // Another second of steps gives a repeated request time to appear before the list is
        // compared.
        stepTo(std::max(c.request, c.gone) + 30);
        EXPECT_EQ(sentAt("loadAdMobInterstitial"), std::vector<long long>{c.request});
        if (c.note) {
            // An absolute count is enough here, because each note's text belongs to a single case
            // of the table.
            EXPECT_EQ(logged(c.note), 1);
        }
        // The next case adds a layer to the same scene, so this one must be out of it first.
        layer->removeFromParent();
    }
}

TEST_F(Ads, TheBarFillsFromTheLeftAndTheTitleFloats) {
    setVariant(2, 5, 1);
    CoveredLayer* layer = addLayer();
    // The screen is started without a menu here, which loadInterAd has to accept.
    layer->loadInterAd(layer, nullptr);
    engine::Node* title = layer->findDescendant("loadingTitle");
    ASSERT_NE(title, nullptr);
    engine::Vec2 rest = title->position();
    // Up by 10 in a second and back in the next, while it drifts 5 to the side in 2.1 s.
    stepTo(30);
    EXPECT_NEAR(title->position().y - rest.y, 10, 1e-3);
    // The drift takes 2.1 * 30 = 63 steps, so after 30 of them the title has moved 5 * 30 / 63,
    // about 2.38.
    EXPECT_NEAR(title->position().x - rest.x, 5 * 30 / 63.0f, 1e-3);
    EXPECT_EQ(bar(layer)->percentage(), 0) << "a second's wait before it fills";
    stepTo(60);
    EXPECT_NEAR(title->position().y - rest.y, 0, 1e-3);
    // The bar waits 30 steps and then fills over 5 s, which is 150 steps. 75 steps into the
    // filling it stands at half.
    stepTo(30 + 75);
    EXPECT_NEAR(bar(layer)->percentage(), 50, 0.01);
    engine::Rect filled = bar(layer)->filledRect();
    EXPECT_EQ(filled.origin.x, 0) << "fills from the left edge";
    EXPECT_NEAR(filled.size.width, bar(layer)->contentSize().width / 2, 0.5);
}

// --- "onCloseReturn" --------------------------------------------------------------------

TEST_F(Ads, TheInterstitialClosedEndsTheScreenAtOnceInEveryVariant) {
    struct Case {
        const char* name;
        int useCase;
        long long closeAt;  // the message arrives at the start of the next step
        const char* message = closed;
    };
    // The steps fall in different stretches of the screen's life. 70 is after the request at 60
    // and before the ending at 180, 182 is between the ending and the removal at 186, and 8 is
    // between variant 3's request at 6 and its ending at 12.
    for (Case c : {Case{"variant 2", 2, 70}, Case{"variant 2 in the ending's wait", 2, 182}, Case{"variant 3", 3, 8},
                   Case{"variant 2, the answer naming its unit", 2, 70, closedWithItsUnit}}) {
        SCOPED_TRACE(c.name);
        toJava.clear();
        setVariant(c.useCase, 5, 1);
        start = stepNow();
        CoveredLayer* layer = addLayer();
        layer->loadInterAd(layer, menu);
        stepTo(c.closeAt);
        // Counted just before the message, because at step 182 the ending has already logged its
        // farewell. What is checked is that no further one follows.
        int farewells = logged("i am back form hell") + logged("i am back form another hell");
        NDKHelper::receiveFromJava(c.message);
        stepTo(c.closeAt + 1);
        EXPECT_FALSE(layer->isLoadingScreenUp());
        // The case that carries "abc" would fail here if the answer's parameter were stored as a
        // banner height.
        EXPECT_FALSE(engine::Settings::instance().has(app::keys::adData)) << "no banner height";
        EXPECT_FALSE(isOnLoading());
        EXPECT_TRUE(menu->isEnabled());
        stepTo(300);
        // The ending that was still to come never runs.
        EXPECT_EQ(logged("i am back form hell") + logged("i am back form another hell"), farewells);
        layer->removeFromParent();
    }
    // One line per case: four cases, one message each.
    EXPECT_EQ(logged("i am called onCloseReturn"), 4);
}

TEST_F(Ads, OnCloseReturnTwiceOrLateOnlySqueezesAgain) {
    auto& settings = engine::Settings::instance();
    // With this flag and a height in adData the banner counts as known, so each close can squeeze
    // the layer without asking Java first.
    settings.setBool(app::keys::scaleY, true);
    settings.setInt(app::keys::adData, 64);  // 0.9 of the 640-pixel scene
    struct Case {
        int useCase;
        long long closeAt;  // after the interstitial was asked for
    };
    // Both messages come one step after the request, at 60 and at 6, and well before the endings
    // at 180 and 12.
    for (Case c : {Case{2, 61}, Case{3, 7}}) {
        SCOPED_TRACE(c.useCase);
        setVariant(c.useCase, 5, 1);
        start = stepNow();
        CoveredLayer* layer = addLayer();
        layer->loadInterAd(layer, menu);
        stepTo(c.closeAt);
        // Twice in one step, then again once the screen has gone.
        NDKHelper::receiveFromJava(closed);
        NDKHelper::receiveFromJava(closed);
        stepTo(c.closeAt + 1);
        EXPECT_FALSE(layer->isLoadingScreenUp());
        EXPECT_NEAR(layer->scaleY(), 0.9f, 1e-6);
        // The scale and the flag are put back by hand to what the late message must change.
        // Otherwise the checks below would pass on the results of the first two.
        layer->setScaleY(1.0f);
        settings.setBool(app::keys::isOnLoading, true);
        stepTo(300);  // past every ending the screen had
        NDKHelper::receiveFromJava(closed);
        stepTo(301);
        EXPECT_FALSE(layer->isLoadingScreenUp());
        EXPECT_NEAR(layer->scaleY(), 0.9f, 1e-6) << "squeezed again";
        EXPECT_FALSE(isOnLoading()) << "written false again";
        EXPECT_TRUE(menu->isEnabled());
        layer->removeFromParent();
    }
    // Two cases with three messages each: even the second message of a pair, and the one after the
    // screen has gone, reach the handler.
    EXPECT_EQ(logged("i am called onCloseReturn"), 6);
    EXPECT_EQ(logged("i am back form another hell"), 0) << "variant 3's ending had nothing left to end";
}

// The layer leaves through a scene change while its screen is up. Its pending request and ending
// must be dropped, and it must stop answering onCloseReturn as soon as the change begins, not when
// the layer is destroyed.
TEST_F(Ads, ALayerThatLeavesWithTheScreenUpLeavesNoWorkBehind) {
    struct Case {
        const char* name;
        long long leaveAt;
        bool closeDuringTheFade;
    };
    for (Case c : {Case{"before the interstitial", 30, false}, Case{"after it, closed in the fade", 62, true},
                   Case{"in the bar's last second", 170, false}}) {
        SCOPED_TRACE(c.name);
        toJava.clear();
        setVariant(2, 5, 1);
        start = stepNow();
        CoveredLayer* layer = addLayer();
        layer->loadInterAd(layer, menu);
        stepTo(c.leaveAt);
        engine::Scene* next = engine::Scene::create();
        // The fade lasts 0.4 * 30 = 12 steps, so the old layer is still alive 3 steps in and gone
        // by step 13.
        engine::Stage::instance().replaceScene(next, 0.4f);
        // No step has run since replaceScene, so the flag must be cleared by the call itself. Were
        // it left set, nothing of this screen would remain to clear it.
        EXPECT_FALSE(isOnLoading());
        // A weak handle watches the layer without keeping it alive, so it can show when the layer
        // is really destroyed.
        engine::WeakHandle<CoveredLayer> left(layer);
        if (c.closeDuringTheFade) NDKHelper::receiveFromJava(closed);
        stepTo(c.leaveAt + 3);
        ASSERT_TRUE(left.alive()) << "still fading out";
        EXPECT_EQ(layer->scaleY(), 1.0f);
        stepTo(c.leaveAt + 13);
        EXPECT_FALSE(left.alive());
        NDKHelper::receiveFromJava(closed);
        stepTo(300);
        // The request goes out at step 60. The layer that left at 30 never sent it, while those
        // that left at 62 and 170 had done so already.
        EXPECT_EQ(sentAt("loadAdMobInterstitial").size(), c.leaveAt >= 60 ? 1u : 0u);
        EXPECT_TRUE(sentAt("showAd").empty());
        // The old scene went with the fade, and addLayer hangs the next case's layer on whatever
        // scene points to.
        scene = next;
    }
    EXPECT_EQ(logged("i am called onCloseReturn"), 0);
    EXPECT_EQ(logged("i am back form hell"), 0);
}

// --- touches ------------------------------------------------------------------------------

TEST_F(Ads, TheScreenTakesEveryTouchWhileItIsUp) {
    // Variant 3 is the shortest, gone at step 12, so one finger can easily go down under the
    // screen and lift after it.
    setVariant(3, 5, 1);
    CoveredLayer* layer = addLayer();
    layer->loadInterAd(layer, menu);
    auto& input = engine::EventDispatcher::instance();
    stepTo(2);
    input.dispatchTouch(engine::TouchPhase::Began, 0, {480, 320}, {480, 320});
    input.dispatchTouch(engine::TouchPhase::Ended, 0, {480, 320}, {480, 320});
    // A palm put down under the screen and lifted after it went.
    input.dispatchTouch(engine::TouchPhase::Began, 1, {40, 40}, {40, 600});
    EXPECT_EQ(layer->began, 0);
    stepTo(12);
    ASSERT_FALSE(layer->isLoadingScreenUp());
    input.dispatchTouch(engine::TouchPhase::Moved, 1, {60, 40}, {60, 600});
    input.dispatchTouch(engine::TouchPhase::Ended, 1, {60, 40}, {60, 600});
    EXPECT_EQ(layer->began + layer->ended, 0) << "a finger the screen took stays its own";
    // A fresh tap after the screen has gone must reach the layer. This also shows that the zero
    // counts above came from the screen and not from a listener that never worked.
    input.dispatchTouch(engine::TouchPhase::Began, 0, {480, 320}, {480, 320});
    input.dispatchTouch(engine::TouchPhase::Ended, 0, {480, 320}, {480, 320});
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);
}

// --- the banner ----------------------------------------------------------------------------

TEST_F(Ads, TheSqueezeFollowsTheBannerAtEveryWindowHeight) {
    struct Case {
        int windowHeight, banner;
        float scale;
    };
    // The scale is 1 - banner / window height, never below 0.75. 50 on 640 gives 1 - 0.078125 =
    // 0.921875, and 32 on 400 gives 0.92. A banner of 640 on 640 would leave nothing and 50 on a
    // height of 1 would go negative, so both stop at 0.75.
    for (Case c : {Case{640, 50, 0.921875f}, Case{400, 32, 0.92f}, Case{1000, 90, 0.91f}, Case{640, 0, 1.0f},
                   Case{640, 640, 0.75f}, Case{1, 50, 0.75f}}) {
        SCOPED_TRACE(std::to_string(c.banner) + " on " + std::to_string(c.windowHeight));
        toJava.clear();
        engine::WindowMetrics::setPixelSize(960, c.windowHeight);
        auto& settings = engine::Settings::instance();
        settings.setBool(app::keys::scaleY, true);
        settings.setInt(app::keys::adData, c.banner);
        // The height is logged as a double, so 50 reads as "50.000000" in the expected line.
        const std::string report = "ad size form java " + std::to_string(double(c.banner));
        // Two cases use a banner of 50 and log the same text, so only the increase is compared.
        int reports = logged(report);
        CoveredLayer* layer = addLayer();
        layer->setSceneScale(layer);
        EXPECT_EQ(sentAt("showAd").size(), 1u);
        EXPECT_EQ(layer->anchorPoint(), engine::Vec2(0, 0));
        EXPECT_NEAR(layer->scaleY(), c.scale, 1e-6);
        // The scene keeps its bottom edge; its top comes down by the banner.
        engine::Rect box = layer->worldBoundingBox();
        EXPECT_NEAR(box.origin.y, 0, 1e-3);
        // The scene stays 640 units high whatever the window's pixel height, so only the ratio of
        // banner to window changes the box.
        EXPECT_NEAR(box.size.height, 640 * c.scale, 1e-3);
        EXPECT_EQ(logged(report), reports + 1);
        layer->removeFromParent();
    }
}

// Walks setSceneScale through its three states: no height and no permission does nothing,
// permission without a height sends one request and leaves the scale alone, and a known height
// squeezes and shows the banner.
TEST_F(Ads, BeforeTheHeightIsKnownASqueezeAsksForABannerOnlyWhenAllowed) {
    CoveredLayer* layer = addLayer();
    layer->setSceneScale(layer);
    EXPECT_TRUE(toJava.empty()) << "not allowed: nothing at all";
    EXPECT_EQ(layer->scaleY(), 1.0f);

    engine::Settings::instance().setBool(app::keys::bannerAllowed, true);
    layer->setSceneScale(layer);
    ASSERT_EQ(sentAt("loadAdMobBanner").size(), 1u);
    EXPECT_EQ(toJava.back().json, R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})");
    EXPECT_EQ(layer->scaleY(), 1.0f);
    // The answer is read by the bridge; from then on the squeeze shows the banner.
    NDKHelper::receiveFromJava(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"64"}})");
    EXPECT_EQ(engine::Settings::instance().getInt(app::keys::adData), 64);
    layer->setSceneScale(layer);
    // 1 - 64 / 640 = 0.9, with the window at the fixture's height of 640.
    EXPECT_NEAR(layer->scaleY(), 0.9f, 1e-6);
    EXPECT_EQ(sentAt("showAd").size(), 1u);
}

// The banner's answer has to be handled apart from the layer that asked. Its height goes into the
// settings, where a later layer finds it.
TEST_F(Ads, ABannerAskedForByALayerThatLeftStillGetsItsHeight) {
    CoveredLayer* layer = addLayer();
    layer->loadBannerAd(layer);
    ASSERT_EQ(sentAt("loadAdMobBanner").size(), 1u);
    layer->removeFromParent();
    steps(1);  // the layer is gone
    NDKHelper::receiveFromJava(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"50"}})");
    steps(1);
    // No layer that asked is left, so the flag and the height can only have been written by the
    // bridge's own handling of returnFromBanner.
    EXPECT_TRUE(engine::Settings::instance().getBool(app::keys::scaleY));
    EXPECT_EQ(engine::Settings::instance().getInt(app::keys::adData), 50);

    // Once the height is known, asking again squeezes at once.
    CoveredLayer* next = addLayer();
    next->loadBannerAd(next);
    // Still the single request of the first layer: the second one used the stored height and sent
    // none.
    EXPECT_EQ(sentAt("loadAdMobBanner").size(), 1u);
    EXPECT_NEAR(next->scaleY(), 1 - 50 / 640.0f, 1e-6);
}
