// The concrete actions. Each captures what it needs from its target when it starts,
// so an action started on a moved node moves from where the node is then.
#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Resets the progress, so the same object can run again, as the repeats need.
void FiniteAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    stepped_ = false;
}

// Counts first and updates after, so the first step already shows progress: a 3-step action gets
// 1/3, 2/3 and then exactly 1. stepped_ keeps an action of zero steps from counting as done before
// it has run once.
void FiniteAction::step() {
    stepped_ = true;
    // Without this branch a zero length would divide by zero below.
    if (steps_ == 0) {
        update(1);
        return;
    }
    if (elapsed_ < steps_) ++elapsed_;
    update(static_cast<float>(elapsed_) / static_cast<float>(steps_));
}

namespace {

// The result is autoreleased, so whoever takes it must retain it: composites do so in their RefPtr
// members, the manager in its entry.
template <class T, class... Args>
T* make(Args&&... args) {
    return makeAutoreleased<T>(std::forward<Args>(args)...);
}

// Not clamped: a t outside 0..1 carries on past either end, which is how overshooting eases show.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Moves to a point, or by an offset when relative_ is set. The absolute form writes a position on
// its fixed line each step and so overrides other changes to the node.
class MoveAction : public FiniteAction {
public:
    MoveAction(int steps, Vec2 value, bool relative) : FiniteAction(steps), value_(value), relative_(relative) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        from_ = target->position();
        last_ = from_;
        delta_ = relative_ ? value_ : value_ - from_;
    }
    void update(float t) override {
        if (!target_) return;
        // A relative move stacks with whatever else moves the node meanwhile (a drag,
        // another move): it carries the node's own displacement along.
        if (relative_) from_ += target_->position() - last_;
        // Example of a relative move by 30 in 3 steps from x = 0: step 1 sets 10, a drag then puts
        // the node at 15, step 2 shifts from_ to 5 and sets 25, and step 3 ends at 35.
        last_ = from_ + delta_ * t;
        target_->setPosition(last_);
    }

private:
    Vec2 value_, from_, delta_, last_;
    bool relative_;
};

class RotateAction : public FiniteAction {
public:
    RotateAction(int steps, float value, bool relative) : FiniteAction(steps), value_(value), relative_(relative) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        from_ = target->rotation();
        // A plain difference of the angles, not the shorter way round: from 350 to 10 the node
        // turns back by 340 degrees.
        delta_ = relative_ ? value_ : value_ - from_;
    }
    void update(float t) override {
        if (target_) target_->setRotation(from_ + delta_ * t);
    }

private:
    float value_, from_ = 0, delta_ = 0;
    bool relative_;
};

class ScaleAction : public FiniteAction {
public:
    ScaleAction(int steps, float x, float y, bool relative) : FiniteAction(steps), x_(x), y_(y), relative_(relative) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        fromX_ = target->scaleX();
        fromY_ = target->scaleY();
        // A relative scale multiplies the scale found at the start: a factor of 2 on a node at 1.5
        // ends at 3.
        toX_ = relative_ ? fromX_ * x_ : x_;
        toY_ = relative_ ? fromY_ * y_ : y_;
    }
    void update(float t) override {
        if (target_) target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
    }

private:
    float x_, y_, fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
    bool relative_;
};

class FadeAction : public FiniteAction {
public:
    FadeAction(int steps, uint8_t to) : FiniteAction(steps), to_(to) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        from_ = target->opacity();
    }
    void update(float t) override {
        if (!target_) return;
        // An ease may push t past 1: fading 0 to 255 at t = 1.1 gives 280.5, which would not fit
        // in the byte without the clamp.
        float value = std::clamp(lerp(from_, to_, t), 0.0f, 255.0f);
        target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
    }

private:
    float to_, from_ = 255;
};

class TintAction : public FiniteAction {
public:
    TintAction(int steps, Color3 to) : FiniteAction(steps), to_(to) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        from_ = target->color();
    }
    void update(float t) override {
        if (!target_) return;
        // Each channel is clamped and rounded by itself, for the same overshoot as in a fade.
        auto channel = [t](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.0f, 255.0f)));
        };
        target_->setColor({channel(from_.r, to_.r), channel(from_.g, to_.g), channel(from_.b, to_.b)});
    }

