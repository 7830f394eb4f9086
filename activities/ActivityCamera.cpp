/*
 * Takes one photo per arming: a touch that hits the armed sprite goes to takePhoto, and capture
 * hands the job to PhotoCapture. The result returns through the scene, which drops it if it is
 * leaving and otherwise passes it to onScreenShot here. Success leads to the flash and photoSaved,
 * failure to a log line and restoreAfterFailedCapture.
 */
#include "activities/ActivityCamera.h"

#include "activities/ActivityScene.h"
#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

void ActivityCamera::addButton(engine::Vec2 at, int z) {
    button_ = engine::Sprite::create("camera.png");
    button_->setName("cameraButton");
    button_->setPosition(at);
    scene_.addChild(button_, z);
}

bool ActivityCamera::touched(engine::Vec2 point) {
    if (!armed_ || !ActivityScene::hits(button_, point)) return false;
    armed_ = false;
    takePhoto();
    return true;
}

void ActivityCamera::showFrameNodes(bool hand) {
    const ActivityScene::FrameNodes frame = scene_.frameNodes();
    // The cast gives the braced list one element type, Node*, which its deduction needs; button_
    // alone is a Sprite*.
    for (engine::Node* node : {static_cast<engine::Node*>(button_), frame.back, frame.next, frame.explosion, frame.spark}) {
        if (node) node->setVisible(true);
    }
    if (frame.hand && hand) frame.hand->setVisible(true);
    scene_.showSoundButton();
}

void ActivityCamera::capture(const std::vector<engine::Node*>& leftOut) {
    photo_.take(&scene_, leftOut, [this](bool ok, const std::string& path) { scene_.onScreenShot(ok, path); });
}

void ActivityCamera::onScreenShot(bool succeeded, const std::string& path) {
    if (!succeeded) {
        engine::logLine("%s: the photo could not be taken (%s)", scene_.className(), path.c_str());
        restoreAfterFailedCapture();
        PhotoCapture::showFailed(&scene_, button_);
        return;
    }
    PhotoCapture::flash(&scene_);
    photoSaved(path);
}
