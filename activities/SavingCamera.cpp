#include "activities/SavingCamera.h"

#include "activities/ActivityScene.h"
#include "bridge/NDKHelper.h"
#include "engine/scene/Sprite.h"

SavingCamera::SavingCamera(ActivityScene& scene, engine::Vec2 at, int z) : ActivityCamera(scene) { addButton(at, z); }

void SavingCamera::arm() {
    button_->stopAllActions();
    button_->setScale(1.0f);
    ActivityScene::pulse(button_);
    armed_ = true;
    scene_.hints().cameraArmed();
}

void SavingCamera::disarm() {
    armed_ = false;
    button_->stopAllActions();
    button_->setScale(1.0f);
}

void SavingCamera::takePhoto() {
    // Still until the next arming: a camera that pulses invites taps that do nothing.
    button_->stopAllActions();
    button_->setScale(1.0f);
    scene_.playEffect("sounds/Camera.mp3");
    // The keepsake is the girls as the child dressed them: the level's buttons, the
    // hand and the bursts are left out of it (and back at once after).
    const ActivityScene::FrameNodes frame = scene_.frameNodes();
    std::vector<engine::Node*> leftOut = {button_,    frame.back,      frame.next, frame.soundMenu,
                                          frame.hand, frame.explosion, frame.spark};
    for (engine::Node* node : scene_.leftOutOfPhotoByLevel()) leftOut.push_back(node);
    capture(leftOut);
}

void SavingCamera::photoSaved(const std::string& path) {
    PhotoCapture::showSaved(&scene_, path);
    bridge::NDKHelper::sendMessage("savePhoto");
}

void SavingCamera::restoreAfterFailedCapture() {
    showFrameNodes(false);
    arm();
}