private:
    Color3 to_, from_;
};

// Changes nothing on the node; its length alone counts, as a gap in a sequence or as a minimum
// length in a spawn.
class WaitAction : public FiniteAction {
public:
    using FiniteAction::FiniteAction;
    void update(float) override {}
};

// Instant actions fire once per run, when their progress reaches its end.
class InstantAction : public FiniteAction {
public:
    InstantAction() : FiniteAction(0) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        // Arms the action again, so each pass of a repeat fires it once more.
        fired_ = false;
    }
    void update(float t) override {
        // A spawn sends its instant children a progress of 1 on each of its steps; fired_ lets
        // just the first of them through.
        if (fired_ || t < 1 || !target_) return;
        fired_ = true;
        fire(target_);
    }
    virtual void fire(Node* target) = 0;

private:
    bool fired_ = false;
};

class CallAction : public InstantAction {
public:
    // An empty function is accepted and does nothing when its turn comes.
    explicit CallAction(std::function<void()> callback) : callback_(std::move(callback)) {}
    void fire(Node*) override {
        // Keep the callable alive even if the callback stops this very action.
        RefPtr<CallAction> keep(this);
        if (callback_) callback_();
    }

private:
    std::function<void()> callback_;
};

class VisibilityAction : public InstantAction {
public:
    explicit VisibilityAction(bool visible) : visible_(visible) {}
    void fire(Node* target) override { target->setVisible(visible_); }

private:
    bool visible_;
};

class PlaceAction : public InstantAction {
public:
    explicit PlaceAction(Vec2 position) : position_(position) {}
    void fire(Node* target) override { target->setPosition(position_); }

private:
    Vec2 position_;
};

class RemoveSelfAction : public InstantAction {
public:
    // The manager's entry still holds the node during the step, so leaving the parent does not
    // free it in the middle of its own action.
    void fire(Node* target) override { target->removeFromParent(true); }
};

// Children run one after another; a child's share of the progress is its share of
// the steps. Instant children run on the step where the one before them ends.
class SequenceAction : public FiniteAction {
public:
    // Null entries are skipped, so a caller may leave an optional part out. The base gets 0
    // because the length is known only after the loop. For a wait of 3 steps, a call and a move of
    // 6, starts_ becomes 0, 3, 3 and the length 9.
    explicit SequenceAction(const std::vector<FiniteAction*>& actions) : FiniteAction(0) {
        int start = 0;
        for (FiniteAction* action : actions) {
            if (!action) continue;
            children_.emplace_back(action);
            starts_.push_back(start);
            start += action->steps();
        }
        steps_ = start;
        started_.assign(children_.size(), false);
        finished_.assign(children_.size(), false);
    }
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        std::fill(started_.begin(), started_.end(), false);
        std::fill(finished_.begin(), finished_.end(), false);
    }
    // Walks the children from the first on each update: those already passed are finished once
    // with a progress of 1, the one holding the position gets its share, and those behind it wait.
    // With a wait of 3, a call and a move of 6, step 3 finishes the wait, fires the call and
    // starts the move at progress 0; step 4 gives the move 1/6.
    void update(float t) override {
        Node* target = target_;
        if (!target) return;
        // A callback may release the last owner of this sequence, and the loop still reads its
        // members afterwards.
        RefPtr<SequenceAction> keep(this);
        // With instant children only there is no length to scale by; position 0 reaches all of
        // their starts, so they all run in the same step.
        float position = steps_ > 0 ? t * static_cast<float>(steps_) : (t >= 1 ? 0.0f : -1.0f);
        size_t count = children_.size();
        for (size_t i = 0; i < count; ++i) {
            float start = static_cast<float>(starts_[i]);
            int length = children_[i]->steps();
            bool last = i + 1 == count;
            if (i > 0 && position < start) {
                // Not reached (or reached and left again under a bouncing ease).
                for (size_t j = i; j < count; ++j)
                    if (children_[j]->steps() > 0) started_[j] = finished_[j] = false;
                return;
            }
            // A child is started only when its turn comes, so it takes its starting values from
            // where the children before it left the node.
            if (!started_[i]) {
                started_[i] = true;
                finished_[i] = false;
                children_[i]->startWithTarget(target);
            }
            // The last child is left out of the second test, so a progress beyond 1 reaches it
            // unclipped and an overshooting ease can carry it past its end.
            if (length == 0 || (position >= start + static_cast<float>(length) && !last)) {
                if (!finished_[i]) {
                    finished_[i] = true;
                    children_[i]->update(1);
                }
                if (!target_) return;  // a callback stopped the sequence
                continue;
            }
            // When an ease swings back into a finished child, this lets it get its closing update
            // again on the way out.
            finished_[i] = false;
            children_[i]->update((position - start) / static_cast<float>(length));
            // Timed children further on will start afresh, with new starting values, when they are
            // reached again. Instant ones keep their marks and so fire once per run, however often
            // the position crosses them.
            for (size_t j = i + 1; j < count; ++j)
                if (children_[j]->steps() > 0) started_[j] = finished_[j] = false;
            return;
        }
    }

