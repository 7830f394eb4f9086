// The application entry: what the host calls when the game starts, goes to the
// background and comes back. The host knows the game only through this class.
#pragma once

namespace app {

class AppDelegate {
public:
    // Sets up the design area, search folders and frame rate and runs the first
    // scene. False when the game cannot start.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};

}  // namespace app
