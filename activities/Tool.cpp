/*
 * Plays out one armed row of a tool table: the row says what should happen, and this code applies
 * it to the nodes looked up by name at construction. answers() tests a touch, pickUp() changes the
 * tool's looks and marks it held, and carry() moves it and tests for the target. From there
 * arrive() ends the step through the callback, or letGo() sends the tool home. tap() reuses
 * pickUp() but arrives at once. The sound loop belongs to the scene, so ownLoop_ records the one
 * started here.
 */
#include "activities/Tool.h"

#include <algorithm>

#include "activities/ActivityScene.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Sprite.h"
#include "services/Animations.h"

// Only the row's address is kept, so the row must outlive this object.
ArmedTool::ArmedTool(ActivityScene& scene, const Tool& row, std::function<void()> arrived)
    : scene_(scene), row_(&row), arrived_(std::move(arrived)) {
    auto find = [&scene](const char* name) -> engine::Node* { return name ? scene.findNode(name) : nullptr; };
    node_ = find(row.node);
    target_ = find(row.target);
    progress_ = find(row.strokes.progress);
    atRest_ = find(row.atRest);
    inUse_ = find(row.inUse);
    if (!node_.alive()) engine::logLine("%s: no node %s for a tool", scene.className(), row.node ? row.node : "");
}

ArmedTool& ArmedTool::onPickUp(std::function<void()> extra) {
    pickedUp_ = std::move(extra);
    return *this;
}

ArmedTool& ArmedTool::onCarry(std::function<void(engine::Vec2)> extra) {
    carried_ = std::move(extra);
    return *this;
}

ArmedTool& ArmedTool::onLetGo(std::function<void()> extra) {
    letGo_ = std::move(extra);
    return *this;
}

bool ArmedTool::answers(engine::Vec2 point) const {
    engine::Node* node = node_.get();
    if (!node) return false;
    if (!row_->answersHidden && !ActivityScene::isShown(node)) return false;
    return ActivityScene::hits(node, point);
}

namespace {

void setZ(engine::Node* node, int z) {
    if (node && z != kKeepZ) node->setLocalZOrder(z);
}

}  // namespace

// The node must exist here: answers() is false without one, but this method doesn't check again.
void ArmedTool::pickUp(int finger) {
    const Tool& row = *row_;
    engine::Node* node = node_.get();
    if (row.click) scene_.playEffect(ActivityScene::clickSound);
    if (row.stopsActions) node->stopAllActions();
    if (row.idle && row.liftedFrame >= 0) {
        if (engine::Timeline* idle = scene_.timeline(row.idle)) idle->gotoFrameAndPause(row.liftedFrame);
    }
    if (row.liftedScale > 0) node->setScale(row.liftedScale);
    setZ(node, row.liftedZ);
    if (row.liftedAnchor) node->setAnchorPoint(row.liftedAnchor.at);
    if (engine::Node* stand = atRest_.get()) {
        stand->setVisible(false);
        node->setVisible(true);
    }
    if (engine::Node* inUse = inUse_.get()) {
        node->setVisible(false);
        inUse->setVisible(true);
    }
    if (engine::Sprite* hand = scene_.pointingHand) {
        if (row.handAt) scene_.placeHand(row.handAt.at);
        setZ(hand, row.handZ);
        if (row.showsHand) hand->setVisible(true);
    }
    // A tap ends here: it is never held, and the onPickUp callback is not run.
    if (row.grip == Grip::Tap) return;
    held_ = true;
    finger_ = finger;
    holderMoved_ = false;
    challenger_ = -1;
    if (pickedUp_) pickedUp_();
}

void ArmedTool::tap() {
    // Hidden before pickUp(), so that a row with showsHand can show it again.
    if (scene_.pointingHand) scene_.pointingHand->setVisible(false);
    pickUp(-1);
    // Disarmed before the callback runs; clearing it afterwards would undo an arming done by the
    // callback.
    if (row_->tapOnce) armed_ = false;
    if (row_->sound) startSound();
    std::function<void()> arrived = arrived_;
    if (arrived) arrived();
}

