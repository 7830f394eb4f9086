// The first scene of every launch. It shows nothing of its own: it writes the start
// values of the settings store (so every launch begins with 20 coins, level 0, sound
// on and the touch gate open) and, 0.4 s after it starts running, fades to the
// publisher splash. It listens to no touch and no key.
#pragma once

#include "bridge/loadAd.h"
#include "engine/scene/Forward.h"

class Policy : public loadAd {
public:
    // A plain scene holding a new Policy layer.
    static engine::Scene* createScene();
    static Policy* create();
    const char* className() const override { return "Policy"; }
    bool init() override;
    // The first scene has no transition: this runs as soon as it is shown.
    void onEnterTransitionDidFinish() override;

    // How long the start-up scene stays before the splash fades in (seconds).
    static constexpr float handOverDelay = 0.4f;
};
