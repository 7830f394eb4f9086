// The last link of the class chain: every scene, the exit menu and the main menu's
// promotion layer derive from loadAd, which brings the animation recipes and touch
// gate (Animations) and, as second base, the sound service (Music). It will show the
// interstitial loading screen when the ads come; for now it adds nothing.
#pragma once

#include "services/Animations.h"
#include "services/Music.h"

class loadAd : public Animations, public Music {
public:
    const char* className() const override { return "loadAd"; }
};
