// Help for a child who is stuck, the same in every level: after `idleSeconds` without
// a touch while a tool is armed, a hand shows the way — onto the tool for a tap, from
// the tool to its target for a drag or a scrub — and again every `idleSeconds` until
// the child acts. It goes only to an armed tool that is on screen (the last one armed;
// a camera counts from its arming, and comes before the endless play at a level's
// end), never while the loading screen, the exit popup or the level-complete popup is
// up, and it vanishes at the first touch. A tap on a tool
// that a running step is about to arm (still sliding in) makes that tool wiggle, so
// the child sees the tap was heard.
//
// This help only moves its own hand ("hintHand", a child of the level) and scales the
// tapped tool for a moment: it plays no sound, writes no trace event and changes no
// step of the level. The level's own hand ("pointingHand") is hidden while this one
// shows and comes back after. Owned by its activity; the hand belongs to the scene
// graph (the member only points at it).
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Forward.h"

class ActivityScene;
struct Tool;

class HintHand {
public:
    static constexpr float idleSeconds = 8.0f;

    explicit HintHand(ActivityScene& scene) : scene_(scene) {}

    // At the level's entry: the hand, hidden, and the watch over idle time.
    void start();
    // The child acted (a finger went down or moved): the idle time starts again and a
    // hint showing goes.
    void childActed();
    // `tool` was armed: its idle time starts now, and it is no longer coming.
    void toolArmed(const Tool& tool);
    // The camera was armed (dress-up, after each item): it comes first from now on.
    void cameraArmed() { cameraArmedAt_ = now(); }
    // A step's script will arm `tool` when it comes to that beat.
    void toolComing(const Tool& tool);
    // A touch at `point` (layer space) that no armed tool took: a coming tool under it
    // wiggles. True when one did.
    bool tappedComingTool(engine::Vec2 point);

    engine::Sprite* hand() const { return hand_; }
    bool isShowing() const { return showing_; }

private:
    // Where the hand goes: the fingertip's first and last places (layer space); false
    // when no armed tool is to be pointed at.
    bool chooseWay(engine::Vec2& from, engine::Vec2& to, bool& tap) const;
    bool mayShow() const;
    void tick();
    void show(engine::Vec2 from, engine::Vec2 to, bool tap);
    void hide();
    double now() const;
    engine::Vec2 centreInLayer(const engine::Node* node) const;

    ActivityScene& scene_;
    engine::Sprite* hand_ = nullptr;  // not owned
    double idleFrom_ = 0;             // simulated seconds
    double cameraArmedAt_ = -1;       // -1: the camera counts after every tool
    bool showing_ = false;
    bool levelHandWasShown_ = false;  // "pointingHand" was up when the hint came
    std::vector<const Tool*> coming_;  // rows a running step will arm
};