private:
    std::vector<RefPtr<FiniteAction>> children_;
    std::vector<int> starts_;
    std::vector<bool> started_, finished_;
};

// Runs its children side by side and lasts as long as the longest one. Null entries are skipped.
class SpawnAction : public FiniteAction {
public:
    explicit SpawnAction(const std::vector<FiniteAction*>& actions) : FiniteAction(0) {
        for (FiniteAction* action : actions) {
            if (!action) continue;
            children_.emplace_back(action);
            steps_ = std::max(steps_, action->steps());
        }
    }
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        // All children read their starting values before any of them has changed the node.
        for (auto& child : children_) child->startWithTarget(target);
    }
    void update(float t) override {
        RefPtr<SpawnAction> keep(this);
        // The position is counted in steps, so each child keeps its own pace. With children of 3
        // and 6 steps, step 3 gives them 1 and 0.5; from then on the short one is sent 1 again on
        // each step, so a finished move to a point goes on holding the node there.
        float position = t * static_cast<float>(steps_);
        for (auto& child : children_) {
            // Tested before each child, as a callback in the one before may have stopped the
            // spawn.
            if (!target_) return;
            int length = child->steps();
            float local = length == 0 ? 1.0f : position / static_cast<float>(length);
            // On the final update a quotient rounded to just under 1 must not leave a child short
            // of its end.
            if (steps_ == 0 || t >= 1) local = std::max(local, 1.0f);
            child->update(length > 0 && position >= length && t <= 1 ? 1.0f : local);
        }
    }

private:
    std::vector<RefPtr<FiniteAction>> children_;
};

class RepeatAction : public FiniteAction {
public:
    // `inner` must not be null, since its length is read here. A negative count is taken as 0,
    // which makes an action that does nothing and ends after one step.
    RepeatAction(FiniteAction* inner, int times)
        : FiniteAction(inner->steps() * std::max(times, 0)), inner_(inner), times_(std::max(times, 0)) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        passesDone_ = 0;
        innerStarted_ = false;
    }
    void update(float t) override {
        if (times_ == 0 || !target_) return;
        RefPtr<RepeatAction> keep(this);
        float position = t * static_cast<float>(times_);
        // The number of passes that should be complete by now. An inner action of 3 steps repeated
        // twice reaches 1 at step 3 (t = 0.5) and 2 at step 6.
        int reached = t >= 1 ? times_ : std::clamp(static_cast<int>(std::floor(position)), 0, times_);
        // Closes each pass with a progress of exactly 1, and catches up when several end in one
        // update: three repeats of an instant action have no length and all run in a single step.
        // The test of target_ ends the loop when a callback stops the repeat.
        while (passesDone_ < reached && target_) {
            startInnerIfNeeded();
            inner_->update(1);
            innerStarted_ = false;
            ++passesDone_;
        }
        if (passesDone_ >= times_ || !target_) return;
        startInnerIfNeeded();
        // The rest of the position is the progress of the current pass; at the very step where a
        // pass ends, the next one starts at 0.
        inner_->update(position - static_cast<float>(passesDone_));
    }

