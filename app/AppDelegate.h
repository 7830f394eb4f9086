// The application entry: what the host calls when the game starts, goes to the
// background and comes back. The host knows the game only through this class; it
// owns the window (the game's one view, "thisGame") and steps the stage.
#pragma once

#include <string>

#include "engine/base/StepRate.h"

namespace app {

// What the game asks of the drawing surface (bits per channel, depth, stencil).
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
};

class AppDelegate {
public:
    // Before launching: the settings store gets the game's table of keys, the message
    // bridge starts listening to the Java side, and the promotion downloads use
    // `promotionServer` when it is not empty.
    void connectPlatform(const std::string& promotionServer);
    // After the main loop ended: the process-wide promotion downloader goes.
    void applicationWillTerminate();

    // Name of the view the host creates when there is none yet; an existing one is reused.
    static constexpr const char* viewName = "thisGame";
    // Seconds per frame: the stage's fixed step.
    static constexpr float frameInterval = engine::kStepSeconds;

    // Asked while the drawing surface is being set up.
    static SurfaceAttributes surfaceAttributes() { return {}; }

    // Sets up the 960 x 640 stretched design area, the search folders and the frame
    // rate and runs the start-up scene without a transition. Always true.
    bool applicationDidFinishLaunching();
    // The frame loop stops and all audio pauses; coming back resumes both.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};

}  // namespace app
