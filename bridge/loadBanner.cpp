#include "bridge/loadBanner.h"

#include <algorithm>

#include "app/SettingsKeys.h"
#include "bridge/NDKHelper.h"
#include "engine/base/Log.h"
#include "engine/store/Settings.h"

bridge::Value loadBanner::adUnit() { return bridge::Value::dictionary({{"bundleid", "loadADMob"}}); }

void loadBanner::loadBannerAd(engine::Node* layer) {
    if (!layer) return;
    if (!engine::Settings::instance().getBool(app::keys::scaleY, false)) {
        bannerLayer_ = engine::WeakHandle<engine::Node>(layer);
        setScale();
    } else {
        setSceneScale(layer);
    }
}

void loadBanner::setScale() {
    bridge::NDKHelper::sendMessage("loadAdMobBanner", adUnit());
    bridge::NDKHelper::removeSelectorsInGroup(bannerGroup);
    // The answer's "bundleid" is read by the bridge itself; a bare "returnFromBanner"
    // reaches the remembered layer, which has nothing to do with it.
    bridge::NDKHelper::addSelector(
        bannerGroup, "returnFromBanner",
        [](engine::Node* target, const bridge::Value& data) {
            if (auto* banner = dynamic_cast<loadBanner*>(target)) banner->returnFromBanner(target, data);
        },
        bannerLayer_.get());
}

void loadBanner::returnFromBanner(engine::Node*, const bridge::Value&) {}

void loadBanner::setSceneScale(engine::Node* layer) {
    if (!layer) return;
    auto& settings = engine::Settings::instance();
    if (!settings.getBool(app::keys::scaleY, false)) {
        if (settings.getBool(app::keys::bannerAllowed, false)) {
            bannerLayer_ = engine::WeakHandle<engine::Node>(layer);
            setScale();
        }
        return;
    }
    bridge::NDKHelper::sendMessage("showAd");
    // Clamped like the bridge's own report: a scene of no height or a banner taller
    // than the scene never scales the layer to nothing or upside down.
    int bannerHeight = std::max(settings.getInt(app::keys::adData, 0), 0);  // the file may hold anything
    bridge::BannerScale squeeze = bridge::bannerScale(bannerHeight, bridge::deviceSceneHeight());
    engine::logLine("ad size form java %f", static_cast<double>(squeeze.bannerHeight));
    engine::logLine("device scene height %d", squeeze.sceneHeight);
    engine::logLine("scale of scene %f", static_cast<double>(squeeze.scale));
    // Shrinks toward the bottom edge: the strip at the top is the banner's.
    layer->setAnchorPoint(engine::Vec2(0, 0));
    layer->setScaleY(squeeze.scale);
}
