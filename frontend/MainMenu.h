// The title screen: the animated scene "main.csb" (stage lights, a bouncing ball, the
// title rippling on a wave grid), the princess of "girl.csb" who talks, blinks and
// follows the finger with her eye, a play button that leads to the activity hub and a
// more-fun button that opens the publisher's page in the app store. It also hosts the
// main menu's promotion layer, which handles the back key here.
//
// The scene graph owns every node, the nodes' action managers own the timelines and
// the particle system's actions; the members only point at them.
#pragma once

#include <array>
#include <vector>

#include "activities/PrincessRig.h"
#include "bridge/loadAd.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/content/Forward.h"
#include "engine/input/Forward.h"
#include "engine/scene/Forward.h"

class MainMenu : public loadAd {
public:
    // A physics-enabled scene (it only carries the edge box) holding a new MainMenu.
    static engine::Scene* createScene();
    static MainMenu* create();
    const char* className() const override { return "MainMenu"; }
    bool init() override;
    void onEnter() override;
    // The speech track: the welcome line and the princess's little reactions.
    void onEnterTransitionDidFinish() override;

    static constexpr const char* sceneFile = "main.csb";
    static constexpr const char* girlFile = "girl.csb";
    static constexpr const char* lightsFile = "lights1.csb";
    static constexpr const char* lensPath = PrincessRig::lensPath;
    static constexpr const char* storeLink = "market://search?q=pub:fernwick";
    static constexpr float eyeAmplitude = 3.0f;

    engine::Node* lens() const { return lensNode; }
    engine::Vec2 lensRest() const { return lensHome; }

private:
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);
    void accelerated(const engine::Acceleration& acceleration);
    // The touch in this layer's space.
    engine::Vec2 layerPoint(const engine::Touch* touch) const;
    void leaveForHub();

    // The steps of init: the physics edge box, the listeners, the title on its wave
    // grid, the play and more-fun buttons, the stage lights.
    void addEdgeBox();
    void listenToTouchesAndTilt();
    void wrapTitleInWaves();
    void findButtons();
    void startLights();
    // The steps of onEnter, in order: the star, the title screen and its loops, the
    // princess, the entrance, the promotion layer.
    void addStarEffect();
    void addTitleScreen();
    void addPrincess();
    void playEntrance();
    void addPromotion();

    // Not owned: nodes of the scene graph, timelines of their nodes' action managers.
    engine::Node* mainRoot = nullptr;
    engine::Node* titleNode = nullptr;
    engine::Node* titleGrid = nullptr;
    engine::Node* playNode = nullptr;
    engine::Node* moreFunNode = nullptr;
    engine::Node* lightsNode = nullptr;
    engine::Node* girlRoot = nullptr;
    engine::Node* lensNode = nullptr;
    engine::Vec2 lensHome;
    // "titleAni", "playBtnAni", "moreFunAni", "ballAni".
    std::array<engine::Timeline*, 4> mainTimelines{};
    // "lipsAni", "eyeBlinkAni", "armAni".
    std::array<engine::Timeline*, 3> girlTimelines{};
    engine::Timeline* lightsTimeline = nullptr;
    engine::ParticleSystem* starEffect = nullptr;
    engine::Node* promoLayer = nullptr;
    bool leaving = false;
    // Pieces built with the menu and added when it enters (held in between).
    std::vector<engine::RefPtr<engine::Ref>> heldUntilEntry;
};
