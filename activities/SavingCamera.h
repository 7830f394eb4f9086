// Dress-up's camera: armed by the scene after each item, it stands still once tapped
// and saves the picture through the Java side, the scene staying; a saved photo
// flashes and flies into the corner. A failed one arms it again (it pulses again).
#pragma once

#include "activities/ActivityCamera.h"

class SavingCamera : public ActivityCamera {
public:
    // `cameraButton` at `at`, local z `z`, not armed.
    SavingCamera(ActivityScene& scene, engine::Vec2 at, int z);

    // The pulse starts again from scale 1.0; disarming stops it.
    void arm();
    void disarm();

protected:
    void takePhoto() override;
    void photoSaved(const std::string& path) override;
    void restoreAfterFailedCapture() override;
};
