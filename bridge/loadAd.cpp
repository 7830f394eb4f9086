/*
 * Covers a layer with a loading screen while an interstitial is requested from the Java side, then
 * removes the cover and gives the banner and the menu back. showImage builds the nodes, registers
 * for the Java side's answer and starts timed sequences on the layer and the progress bar, which
 * call back through weak handles. A timer ends the screen in two steps, beginEnding and then
 * removeScreen, while onCloseReturn does the whole ending in one go. Once the layer is on its way
 * out, leaving_ keeps a late request, ending or close message from acting.
 */
#include "bridge/loadAd.h"

#include <algorithm>

#include "app/SettingsKeys.h"
#include "bridge/ExitPopup.h"
#include "bridge/NDKHelper.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/store/Settings.h"

namespace {

// The tag of the screen's timer on the layer (the layer runs other scripts too).
constexpr int screenTimerTag = 0x10ad;

// `at` is in the parent's own space, so a picture on the text panel is placed from the panel's
// corner, not the screen's.
engine::Sprite* addPicture(engine::Node* parent, const char* picture, const char* name, engine::Vec2 at, int z) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setName(name);
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

// --- showing ---------------------------------------------------------------------------

void loadAd::loadInterAd(engine::Node* layer, engine::Menu* menu) {
    adLayer = engine::WeakHandle<engine::Node>(layer);
    adMenu = engine::WeakHandle<engine::Menu>(menu);
    showImage();
}

loadAd::Variant loadAd::readVariant() {
    auto& settings = engine::Settings::instance();
    Variant variant{settings.getInt(app::keys::useCase, 2), settings.getInt(app::keys::load, 5),
                    settings.getInt(app::keys::show, 1)};
    if (variant.useCase < 1 || variant.useCase > 3) {
        engine::logLine("loading screen: useCase %d is not 1, 2 or 3; it runs as 2", variant.useCase);
        variant.useCase = 2;
    }
    // The wait is held at both ends: 45 becomes 30 and -3 becomes 0. Only a changed value is
    // logged.
    auto bounded = [](const char* key, int seconds) {
        int held = std::clamp(seconds, 0, longestWaitSeconds);
        if (held != seconds) engine::logLine("loading screen: %s of %d s held at %d s", key, seconds, held);
        return held;
    };
    variant.load = bounded("load", variant.load);
    variant.show = bounded("show", variant.show);
    return variant;
}

void loadAd::showImage() {
    engine::Node* layer = adLayer.get();
    if (!layer || isLoadingScreenUp()) return;
    // An earlier exit may have left this true, which would silence askForInterstitial and
    // beginEnding for the new screen.
    leaving_ = false;
    buildScreen();
    if (engine::Menu* menu = adMenu.get()) menu->setEnabled(false);

    auto& settings = engine::Settings::instance();
    // mainAd::backPressed reads this flag: while it is true, closing the exit popup hides the
    // banner and undoes the squeeze again.
    settings.setBool(app::keys::isOnLoading, true);
    bridge::NDKHelper::sendMessage("hideAd");
    // The squeeze is undone while the screen is up: it covers the whole screen.
    layer->setScaleY(1.0f);

    // Registered before the request goes out, so that even a quick answer finds its callback.
    listenInAdGroup("returnFromAD", &loadAd::returnFromAD);
    bridge::NDKHelper::sendMessage("requestAdMobInterstitial", adUnit());

    using namespace engine;
    engine::WeakHandle<loadAd> self(this);
    Variant variant = readVariant();
    // Wraps a method as a timer step. The layer may be another node than this object and may
    // outlive it, so the handle is asked when the step fires, not now.
    auto later = [self](void (loadAd::*work)()) {
        return call([self, work] {
            if (loadAd* ad = self.get()) (ad->*work)();
        });
    };
    Action* timer = nullptr;
    if (variant.useCase == 3) {
        timer = layer->runAction(sequence({
            wait(quickWaitSeconds),
            later(&loadAd::askForInterstitial),
            wait(quickWaitSeconds),
            call([self] {
                if (loadAd* ad = self.get()) ad->beginEnding("i am back form another hell");
            }),
            later(&loadAd::removeScreen),
        }));
    } else {
        // With "load" 5 the bar starts at 1.0 s and is full at 6.0 s, where beginEnding runs;
        // removeScreen follows at 6.2 s.
        loadingBar.get()->runAction(sequence({
            wait(barDelaySeconds),
            progressTo(float(variant.load), 100),
            call([self] {
                if (loadAd* ad = self.get()) ad->beginEnding("i am back form hell");
            }),
            wait(endingSeconds),
            later(&loadAd::removeScreen),
        }));
        // Runs independently of the bar: with "show" 1 the request goes out at 2 s. With "load" 0
        // and "show" 30 the screen is gone at 1.2 s and the request still follows at 31 s.
        timer = layer->runAction(sequence({wait(float(variant.show + 1)), later(&loadAd::askForInterstitial)}));
    }
    timer->setTag(screenTimerTag);
}

// Needs a live layer, which showImage has checked.
void loadAd::buildScreen() {
    engine::Node* layer = adLayer.get();
    engine::Size visible = engine::WindowMetrics::visibleSize();
    const float w = visible.width, h = visible.height;

    engine::Sprite* root = engine::Sprite::create("Adloading/bg.png");
    root->setName("loadingScreen");
    // With its corner on the layer's origin, the root gives its children the same coordinates as
    // the layer.
    root->setAnchorPoint(engine::Vec2(0, 0));
    root->setPosition(0, 0);
    layer->addChild(root, loadingScreenZ);
    loadingScreen = root;

    engine::Sprite* background = addPicture(root, "Adloading/bg.png", "loadingBackground", {w / 2, h / 2}, 1);
    if (w < h) background->setRotation(90);  // a portrait screen

    // For a height of 640 the panel's centre is at 320 + 83.2 = 403.2, and the strip's below at
    // 320 - 217.6 = 102.4.
    textPanelAt = {w / 2, h / 2 + 0.13f * h};
    engine::Sprite* panel = addPicture(root, "Adloading/textBg.png", "textPanel", textPanelAt, 2);
    textPanel = panel;
    engine::Size card = panel->contentSize();
    // Measured in the panel's space: on a card 200 high the logo is centred at 100 + 51.4 = 151.4
    // and the title at 100 - 7.4 = 92.6.
    logoAt = {card.width / 2, card.height / 2 + card.height * 25.7f / 100};
    titleAt = {card.width / 2, card.height / 2 - card.height * 3.7f / 100};
    publisherLogo = addPicture(panel, "Adloading/pub.png", "publisherLogo", logoAt, 2);
    engine::Sprite* title = addPicture(panel, "Adloading/title.png", "loadingTitle", titleAt, 2);
    loadingTitle = title;

    stripAt = {w / 2, h / 2 - 0.34f * h};
    loadingStrip = addPicture(root, "Adloading/strip.png", "loadingStrip", stripAt, 3);

    engine::ProgressBar* bar = engine::ProgressBar::create("Adloading/bar.png");
    bar->setName("loadingBar");
    bar->setMidpoint(engine::Vec2(0, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setPercentage(0);
    bar->setPosition(stripAt);
    // One level below the strip, which shares its position and is drawn over it.
    root->addChild(bar, 2);
    loadingBar = bar;

    engine::ParticleSystem* sparkles = engine::ParticleSystem::create("Adloading/title.plist");
    sparkles->setName("titleParticles");
    sparkles->setPosition(textPanelAt);
    root->addChild(sparkles, 2);
    sparkles->start();
    titleParticles = sparkles;

    // The title floats while the screen is up: up and down in 2 s, side to side in 4.2 s.
    using namespace engine;
    // Both loops use relative moves, so they add up instead of overriding each other, and each
    // returns to its start, so the title never drifts.
    title->runAction(repeatForever(sequence({moveBy(1.0f, Vec2(0, 10)), moveBy(1.0f, Vec2(0, -10))})));
    title->runAction(repeatForever(sequence({moveBy(2.1f, Vec2(5, 0)), moveBy(2.1f, Vec2(-5, 0))})));

    coverTouches();
}

void loadAd::coverTouches() {
    // Claimed and swallowed, every finger that comes down on the screen stays with it
    // (also after the screen went: a finger put down under it never reaches the level).
    engine::TouchListener* cover = engine::TouchListener::create();
    cover->swallowTouches = true;
    cover->onTouchBegan = [](engine::Touch*) { return true; };
    // Tied to the root, which is how removeScreen finds the listener; loadingScreen must therefore
    // be set before this runs.
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(cover, loadingScreen.get());
}

void loadAd::askForInterstitial() {
    // The request can fall due after the screen has gone, so the test is for the layer and
    // leaving_, not for the screen.
    if (!adLayer.alive() || leaving_) return;
    listenInAdGroup("onCloseReturn", &loadAd::onCloseReturn);
    bridge::NDKHelper::sendMessage("loadAdMobInterstitial", adUnit());
}

void loadAd::listenInAdGroup(const char* name, void (loadAd::*callback)(engine::Node*, const bridge::Value&)) {
    // The group holds one callback at a time; its target is the layer the screen
    // covers (a layer that is gone runs nothing), the call is this object's.
    engine::WeakHandle<loadAd> self(this);
    // Registering "onCloseReturn" thus drops "returnFromAD", which is heard only until the
    // interstitial is asked for.
    bridge::NDKHelper::removeSelectorsInGroup(adGroup);
    bridge::NDKHelper::addSelector(
        adGroup, name,
        [self, callback](engine::Node* target, const bridge::Value& data) {
            if (loadAd* ad = self.get()) (ad->*callback)(target, data);
        },
        adLayer.get());
}

// --- ending --------------------------------------------------------------------------------

bool loadAd::isLoadingScreenUp() const {
    const engine::Sprite* root = loadingScreen.get();
    // A root that something still references but that is off the layer counts as gone.
    return root && root->parent();
}

// The cover stays and the menu remains off until removeScreen runs.
void loadAd::beginEnding(const char* logText) {
    if (!isLoadingScreenUp() || leaving_) return;
    engine::Settings::instance().setBool(app::keys::isOnLoading, false);
    bannerBack(true);
    engine::logLine("%s", logText);
}

void loadAd::bannerBack(bool showFirst) {
    // An exit popup opened over the screen keeps the banner away and the layer whole;
    // closing it brings the banner back and squeezes the layer.
    if (ExitPopup::anyOpen()) return;
    // setSceneScale sends "showAd" itself once the banner's height is known; sending it here
    // covers the case where it is not.
    if (showFirst) bridge::NDKHelper::sendMessage("showAd");
    setSceneScale(adLayer.get());
}

void loadAd::removeScreen() {
    engine::Sprite* root = loadingScreen.get();
    // A second call stops here, so a late close message cannot enable a menu that something else
    // has since disabled.
    if (!root || !root->parent()) return;
    engine::EventDispatcher::instance().removeEventListenersForTarget(root);
    root->removeFromParent(true);
    engine::logLine("loading screen: gone");
    if (engine::Menu* menu = adMenu.get()) menu->setEnabled(true);
}

void loadAd::returnFromAD(engine::Node*, const bridge::Value&) { engine::logLine("i am called returnFromAD"); }

void loadAd::onCloseReturn(engine::Node*, const bridge::Value&) {
    // Past this point the banner would come back and the layer be squeezed during the change of
    // scene.
    if (leaving_) return;
    engine::logLine("i am called onCloseReturn");
    // Cancels an ending still to come (the bar's, or variant 3's on the layer).
    if (engine::ProgressBar* bar = loadingBar.get()) bar->stopAllActions();
    if (isLoadingScreenUp()) {
        if (engine::Node* layer = adLayer.get()) layer->stopActionByTag(screenTimerTag);
    }
    bannerBack(false);
    engine::Settings::instance().setBool(app::keys::isOnLoading, false);
    removeScreen();
}

// --- leaving -------------------------------------------------------------------------------

void loadAd::cancelPendingWork() {
    // The bar runs nothing but the ending's sequence, so all its actions can go; on the layer only
    // the tagged timer may be stopped.
    if (engine::ProgressBar* bar = loadingBar.get()) bar->stopAllActions();
    if (engine::Node* layer = adLayer.get()) layer->stopActionByTag(screenTimerTag);
}

void loadAd::onExitTransitionDidStart() {
    if (isLoadingScreenUp()) {
        cancelPendingWork();
        engine::Settings::instance().setBool(app::keys::isOnLoading, false);
    }
    // Set even when the screen is already gone, because the layer's request timer may still be
    // running then.
    leaving_ = true;
    Animations::onExitTransitionDidStart();
}
