#include "activities/ActivityCamera.h"

#include "activities/ActivityScene.h"
#include "bridge/NDKHelper.h"
#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "frontend/GamePlaySceneSnapShot.h"
#include "services/Animations.h"

namespace {

constexpr float snapshotFadeSeconds = 0.8f;

engine::Sprite* cameraSprite(engine::Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::create("camera.png");
    sprite->setName("cameraButton");
    sprite->setPosition(at);
    return sprite;
}

}  // namespace

void ActivityCamera::addPoolCamera() {
    toPhotoScene_ = true;
    button_ = cameraSprite({740, 568});
    scene_.addChild(button_, 3);
    ActivityScene::pulse(button_);
    frame_ = engine::Sprite::create("frame.png");
    frame_->setName("photoFrame");
    frame_->setPosition(480, 480);
    frame_->setVisible(false);
    scene_.addChild(frame_, 10);
    armed_ = true;
}

void ActivityCamera::addSavingCamera(engine::Vec2 at, int z) {
    toPhotoScene_ = false;
    button_ = cameraSprite(at);
    scene_.addChild(button_, z);
}

void ActivityCamera::arm() {
    if (!button_) return;
    button_->stopAllActions();
    button_->setScale(1.0f);
    ActivityScene::pulse(button_);
    armed_ = true;
    scene_.hint.cameraArmed();
}

void ActivityCamera::disarm() {
    armed_ = false;
    if (!button_) return;
    button_->stopAllActions();
    button_->setScale(1.0f);
}

bool ActivityCamera::touched(engine::Vec2 point) {
    if (!armed_ || !ActivityScene::hits(button_, point)) return false;
    armed_ = false;
    if (toPhotoScene_) {
        takePoolPhoto();
    } else {
        takeSavedPhoto();
    }
    return true;
}

void ActivityCamera::takePoolPhoto() {
    scene_.Music::playEffect("sounds/camera.mp3");
    if (frame_) frame_->setVisible(true);
    // The hint hand stays out of the keepsake too (shown again if the photo fails).
    handWasShown_ = scene_.pointingHand && scene_.pointingHand->isVisible();
    for (engine::Node* node : {static_cast<engine::Node*>(button_), scene_.backButton, scene_.nextButton,
                               static_cast<engine::Node*>(scene_.explosionEffect),
                               static_cast<engine::Node*>(scene_.sparkEffect),
                               static_cast<engine::Node*>(scene_.pointingHand)}) {
        if (node) node->setVisible(false);
    }
    scene_.hideSoundBtn();
    capture({});
}

void ActivityCamera::takeSavedPhoto() {
    // Still until the next arming: a camera that pulses invites taps that do nothing.
    button_->stopAllActions();
    button_->setScale(1.0f);
    scene_.Music::playEffect("sounds/Camera.mp3");
    // The keepsake is the girls as the child dressed them: the level's buttons, the
    // hand and the bursts are left out of it (and back at once after).
    std::vector<engine::Node*> leftOut = {button_, scene_.backButton, scene_.nextButton, scene_.soundMenu,
                                          scene_.pointingHand, scene_.explosionEffect, scene_.sparkEffect};
    for (engine::Node* node : scene_.leftOutOfPhoto()) leftOut.push_back(node);
    capture(leftOut);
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
    if (!toPhotoScene_) {
        PhotoCapture::showSaved(&scene_, path);
        bridge::NDKHelper::sendMessage("savePhoto");
        return;
    }
    // Every listener goes first: the photo scene registers its own while it is built.
    engine::EventDispatcher::instance().removeAllEventListeners();
    engine::Stage::instance().replaceScene(GamePlaySceneSnapShot::createScene(), snapshotFadeSeconds);
}

void ActivityCamera::restoreAfterFailedCapture() {
    // The child gets the way out back, the camera for another try, and the level as it
    // was (its bursts and its hint).
    if (frame_) frame_->setVisible(false);
    for (engine::Node* node : {static_cast<engine::Node*>(button_), scene_.backButton, scene_.nextButton,
                               static_cast<engine::Node*>(scene_.explosionEffect),
                               static_cast<engine::Node*>(scene_.sparkEffect)}) {
        if (node) node->setVisible(true);
    }
    if (scene_.pointingHand && handWasShown_) scene_.pointingHand->setVisible(true);
    if (scene_.soundMenu) {
        scene_.soundMenu->setVisible(true);
        scene_.soundMenu->setEnabled(true);
    }
    if (toPhotoScene_) {
        armed_ = true;  // its pulse never stopped
    } else {
        arm();
    }
}
