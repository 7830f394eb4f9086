// Actions change a node over time. Time is counted in whole steps of the stage
// (1/30 s): an action of S seconds lasts round(S * 30) steps and ends exactly on its
// last step. Finite actions also answer `update(t)` for a progress t in [0, 1] (an
// easing curve may push t past either end), so they compose: sequences, spawns,
// repeats and eases all drive their inner actions through `update`.
//
// Actions are reference counted; `runAction` hands one to the action manager,
// which retains it and its target until it ends or is stopped.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/StepRate.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Called when the action starts running on `target` (again, for repeats).
    virtual void startWithTarget(Node* target) { target_ = target; }
    // One stage step.
    virtual void step() = 0;
    virtual bool isDone() const = 0;
    virtual void stop() { target_ = nullptr; }
    // The node it runs on: nullptr before it starts and once it is stopped. (Repeats
    // restart their inner action; nothing is ever copied.)
    Node* target() const { return target_; }
    // A number to find or stop it by (Node::stopActionByTag); -1: none.
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;  // not owned; the manager keeps it alive
    int tag_ = -1;
};

// An action with a length in steps (0 for instant actions).
class FiniteAction : public Action {
public:
    explicit FiniteAction(int steps) : steps_(steps) {}
    int steps() const { return steps_; }
    float duration() const { return steps_ * kStepSeconds; }

    void startWithTarget(Node* target) override;
    void step() override;
    bool isDone() const override { return elapsed_ >= steps_ && stepped_; }
    // Progress 0..1 (or beyond, under elastic and back eases).
    virtual void update(float t) = 0;

protected:
    int steps_;
    int elapsed_ = 0;
    bool stepped_ = false;
};

// --- building actions (all return autoreleased objects) ----------------------

FiniteAction* moveTo(float seconds, Vec2 position);
FiniteAction* moveBy(float seconds, Vec2 delta);
FiniteAction* rotateTo(float seconds, float degrees);
FiniteAction* rotateBy(float seconds, float degrees);
FiniteAction* scaleTo(float seconds, float scale);
FiniteAction* scaleTo(float seconds, float scaleX, float scaleY);
FiniteAction* scaleBy(float seconds, float factor);
FiniteAction* scaleBy(float seconds, float factorX, float factorY);
FiniteAction* fadeIn(float seconds);
FiniteAction* fadeOut(float seconds);
FiniteAction* fadeTo(float seconds, uint8_t opacity);
FiniteAction* tintTo(float seconds, Color3 color);
FiniteAction* wait(float seconds);
FiniteAction* call(std::function<void()> callback);
FiniteAction* show();
FiniteAction* hide();
FiniteAction* place(Vec2 position);
FiniteAction* removeSelf();

FiniteAction* sequence(std::initializer_list<FiniteAction*> actions);
FiniteAction* sequence(const std::vector<FiniteAction*>& actions);
FiniteAction* spawn(std::initializer_list<FiniteAction*> actions);
FiniteAction* repeat(FiniteAction* action, int times);
Action* repeatForever(FiniteAction* action);

// Frame animation: shows each picture for `secondsPerFrame`, `passes` times in a row.
// When `restoreOriginal` is set the node gets its first picture back at the end.
FiniteAction* frameAnimation(const std::vector<std::string>& pictures, float secondsPerFrame, int passes = 1,
                             bool restoreOriginal = false);

// Runs the inner action's progress through an easing curve.
enum class Ease {
    Linear,
    SineIn, SineOut, SineInOut,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
    ElasticIn, ElasticOut, ElasticInOut,
};
FiniteAction* eased(Ease ease, FiniteAction* action, float elasticPeriod = 0.3f);
// The curve itself (t in [0, 1]); `period` is used by the elastic curves.
float easeValue(Ease ease, float t, float period = 0.3f);
// "sineInOut" → Ease::SineInOut; false for an unknown name.
bool easeFromName(const std::string& name, Ease& out);

}  // namespace engine
