// A tool row armed by a step: the nodes the row names, the finger that carries it, the
// step's callbacks. The frame (ActivityScene) makes one when a step arms a row, hands
// it every touch, and drops it once it is disarmed; a step may add the few extras its
// level asks for (onPickUp, onCarry, onLetGo).
//
// It reaches the scene only through what the frame offers its parts: nodes and
// timelines by name, the pointing hand and the spark, the sound service and the one
// tool loop. The node handles are weak (the scene graph owns the nodes); the row is
// one of the level's constants.
#pragma once

#include <functional>

#include "activities/Tool.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Node;
}

class ActivityScene;

class ArmedTool {
public:
    ArmedTool(ActivityScene& scene, const Tool& row, std::function<void()> arrived, double armedAt);

    // Run after the frame's own pick-up, each move while carried, and let-go.
    ArmedTool& onPickUp(std::function<void()> extra);
    ArmedTool& onCarry(std::function<void(engine::Vec2)> extra);
    ArmedTool& onLetGo(std::function<void()> extra);

    const Tool& row() const { return *row_; }
    engine::Node* node() const { return node_.get(); }
    engine::Node* target() const { return target_.get(); }
    bool isArmed() const { return armed_; }
    bool isHeld() const { return held_; }
    double armedAt() const { return armedAt_; }  // simulated seconds of its last arming

    // Armed again by a step: the new callback from `now` on.
    void rearm(std::function<void()> arrived, double now);
    void disarm() { armed_ = false; }

    // A finger went down at `point` (layer space): true when this tool took the touch
    // (a tap, a pick-up, a tool left held under a lifted finger).
    bool fingerDown(int finger, engine::Vec2 point);
    // A finger moved to `point`; a carried tool follows only its own finger.
    void fingerMoved(int finger, engine::Vec2 point);
    void fingerUp(int finger);

private:
    bool answers(engine::Vec2 point) const;
    void pickUp(int finger);
    void tap();
    // One move of the carrying finger; true when the tool arrived.
    bool carry(engine::Vec2 point);
    void letGo();
    bool stroke();
    void startSound();
    void arrive();

    ActivityScene& scene_;
    const Tool* row_;
    engine::WeakHandle<engine::Node> node_, target_, progress_, atRest_, inUse_;
    std::function<void()> arrived_, pickedUp_, letGo_;
    std::function<void(engine::Vec2)> carried_;
    bool armed_ = true;
    bool held_ = false;
    int finger_ = -1;      // the finger carrying it; -1 while held by nobody (the chair leg)
    // A finger that has held it without moving (a palm resting on the glass) gives it
    // up to another finger that touches it and moves.
    bool holderMoved_ = false;
    int challenger_ = -1;  // the finger that touched it while the holder kept still
    int ownLoop_ = -1;     // the loop its sound started (audio id)
    double armedAt_ = 0;
};
