// Pool cleaning's camera: it pulses from the start, frames the picture ("photoFrame"),
// hides the level's buttons and the hint hand, and leads to the photo scene once the
// photo is taken. Armed at once and never disarmed by the level.
#pragma once

#include "activities/ActivityCamera.h"

class PoolCamera : public ActivityCamera {
public:
    // `cameraButton` at (740, 568), z 3, pulsing for the whole scene, and the hidden
    // `photoFrame` at (480, 480), z 10.
    explicit PoolCamera(ActivityScene& scene);

    engine::Sprite* frame() const { return frame_; }

protected:
    void takePhoto() override;
    void photoSaved(const std::string& path) override;
    void restoreAfterFailedCapture() override;

private:
    engine::Sprite* frame_ = nullptr;  // not owned
    bool handWasShown_ = false;        // the hint hand before the photo hid it
};
