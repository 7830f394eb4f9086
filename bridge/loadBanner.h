// The first link of the class chain every scene and popup of the game derives from: a
// layer that makes room for the advertising banner. The banner sits along the top edge
// of the screen; once the Java side has reported its height ("scaleY", "adData", stored
// by the message bridge), a squeeze shows it and shrinks the layer vertically toward
// the bottom edge so that nothing of the game hides under it.
//
//   loadBannerAd(this);      // the main menu's play button: ask for a banner
//   setSceneScale(this);     // show the banner and squeeze, once its height is known
//
// The layer to squeeze is the caller's and is not owned; the one remembered for a
// banner request is held weakly (the menu that asks is gone before the answer comes).
#pragma once

#include "bridge/MessageValue.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

class loadBanner : public engine::Layer {
public:
    const char* className() const override { return "loadBanner"; }
    // The banner's setScale() below would hide the node's own.
    using engine::Layer::setScale;

    // A banner for `layer`: asked for while its height is unknown ("scaleY" false),
    // else the layer is squeezed at once.
    void loadBannerAd(engine::Node* layer);
    // Sends "loadAdMobBanner" and registers "returnFromBanner" (group "bannerSel") on
    // the remembered layer. The height arrives through the bridge, not the callback.
    void setScale();
    void returnFromBanner(engine::Node* node, const bridge::Value& data);
    // Before the height is known: a banner request when "bannerAllowed", else nothing.
    // After: "showAd", anchor (0, 0), vertical scale 1 - banner / scene height (held at
    // the bridge's floor, 1.0 for a banner of 0). A missing layer is left alone.
    void setSceneScale(engine::Node* layer);

    static constexpr const char* bannerGroup = "bannerSel";

protected:
    // The parameters of every banner and interstitial request: what the Java side is
    // to load ({"bundleid": "loadADMob"}); which network that is, is its business.
    static bridge::Value adUnit();

private:
    engine::WeakHandle<engine::Node> bannerLayer_;  // not owned: remembered for the request
};
