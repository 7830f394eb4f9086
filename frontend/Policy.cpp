#include "frontend/Policy.h"

#include "app/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/content/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/store/Settings.h"
#include "frontend/Splash.h"

engine::Scene* Policy::createScene() { return engine::sceneHolding<Policy>(); }

Policy* Policy::create() { return engine::createNode<Policy>(); }

bool Policy::init() {
    if (!loadAd::init()) return false;
    engine::TextureCache::instance().removeAllTextures();
    // The launch values, in the order the game has always written them. The keys that
    // keep the previous launch's value ("isOnLoading", "isOnMain", "isAdShowing") and
    // the promotion keys (the splash's) are not touched here.
    namespace keys = app::keys;
    auto& settings = engine::Settings::instance();
    settings.setBool(keys::scaleY, false);
    settings.setInt(keys::adData, 0);
    settings.setInt(keys::totalCoins, 20);
    settings.setInt(keys::currentLevel, 0);
    settings.setBool(keys::soundState, true);
    settings.setBool(keys::effectState, true);
    settings.setBool(keys::touchState, true);
    settings.setBool(keys::bannerAllowed, false);
    settings.setInt(keys::useCase, 2);
    settings.setInt(keys::load, 5);
    settings.setInt(keys::show, 1);
    return true;
}

void Policy::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    runAction(engine::sequence({
        engine::wait(handOverDelay),
        engine::call([] { runScene(Splash::createScene()); }),
    }));
}
