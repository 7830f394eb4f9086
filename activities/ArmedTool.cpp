/*
 * Turns touches into the use of one tool: a tap row runs its step's callback at the touch, while
 * other rows are held and follow a finger until they overlap the target. armed_, held_ and finger_
 * decide what a touch does: a press takes the tool, moves carry it, and a lift sends it home or
 * leaves it waiting. A drag arrives at its first overlap, a scrub after enough strokes. Arrival
 * clears the state before the callback runs, so the step finds the tool free.
 */
#include "activities/ArmedTool.h"

#include <algorithm>

#include "activities/ActivityScene.h"
#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Sprite.h"

ArmedTool::ArmedTool(ActivityScene& scene, const Tool& row, std::function<void()> arrived, double armedAt)
    : scene_(scene), row_(&row), arrived_(std::move(arrived)), armedAt_(armedAt) {
    // A name may be null in the row; its handle then stays empty, and the stand, in-use and
    // progress code tests for that before using it.
    auto find = [&scene](const char* name) -> engine::Node* { return name ? scene.findNode(name) : nullptr; };
    node_ = find(row.node);
    target_ = find(row.target);
    progress_ = find(row.strokes.progress);
    atRest_ = find(row.atRest);
    inUse_ = find(row.inUse);
    if (!node_.alive()) engine::logLine("%s: no node %s for a tool", scene.className(), row.node ? row.node : "");
}

void ArmedTool::rearm(std::function<void()> arrived, double now) {
    arrived_ = std::move(arrived);
    armedAt_ = now;
}

bool ArmedTool::fingerDown(int finger, engine::Vec2 point) {
    if (!armed_) return false;
    // Tested before answers(), so the touch may land anywhere; the tool jumps to the finger at its
    // next move.
    if (held_ && finger_ < 0) {
        // Let go without a home: the next finger carries it on.
        finger_ = finger;
        return true;
    }
    // With finger 0 resting on the tool, a touch by finger 1 is noted here but not taken; finger
    // 1's first move then makes it the holder, unless finger 0 moves first.
    if (held_ && !holderMoved_ && finger_ != finger && answers(point)) {
        // Held by a still finger: this one takes it if it moves.
        challenger_ = finger;
        return false;
    }
    if (held_ || !answers(point)) return false;
    if (row_->grip == Grip::Tap) {
        tap();
    } else {
        pickUp(finger);
    }
    return true;
}

void ArmedTool::fingerMoved(int finger, engine::Vec2 point) {
    if (!armed_ || !held_) return;
    if (finger_ != finger && !holderMoved_ && challenger_ == finger) {
        // The palm that held it still gives it up; its lift changes nothing now.
        finger_ = finger;
    }
    if (finger_ != finger) return;
    holderMoved_ = true;
    challenger_ = -1;
    carry(point);
}

