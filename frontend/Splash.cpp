#include "frontend/Splash.h"

#include "app/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Texture.h"
#include "engine/content/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Scene.h"
#include "engine/store/Settings.h"
#include "frontend/MainMenu.h"

#include "bridge/Promotion.h"

namespace {

// The promotion downloads of the main menu's panels and the exit panel; the splash
// only starts them and never waits for them.
void startPromotionDownload() {
    Promotion::instance()->callForLinks();
}

}  // namespace

engine::Scene* Splash::createScene() { return engine::sceneHolding<Splash>(); }

Splash* Splash::create() { return engine::createNode<Splash>(); }

bool Splash::init() {
    if (!loadAd::init()) return false;
    engine::TextureCache::instance().removeAllTextures();

    // Nothing of the promotion is known yet at this launch.
    namespace keys = app::keys;
    auto& settings = engine::Settings::instance();
    for (auto key : {keys::rulesMetaResponce, keys::rulesExitMetaResponce, keys::exitImagePath, keys::adImagePath,
                     keys::newImagePath})
        settings.setString(key, keys::noValue);
    settings.setBool(keys::laodingImages, true);
    settings.setBool(keys::downloadAdImageComplete, false);
    settings.setBool(keys::downloadExitImageComplete, false);
    settings.setBool(keys::downloadThumbImageComplete, false);

    podiumEffect = engine::ParticleSystem::create(podiumParticles);
    podiumEffect->setName("podiumEffect");
    podiumEffect->setPosition(480, 270);
    addChild(podiumEffect, 6);
    podiumEffect->stop();

    logoRoot = engine::SceneFile::createNode(sceneFile);
    logoTimeline = engine::SceneFile::createTimeline(sceneFile);
    logoTimeline->gotoFrameAndPause(0);
    engine::logLine("enter1");
    logoRoot->setPosition(engine::kDesignCentre);
    logoRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(logoRoot, 0);
    logoRoot->runAction(logoTimeline);

    startPromotionDownload();

    // The stay is counted from entry (the fade from the start-up scene included), not
    // from the end of the logo animation, so the main menu comes 6.4 s after launch
    // with or without network.
    engine::WeakHandle<Splash> self(this);
    logoRoot->runAction(engine::sequence({
        engine::wait(stayBeforeLeaving),
        engine::call([self] {
            Splash* splash = self.get();
            if (!splash || splash->leaving) return;
            engine::net::HttpClient::shared().shutdown();
            splash->loadNextScene();
        }),
    }));
    return true;
}

void Splash::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    engine::WeakHandle<Splash> self(this);
    runAction(engine::sequence({
        engine::playTimeline(logoTimeline, logoAnimation, false),
        engine::wait(1.0f),
        engine::call([self] {
            Splash* splash = self.get();
            if (!splash) return;
            splash->podiumEffect->restart();
            splash->playEffect(jingle);
        }),
        engine::wait(1.66f),
    }));
}

void Splash::loadNextScene() {
    if (leaving) return;
    engine::logLine("load next scene crash");
    leaving = true;
    runAction(engine::sequence({
        engine::wait(leaveDelay),
        engine::call([] { engine::EventDispatcher::instance().removeAllEventListeners(); }),
        engine::call([] { runScene(MainMenu::createScene()); }),
    }));
}
