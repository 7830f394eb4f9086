// The publisher splash: the animated logo scene "splashLandFernwick.csb" with a jingle
// and a sparkle on the podium. When built it resets the promotion keys and starts the
// promotion download; 5 s after it entered it stops the shared HTTP client (whatever
// has not arrived stays unfinished) and 1 s later fades to the main menu. It listens
// to no touch and no key.
//
// The scene graph owns the logo tree and the particle system; the logo root's action
// manager owns the timeline. The members only point at them.
#pragma once

#include "bridge/loadAd.h"
#include "engine/content/Forward.h"
#include "engine/scene/Forward.h"

class Splash : public loadAd {
public:
    static engine::Scene* createScene();
    static Splash* create();
    const char* className() const override { return "Splash"; }
    bool init() override;
    // After the 0.4 s fade from the start-up scene: the logo animation, then the jingle.
    void onEnterTransitionDidFinish() override;

    // Starts the hand-over to the main menu; only the first call acts.
    void loadNextScene();
    bool isLeaving() const { return leaving; }

    static constexpr const char* sceneFile = "splashLandFernwick.csb";
    static constexpr const char* logoAnimation = "timeLineSN";
    static constexpr const char* jingle = "allPubSounds/fernWick.mp3";
    static constexpr const char* podiumParticles = "particles/onPodium.plist";
    // Seconds from entry until the HTTP client is stopped, and from then until the
    // fade to the main menu starts.
    static constexpr float stayBeforeLeaving = 5.0f;
    static constexpr float leaveDelay = 1.0f;

private:
    engine::Node* logoRoot = nullptr;                // not owned
    engine::Timeline* logoTimeline = nullptr;        // not owned: run on logoRoot
    engine::ParticleSystem* podiumEffect = nullptr;  // not owned
    bool leaving = false;
};