void ArmedTool::fingerUp(int finger) {
    // A lifted challenger must be forgotten, or a later touch given the same number could take the
    // tool without having touched it.
    if (challenger_ == finger) challenger_ = -1;
    if (armed_ && held_ && finger_ == finger) letGo();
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

// Relies on answers() having found the node alive, so node is used untested. Tap rows share the
// changes of look but leave before held_ is set, so later moves and lifts pass them by.
void ArmedTool::pickUp(int finger) {
    const Tool& row = *row_;
    engine::Node* node = node_.get();
    if (row.click) scene_.playEffect(ActivityScene::clickSound);
    if (row.stopsActions) node->stopAllActions();
    if (row.idle && row.liftedFrame >= 0) {
        if (engine::Timeline* idle = scene_.timeline(row.idle)) idle->gotoFrameAndPause(row.liftedFrame);
    }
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
    if (engine::Sprite* hand = scene_.hand()) {
        if (row.handAt) scene_.placeHand(row.handAt.at);
        setZ(hand, row.handZ);
        if (row.showsHand) hand->setVisible(true);
    }
    if (row.grip == Grip::Tap) return;
    held_ = true;
    finger_ = finger;
    holderMoved_ = false;
    challenger_ = -1;
    if (pickedUp_) pickedUp_();
}

void ArmedTool::tap() {
    // Hidden before pickUp(), which may show the hand again for a row with showsHand.
    if (scene_.hand()) scene_.hand()->setVisible(false);
    pickUp(-1);
    if (row_->tapOnce) armed_ = false;
    if (row_->sound) startSound();
    std::function<void()> arrived = arrived_;
    if (arrived) arrived();
}

bool ArmedTool::carry(engine::Vec2 point) {
    const Tool& row = *row_;
    engine::Node* node = node_.get();
    if (!node) return false;
    node->setPosition(point);
    if (row.spark == Spark::EveryMove && scene_.spark()) scene_.spark()->stop();
    if (carried_) carried_(point);
    if (!ActivityScene::overlaps(node, target_.get())) return false;
    if (row.grip == Grip::Scrub) {
        if (row.spark == Spark::OverTarget && scene_.spark()) scene_.spark()->stop();
        if (scene_.hand()) scene_.hand()->setVisible(false);
        if (row.sound) startSound();
        if (!stroke()) return false;
    }
    arrive();
    return true;
}

// The limit is tested before the step, so reaching it takes one stroke more: with perStroke -100,
// doneAt 0 and opacity 255, three strokes give 155, 55 and 0, and the fourth returns true. A
// positive perStroke counts up to doneAt instead.
bool ArmedTool::stroke() {
    engine::Node* progress = progress_.get();
    if (!progress) return false;
    const Strokes& strokes = row_->strokes;
    int opacity = progress->opacity();
    bool done = strokes.perStroke < 0 ? opacity <= strokes.doneAt : opacity >= strokes.doneAt;
    if (done) return true;
    // Clamped before the cast: 55 - 100 is -45, which uint8_t would wrap to 211.
    progress->setOpacity(uint8_t(std::clamp(opacity + strokes.perStroke, 0, 255)));
    return false;
}

void ArmedTool::startSound() {
    // A loop already playing is left alone and ownLoop_ keeps its value, so further moves over the
    // target don't restart it.
    if (scene_.toolSoundPlays()) return;
    ownLoop_ = scene_.startToolSound(row_->sound);
}

void ArmedTool::arrive() {
    armed_ = false;
    held_ = false;
    finger_ = -1;
    if (scene_.hand()) scene_.hand()->setVisible(false);
    if (row_->spark == Spark::OnArrival && scene_.spark()) scene_.spark()->stop();
    if (row_->grip == Grip::Drag && row_->sound) startSound();
    // A copy: the step may arm this row again, which gives this object a new callback.
    std::function<void()> arrived = arrived_;
    if (arrived) arrived();
}

void ArmedTool::letGo() {
    const Tool& row = *row_;
    if (!row.home) {
        // Stays under the lifted finger, still held: the next finger carries it on.
        finger_ = -1;
        return;
    }
    held_ = false;
    finger_ = -1;
    if (row.letGoSilences) {
        scene_.stopAllEffect();
    } else if (ownLoop_ >= 0) {
        scene_.stopToolSound(ownLoop_);
    }
    ownLoop_ = -1;
    if (scene_.hand()) scene_.hand()->setVisible(false);
    // Sound and hand are settled by now, so they are put right even if the node has gone.
    engine::Node* node = node_.get();
    if (!node) return;
    if (row.restAnchor) node->setAnchorPoint(row.restAnchor.at);
    node->setPosition(row.home.at);
    if (engine::Node* stand = atRest_.get()) {
        node->setVisible(false);
        stand->setVisible(true);
    }
    if (row.idle) scene_.loopNow(row.idle);
    if (row.letGoPulse.set) ActivityScene::pulse(node, row.letGoPulse);
    if (letGo_) letGo_();
}
