// Screen capture: the next frame the host draws is written as a PNG into the
// writable folder, at the window's pixel size. The file is written under a temporary
// name and renamed when complete, so a reader never sees half a picture. The
// completion (success flag, full path) reaches the game on the step after the frame
// was drawn, through Stage::post, and is traced as `capture` {file, ok}.
//
// The game asks with captureScreen(); the host, after drawing a frame, calls
// fulfil() with the renderer that drew it (headless: the offscreen display). The
// requests and their completions are owned here until they are delivered.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Ref;
class Renderer;

class ScreenCapture {
public:
    // `ok` tells whether the file was written; `fullPath` is where it is (or would be).
    using Completion = std::function<void(bool ok, const std::string& fullPath)>;

    // Captures the next drawn frame into `fileName` of the writable folder. When
    // `owner` is given, the completion is skipped if the owner has died meanwhile
    // (the scene that asked has been replaced).
    static void captureScreen(std::string_view fileName, Completion completion, Ref* owner = nullptr);

    // --- host side ---------------------------------------------------------------
    // True while a capture waits for a frame.
    static bool pending();
    // Writes every waiting capture from what `renderer` drew last; nullptr when the
    // host could not draw (each waiting capture then completes with ok = false).
    // Does nothing when none waits.
    static void fulfil(Renderer* renderer);

    // Forgets waiting captures without completing them (tests, shutdown).
    static void reset();
};

}  // namespace engine