// True only for the move on which the tool arrives.
bool ArmedTool::carry(engine::Vec2 point) {
    const Tool& row = *row_;
    engine::Node* node = node_.get();
    if (!node) return false;
    node->setPosition(point);
    if (row.spark == Spark::EveryMove && scene_.sparkEffect) scene_.sparkEffect->stop();
    if (carried_) carried_(point);
    if (!ActivityScene::overlaps(node, target_.get())) return false;
    if (row.grip == Grip::Scrub) {
        if (row.spark == Spark::OverTarget && scene_.sparkEffect) scene_.sparkEffect->stop();
        if (scene_.pointingHand) scene_.pointingHand->setVisible(false);
        if (row.sound) startSound();
        if (!stroke()) return false;
    }
    arrive();
    return true;
}

// The opacity is tested before it changes. With perStroke -1 and doneAt 50, a node at 255 fades by
// one on each of 205 strokes, and the 206th reads 50 and arrives. Without a progress node a scrub
// never arrives.
bool ArmedTool::stroke() {
    engine::Node* progress = progress_.get();
    if (!progress) return false;
    const Strokes& strokes = row_->strokes;
    int opacity = progress->opacity();
    bool done = strokes.perStroke < 0 ? opacity <= strokes.doneAt : opacity >= strokes.doneAt;
    if (done) return true;
    // Clamped before the cast, since 256 would wrap to 0 and make a fully grown node vanish.
    progress->setOpacity(uint8_t(std::clamp(opacity + strokes.perStroke, 0, 255)));
    return false;
}

void ArmedTool::startSound() {
    // A loop already playing is neither replaced nor claimed, so letGo() won't take it for this
    // tool's.
    if (scene_.toolSoundLooping_) return;
    scene_.startToolSound(row_->sound);
    ownLoop_ = scene_.toolLoop_;
}

void ArmedTool::arrive() {
    armed_ = false;
    held_ = false;
    finger_ = -1;
    if (scene_.pointingHand) scene_.pointingHand->setVisible(false);
    if (row_->spark == Spark::OnArrival && scene_.sparkEffect) scene_.sparkEffect->stop();
    if (row_->grip == Grip::Drag && row_->sound) startSound();
    // A copy: the step may arm this row again, which gives this object a new callback.
    std::function<void()> arrived = arrived_;
    if (arrived) arrived();
}

void ArmedTool::letGo() {
    const Tool& row = *row_;
    // Without a home the rest is skipped too: the sound plays on and the onLetGo callback is not
    // run.
    if (!row.home) {
        // Stays under the lifted finger, still held: the next finger carries it on.
        finger_ = -1;
        return;
    }
    held_ = false;
    finger_ = -1;
    // Otherwise the loop stops only if it is still the scene's current one, which spares a loop
    // started since by another tool.
    if (row.letGoSilences) {
        scene_.stopAllEffect();
    } else if (ownLoop_ >= 0 && scene_.toolSoundLooping_ && scene_.toolLoop_ == ownLoop_) {
        engine::Audio::instance().stopEffect(ownLoop_);
        scene_.toolSoundLooping_ = false;
        scene_.toolLoop_ = -1;
    }
    ownLoop_ = -1;
    if (scene_.pointingHand) scene_.pointingHand->setVisible(false);
    engine::Node* node = node_.get();
    if (!node) return;
    if (row.restAnchor) node->setAnchorPoint(row.restAnchor.at);
    node->setPosition(row.home.at);
    if (engine::Node* stand = atRest_.get()) {
        node->setVisible(false);
        stand->setVisible(true);
    }
    if (row.idle) {
        if (engine::Timeline* idle = scene_.timeline(row.idle)) idle->play(row.idle, true);
    }
    if (row.letGoPulse.set) ActivityScene::pulse(node, row.letGoPulse);
    if (row.restScale > 0) node->setScale(row.restScale);
    // Runs last, once the tool is back home, and not at all if its node is gone.
    if (letGo_) letGo_();
}