private:
    // Each pass starts the inner action again from the node's present state, so a relative move by
    // 10 repeated three times ends 30 away.
    void startInnerIfNeeded() {
        if (innerStarted_) return;
        innerStarted_ = true;
        inner_->startWithTarget(target_);
    }
    RefPtr<FiniteAction> inner_;
    int times_;
    int passesDone_ = 0;
    bool innerStarted_ = false;
};

// Has no length, so it is not a FiniteAction and cannot be put inside a sequence or a repeat. It
// runs until it is stopped from outside.
class RepeatForeverAction : public Action {
public:
    explicit RepeatForeverAction(FiniteAction* inner) : inner_(inner) {}
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        elapsed_ = 0;
        inner_->startWithTarget(target);
    }
    void step() override {
        if (!target_) return;
        RefPtr<RepeatForeverAction> keep(this);
        int length = inner_->steps();
        // An instant inner action runs once per step and is started again at once, which arms it
        // for the next step.
        if (length == 0) {
            inner_->update(1);
            if (target_) inner_->startWithTarget(target_);
            return;
        }
        ++elapsed_;
        inner_->update(static_cast<float>(elapsed_) / static_cast<float>(length));
        // Restarts on the step that ends a pass, so no step is lost between passes: an inner
        // action of 3 steps has a period of exactly 3. target_ is null here if a callback stopped
        // the action.
        if (elapsed_ >= length && target_) {
            elapsed_ = 0;
            inner_->startWithTarget(target_);
        }
    }
    bool isDone() const override { return false; }

private:
    RefPtr<FiniteAction> inner_;
    int elapsed_ = 0;
};

// Takes its length from the inner action, which must not be null, and drives it through update()
// alone; the inner action's own step count is not used.
class EaseAction : public FiniteAction {
public:
    EaseAction(Ease ease, FiniteAction* inner, float period)
        : FiniteAction(inner->steps()), ease_(ease), period_(period), inner_(inner) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        inner_->startWithTarget(target);
    }
    void update(float t) override { inner_->update(easeValue(ease_, t, period_)); }
    // The inner action tests its own target_, so the stop has to be passed on: otherwise an eased
    // sequence stopped by one of its callbacks would carry on with its next child.
    void stop() override {
        inner_->stop();
        FiniteAction::stop();
    }

private:
    Ease ease_;
    float period_;
    RefPtr<FiniteAction> inner_;
};

class FrameAnimationAction : public FiniteAction {
public:
    // The base is initialised before the members, so pictures.size() is read before the list is
    // moved away.
    FrameAnimationAction(std::vector<std::string> pictures, int stepsPerFrame, int passes, bool restore)
        : FiniteAction(stepsPerFrame * static_cast<int>(pictures.size()) * std::max(passes, 0)),
          pictures_(std::move(pictures)),
          passes_(std::max(passes, 0)),
          restore_(restore) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        // No picture has index -1, so the first update of a run sets one.
        shown_ = -1;
        // On a node that is not a Sprite the action shows nothing but still takes its full time.
        sprite_ = dynamic_cast<Sprite*>(target);
        if (sprite_) original_ = sprite_->picturePath();
    }
    void update(float t) override {
        if (!sprite_ || pictures_.empty() || !target_) return;
        int total = static_cast<int>(pictures_.size()) * passes_;
        // The picture read at the start replaces the last frame on the final update; without
        // restore_ the last frame stays.
        if (t >= 1 && restore_) {
            sprite_->setPicture(original_);
            return;
        }
        // Counts frames over all passes, then wraps. With 3 pictures, 2 passes and 2 steps a frame
        // there are 12 steps: step 7 gives floor(3.5) = 3, which wraps to picture 0 of the second
        // pass. The clamp keeps t = 1 on the last frame instead of wrapping to the first.
        int index = std::clamp(static_cast<int>(std::floor(t * static_cast<float>(total))), 0, total - 1);
        index %= static_cast<int>(pictures_.size());
        if (index == shown_) return;
        shown_ = index;
        sprite_->setPicture(pictures_[static_cast<size_t>(index)]);
    }

