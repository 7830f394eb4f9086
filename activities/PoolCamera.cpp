#include "activities/PoolCamera.h"

#include "activities/ActivityScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "frontend/GamePlaySceneSnapShot.h"

namespace {

constexpr float snapshotFadeSeconds = 0.8f;

}  // namespace

PoolCamera::PoolCamera(ActivityScene& scene) : ActivityCamera(scene) {
    addButton({740, 568}, 3);
    ActivityScene::pulse(button_);
    frame_ = engine::Sprite::create("frame.png");
    frame_->setName("photoFrame");
    frame_->setPosition(480, 480);
    frame_->setVisible(false);
    scene_.addChild(frame_, 10);
    armed_ = true;
}

void PoolCamera::takePhoto() {
    scene_.playEffect("sounds/camera.mp3");
    frame_->setVisible(true);
    // The hint hand stays out of the keepsake too (shown again if the photo fails).
    const ActivityScene::FrameNodes nodes = scene_.frameNodes();
    handWasShown_ = nodes.hand && nodes.hand->isVisible();
    for (engine::Node* node :
         {static_cast<engine::Node*>(button_), nodes.back, nodes.next, nodes.explosion, nodes.spark, nodes.hand}) {
        if (node) node->setVisible(false);
    }
    scene_.hideSoundBtn();
    capture({});
}

void PoolCamera::photoSaved(const std::string&) {
    // Every listener goes first: the photo scene registers its own while it is built.
    engine::EventDispatcher::instance().removeAllEventListeners();
    engine::Stage::instance().replaceScene(GamePlaySceneSnapShot::createScene(), snapshotFadeSeconds);
}

void PoolCamera::restoreAfterFailedCapture() {
    // The child gets the way out back, the camera for another try, and the level as it
    // was (its bursts and its hint).
    frame_->setVisible(false);
    showFrameNodes(handWasShown_);
    armed_ = true;  // its pulse never stopped
}
