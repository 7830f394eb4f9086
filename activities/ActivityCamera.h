// The cameras of the two activities that end with a photo instead of the popup. Pool
// cleaning's camera pulses from the start, frames the picture, hides the buttons and
// leads to the photo scene; dress-up's is armed by the scene after each item, stands
// still once tapped and saves the picture through the Java side, the scene staying.
// One capture per arming: a touch while a capture is under way does nothing; a failed
// capture gives the child the way out back and the camera for another try (dress-up's
// pulses again), with a sad face on it. The photo is the scene unsqueezed, without
// the level's buttons (PhotoCapture); a saved one flashes and flies into the corner.
//
// Owned by its activity; the sprites belong to the scene graph (the members only point
// at them), the capture's completion holds a weak handle to the activity.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "services/PhotoCapture.h"

namespace engine {
class Sprite;
}

class ActivityScene;

class ActivityCamera {
public:
    explicit ActivityCamera(ActivityScene& scene) : scene_(scene) {}

    // Pool cleaning: `cameraButton` at (740, 568), z 3, pulsing for the whole scene, and
    // the hidden `photoFrame` at (480, 480), z 10. Armed at once.
    void addPoolCamera();
    // Dress-up: `cameraButton` at `at`, local z `z`, not armed.
    void addSavingCamera(engine::Vec2 at, int z);
    // Dress-up's arming: the pulse starts again from scale 1.0. Disarming stops it.
    void arm();
    void disarm();
    bool isArmed() const { return armed_; }
    bool isTakingPhoto() const { return photo_.busy(); }

    // A touch at `point` (layer space): true when it hit the armed camera, which then
    // takes its photo.
    bool touched(engine::Vec2 point);
    // The capture's completion.
    void onScreenShot(bool succeeded, const std::string& path);

    engine::Sprite* button() const { return button_; }
    engine::Sprite* frame() const { return frame_; }

    static constexpr const char* photoFile = PhotoCapture::photoFile;

private:
    void takePoolPhoto();
    void takeSavedPhoto();
    void capture(const std::vector<engine::Node*>& leftOut);
    void restoreAfterFailedCapture();

    ActivityScene& scene_;
    engine::Sprite* button_ = nullptr;  // not owned
    engine::Sprite* frame_ = nullptr;   // not owned; pool cleaning only
    bool armed_ = false;
    bool toPhotoScene_ = false;         // pool cleaning's: the photo scene follows
    bool handWasShown_ = false;         // the hint hand before the photo hid it
    PhotoCapture photo_;
};