private:
    std::vector<std::string> pictures_;
    int passes_;
    bool restore_;
    int shown_ = -1;
    Sprite* sprite_ = nullptr;  // the target, not owned
    std::string original_;
};

}  // namespace

// Lengths are rounded to whole steps, so a very short time may become 0 steps and take effect in a
// single step.
FiniteAction* moveTo(float s, Vec2 p) { return make<MoveAction>(secondsToSteps(s), p, false); }
FiniteAction* moveBy(float s, Vec2 d) { return make<MoveAction>(secondsToSteps(s), d, true); }
FiniteAction* rotateTo(float s, float deg) { return make<RotateAction>(secondsToSteps(s), deg, false); }
FiniteAction* rotateBy(float s, float deg) { return make<RotateAction>(secondsToSteps(s), deg, true); }
FiniteAction* scaleTo(float s, float k) { return make<ScaleAction>(secondsToSteps(s), k, k, false); }
FiniteAction* scaleTo(float s, float x, float y) { return make<ScaleAction>(secondsToSteps(s), x, y, false); }
FiniteAction* scaleBy(float s, float k) { return make<ScaleAction>(secondsToSteps(s), k, k, true); }
FiniteAction* scaleBy(float s, float x, float y) { return make<ScaleAction>(secondsToSteps(s), x, y, true); }
// Starts from the opacity the node has, not from 0: a node already at 255 shows no change unless
// it was made transparent first.
FiniteAction* fadeIn(float s) { return make<FadeAction>(secondsToSteps(s), 255); }
FiniteAction* fadeOut(float s) { return make<FadeAction>(secondsToSteps(s), 0); }
FiniteAction* fadeTo(float s, uint8_t o) { return make<FadeAction>(secondsToSteps(s), o); }
FiniteAction* tintTo(float s, Color3 c) { return make<TintAction>(secondsToSteps(s), c); }
FiniteAction* wait(float s) { return make<WaitAction>(secondsToSteps(s)); }
FiniteAction* call(std::function<void()> callback) { return make<CallAction>(std::move(callback)); }
FiniteAction* show() { return make<VisibilityAction>(true); }
FiniteAction* hide() { return make<VisibilityAction>(false); }
FiniteAction* place(Vec2 p) { return make<PlaceAction>(p); }
FiniteAction* removeSelf() { return make<RemoveSelfAction>(); }

// An action holds its own progress and starting values, so one object must not be put into two
// composites that run at the same time; each would overwrite the other's state.
FiniteAction* sequence(std::initializer_list<FiniteAction*> actions) {
    return make<SequenceAction>(std::vector<FiniteAction*>(actions));
}
FiniteAction* sequence(const std::vector<FiniteAction*>& actions) { return make<SequenceAction>(actions); }
FiniteAction* spawn(std::initializer_list<FiniteAction*> actions) {
    return make<SpawnAction>(std::vector<FiniteAction*>(actions));
}
FiniteAction* repeat(FiniteAction* action, int times) { return make<RepeatAction>(action, times); }
Action* repeatForever(FiniteAction* action) { return make<RepeatForeverAction>(action); }

FiniteAction* frameAnimation(const std::vector<std::string>& pictures, float secondsPerFrame, int passes,
                             bool restoreOriginal) {
    // At least one step a frame: 0.01 s would round to 0 and the whole animation would have no
    // length.
    int perFrame = std::max(1, secondsToSteps(secondsPerFrame));
    return make<FrameAnimationAction>(pictures, perFrame, passes, restoreOriginal);
}

FiniteAction* eased(Ease ease, FiniteAction* action, float elasticPeriod) {
    return make<EaseAction>(ease, action, elasticPeriod);
}

}  // namespace engine
