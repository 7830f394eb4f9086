// The last link of the class chain: every scene, the exit menu and the main menu's
// promotion layer derive from loadAd, which brings the animation recipes and touch
// gate (Animations, and through it the banner squeeze of loadBanner) and, as second
// base, the sound service (Music). Its own share is the interstitial loading screen:
// a branded cover an activity shows over itself when it enters, while the Java side
// prepares and shows a full-screen interstitial.
//
//   loadInterAd(this, nullptr);   // an activity's entry
//
// The screen runs one of three variants ("useCase" in the settings, from the
// promotion server; "load" and "show" time them, in seconds):
//   1, 2  the bar waits 1.0 s and fills over "load" s; then the ending, and 0.2 s later
//         the screen goes. The layer asks for the interstitial after "show" + 1 s.
//   3     the bar stays empty; 0.2 s in, the interstitial; 0.2 s later the screen goes.
// Any other value runs as 2 (a screen that waits for an interstitial nobody asked for
// would cover the activity for good). "onCloseReturn" (the interstitial was closed)
// ends the screen at once, whichever variant runs. While it is up the screen takes
// every touch, so nothing of the activity can start unseen beneath it.
//
// The screen's nodes belong to the scene graph of the layer it covers; the members
// only hold weak handles to them, so an ending that comes after the screen went (or
// after the layer went) finds nothing and touches nothing. The layer and the menu are
// the caller's and are not owned either.
#pragma once

#include "bridge/MessageValue.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "services/Animations.h"
#include "services/Music.h"

namespace engine {
class Menu;
class ParticleSystem;
class ProgressBar;
class Sprite;
}  // namespace engine

class loadAd : public Animations, public Music {
public:
    const char* className() const override { return "loadAd"; }

    // Remembers `layer` and `menu` (either may be nullptr; a null layer shows nothing)
    // and shows the loading screen over the layer.
    void loadInterAd(engine::Node* layer, engine::Menu* menu);
    // Builds the screen at z 16 of the remembered layer, asks for an interstitial and
    // starts the variant's timers.
    void showImage();
    // Callbacks of the Java side's "returnFromAD" and "onCloseReturn" (group
    // "AdSelectors"). The second ends the screen; once the screen has gone it only
    // squeezes the layer again and writes "isOnLoading" false; once this layer has
    // begun to leave it does nothing.
    void returnFromAD(engine::Node* node, const bridge::Value& data);
    void onCloseReturn(engine::Node* node, const bridge::Value& data);

    // From the screen's building until its removal (or its layer's end). The removal
    // is logged as "loading screen: gone".
    bool isLoadingScreenUp() const;

    // A layer that leaves with its screen up drops the screen's pending work (no
    // interstitial is asked for during the fade into the next scene) and writes
    // "isOnLoading" false.
    void onExitTransitionDidStart() override;

    static constexpr int loadingScreenZ = 16;
    static constexpr const char* adGroup = "AdSelectors";
    // Variants 1 and 2: the bar's wait before it fills; the ending's wait before the
    // screen goes. Variant 3: each of its two waits.
    static constexpr float barDelaySeconds = 1.0f;
    static constexpr float endingSeconds = 0.2f;
    static constexpr float quickWaitSeconds = 0.2f;
    // "load" and "show" come from the promotion server: held to 0 .. this many seconds.
    static constexpr int longestWaitSeconds = 30;

private:
    struct Variant {
        int useCase;  // 1, 2 or 3
        int load;     // seconds
        int show;     // seconds
    };
    static Variant readVariant();
    void buildScreen();
    void coverTouches();
    void askForInterstitial();
    // Registers this object's `callback` for the Java side's `name` in "AdSelectors".
    void listenInAdGroup(const char* name, void (loadAd::*callback)(engine::Node*, const bridge::Value&));
    // The first half of the ending: "isOnLoading" false, the banner back, the squeeze.
    void beginEnding(const char* logText);
    // The banner after the screen ("showAd" first when `showFirst`) and the squeeze,
    // unless an exit popup is open: its close does both.
    void bannerBack(bool showFirst);
    // The second half: the screen goes, the menu works again.
    void removeScreen();
    void cancelPendingWork();

    // Not owned: the caller's.
    engine::WeakHandle<engine::Node> adLayer;
    engine::WeakHandle<engine::Menu> adMenu;
    // Not owned: the screen's nodes, children of loadingScreen (itself the layer's).
    engine::WeakHandle<engine::Sprite> loadingScreen;
    engine::WeakHandle<engine::Sprite> loadingStrip;
    engine::WeakHandle<engine::Sprite> textPanel;
    engine::WeakHandle<engine::Sprite> publisherLogo;
    engine::WeakHandle<engine::Sprite> loadingTitle;
    engine::WeakHandle<engine::ProgressBar> loadingBar;
    engine::WeakHandle<engine::ParticleSystem> titleParticles;
    // Design space (the root's space); the logo and title in the text panel's.
    engine::Vec2 stripAt, textPanelAt, logoAt, titleAt;
    bool leaving_ = false;
};
