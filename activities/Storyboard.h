// A step's timed script, written the way the step reads: wait, move, play a timeline
// animation, burst the particles, say a line, arm the next tool. Each call appends one
// beat; `runOn(node)` turns the beats into one engine sequence run on that node.
//
//   script().wait(0.9).play("tileMoveAni").wait(1.0).loop("tile1Ani").arm(tile1, [this] { layFloorTile(0); })
//       .runOn(this);
//
// Timelines are named by their label in the level's timeline table, looked up when the
// beat comes: `play("tile1Ani")` plays that animation on the timeline named for it,
// `play("B", "lipsAni")` an animation on timeline B.
// Beats that act on the script's own node (`act`, `moveTo`) take their time in the
// sequence; `start` sets an action going on another node and moves straight on, as a
// script on the scene that "moves the glue away" does. The storyboard only builds
// actions: the action manager owns them once they run, the scene graph owns the
// nodes, and sounds go through the activity's sound service. Build and run a script in
// the same step (the actions are autoreleased). A beat holds only weak handles to the
// activity and to the nodes it names: one whose activity or node is gone by then does
// nothing.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
class Timeline;
}  // namespace engine

class ActivityScene;
class ArmedTool;
struct Tool;

class Storyboard {
public:
    explicit Storyboard(ActivityScene* scene);

    Storyboard& wait(float seconds);
    // Anything the step does at this beat (set a flag, place a node, ...).
    Storyboard& then(std::function<void()> beat);

    // Sound effects through the activity's sound service.
    Storyboard& sound(std::string_view path);
    Storyboard& loopSound(std::string_view path);
    Storyboard& stopSounds();

    // Timeline animations by name (a timeline gone by then is skipped).
    Storyboard& play(engine::Timeline* timeline, std::string_view name);
    Storyboard& loop(engine::Timeline* timeline, std::string_view name);
    // The same on the level's timelines by label; one name: the timeline named for it.
    Storyboard& play(std::string_view label, std::string_view name);
    Storyboard& loop(std::string_view label, std::string_view name);
    Storyboard& play(std::string_view animation) { return play(animation, animation); }
    Storyboard& loop(std::string_view animation) { return loop(animation, animation); }
    // Holds timeline `label` on `frame`.
    Storyboard& hold(std::string_view label, int frame);

    // Arms a tool of the level: from this beat it answers the finger (ActivityScene::arm).
    Storyboard& arm(const Tool& tool, std::function<void()> arrived);
    // The same, and then `extras` on the armed use (its onPickUp, onCarry, onLetGo).
    Storyboard& arm(const Tool& tool, std::function<void()> arrived, std::function<void(ArmedTool&)> extras);
    // Restarts a particle burst where the system stands.
    Storyboard& burst(engine::ParticleSystem* effect);

    Storyboard& show(engine::Node* node);
    Storyboard& hide(engine::Node* node);

    // An action on the node the script runs on; the script waits for it.
    Storyboard& act(engine::FiniteAction* action);
    Storyboard& moveTo(float seconds, engine::Vec2 point) { return act(engine::moveTo(seconds, point)); }
    // Sets `action` going on `node` and goes on at once.
    Storyboard& start(engine::Node* node, engine::FiniteAction* action);

    // The beats as one sequence (an empty script is a zero-length wait).
    engine::FiniteAction* build() const;
    // Runs the script on `node` and returns the running action.
    engine::Action* runOn(engine::Node* node) const;

private:
    // A beat on the level's timeline `label`, skipped when the activity or the timeline is gone.
    Storyboard& onTimeline(std::string_view label, std::function<void(engine::Timeline&)> beat);

    engine::WeakHandle<ActivityScene> scene_;  // the activity the script belongs to
    std::vector<engine::FiniteAction*> beats_;  // autoreleased until run
};
