// What the two cameras of the levels that end with a photo share (PoolCamera.h,
// SavingCamera.h): the "cameraButton" sprite, one capture per arming (a touch while a
// capture is under way does nothing), and a failed capture that gives the child the
// way out back and the camera for another try, with a sad face on it. The photo is the
// scene unsqueezed, without the level's buttons (PhotoCapture).
//
// Owned by its activity; the sprite belongs to the scene graph (the member only points
// at it), the capture's completion goes through the activity, which holds it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Forward.h"
#include "services/PhotoCapture.h"

class ActivityScene;

class ActivityCamera {
public:
    explicit ActivityCamera(ActivityScene& scene) : scene_(scene) {}
    virtual ~ActivityCamera() = default;

    bool isArmed() const { return armed_; }
    bool isTakingPhoto() const { return photo_.busy(); }

    // A touch at `point` (layer space): true when it hit the armed camera, which then
    // takes its photo.
    bool touched(engine::Vec2 point);
    // The capture's completion.
    void onScreenShot(bool succeeded, const std::string& path);

    engine::Sprite* button() const { return button_; }

    static constexpr const char* photoFile = PhotoCapture::photoFile;

protected:
    // Makes "cameraButton" at `at` (layer space), local z `z`.
    void addButton(engine::Vec2 at, int z);
    // The frame's nodes back after a failed photo (the hand only if it was up).
    void showFrameNodes(bool hand);
    void capture(const std::vector<engine::Node*>& leftOut);

    // The camera's own share: the photo taken at the touch, what a saved photo leads
    // to, and how the camera comes back after a failed one.
    virtual void takePhoto() = 0;
    virtual void photoSaved(const std::string& path) = 0;
    virtual void restoreAfterFailedCapture() = 0;

    ActivityScene& scene_;
    engine::Sprite* button_ = nullptr;  // not owned
    bool armed_ = false;

private:
    PhotoCapture photo_;
};
