/*
 * Runs callbacks after a counted number of fixed steps, each timer being identified by its target
 * node and key. Removal only marks a timer; marked ones are swept out once no step is in progress,
 * so indices stay valid while callbacks run.
 */
#include "engine/stage/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Compaction.h"

namespace engine {

Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

// `repeat` counts the calls after the first: 0 fires once, 2 fires three times, -1 goes on until
// unscheduled. Delay and interval are at least one step.
void Scheduler::schedule(Node* target, std::string_view key, float interval, int repeat, float delay,
                         std::function<void(float)> callback) {
    if (!target) return;
    unschedule(target, key);
    int delaySteps = std::max(1, secondsToSteps(delay));
    addEntry(timers_, dead_, Timer{RefPtr<Node>(target), std::string(key), std::max(1, secondsToSteps(interval)),
                                   repeat, delaySteps, std::move(callback)});
}

void Scheduler::unschedule(const Node* target, std::string_view key) {
    for (Timer& timer : timers_)
        if (timer.target.get() == target && timer.key == key) timer.removed = true;
    compact();
}

void Scheduler::unscheduleAll(const Node* target) {
    for (Timer& timer : timers_)
        if (timer.target.get() == target) timer.removed = true;
    compact();
}

// A one-shot timer already counts as gone inside its own callback.
bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
        return !timer.removed && timer.target.get() == target && timer.key == key;
    });
}

void Scheduler::step() {
    stepping_ = true;
    // Timers added by callbacks lie beyond this count and wait for the next step.
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].removed || !timers_[i].target->isRunning()) continue;
        if (--timers_[i].countdown > 0) continue;
        // The nominal interval, even when the first delay was different.
        float dt = static_cast<float>(timers_[i].intervalSteps) * kStepSeconds;
        if (timers_[i].remainingRepeats == 0) {
            // Timer state is settled before the call, so whatever the callback schedules or
            // unschedules stands.
            timers_[i].removed = true;
        } else {
            if (timers_[i].remainingRepeats > 0) --timers_[i].remainingRepeats;
            timers_[i].countdown = timers_[i].intervalSteps;
        }
        // The callback may schedule (growing timers_) or unschedule: call a copy.
        auto callback = timers_[i].callback;
        RefPtr<Node> keep = timers_[i].target;
        callback(dt);
    }
    stepping_ = false;
    compact();
}

void Scheduler::compact() {
    if (stepping_) return;
    compactRemoved(timers_, dead_);
}

void Scheduler::clear() {
    std::vector<Timer> dead;
    // Timers are destroyed after timers_ is already empty, so a node released by them finds no
    // half-cleared list.
    dead.swap(timers_);
}

}  // namespace engine
