// A photo of the game as the child made it, and the signs that it was taken.
//
//   photo.take(this, {backButton, nextButton}, [this](bool ok, const std::string& path) {...});
//
// The capture is of the game's own frame. The banner squeeze would leave a black band
// along its top and the on-screen buttons have no place in a keepsake, so for the
// captured frame the layer is drawn unsqueezed and the nodes left out are hidden;
// both come back when the capture completes, before the caller hears of it. Then the
// signs: a white flash at once, the photo shrinking into the bottom right corner for
// a second (`showSaved`), or a sad face on the camera when it failed (`showFailed`).
//
// Owned by the scene that takes photos. The nodes belong to the scene graph: the
// capture holds weak handles to them and to its layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

class PhotoCapture {
public:
    using Done = std::function<void(bool ok, const std::string& path)>;

    // Captures the screen into the photo file of the writable folder; `done` runs on
    // the completion (not when the layer has gone). One capture at a time: a second
    // call while one is under way does nothing and returns false.
    bool take(engine::Node* layer, const std::vector<engine::Node*>& leftOut, Done done);
    bool busy() const { return busy_; }

    // A white flash over the whole screen, fading in a third of a second.
    static void flash(engine::Node* layer);
    // The photo at `path` on a white card, from the whole screen down to the bottom
    // right corner, held there, then gone: a second and a half in all.
    static void showSaved(engine::Node* layer, const std::string& path);
    // A sad face over the `camera` button for two seconds, over the layer's scene
    // (nothing when there is no camera).
    static void showFailed(engine::Node* layer, engine::Node* camera);

    static constexpr const char* photoFile = "GalleryImageName.png";
    // Over the game and its popups, under the exit popup (20).
    static constexpr float signsGlobalZ = 15.0f;

private:
    struct LeftOut {
        engine::WeakHandle<engine::Node> node;
        bool wasVisible;
    };
    void giveBack();

    engine::WeakHandle<engine::Node> layer_;
    float squeeze_ = 1.0f;  // the layer's vertical scale before the photo
    std::vector<LeftOut> leftOut_;
    bool busy_ = false;
};
