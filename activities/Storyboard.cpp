/*
 * Collects a script's beats in call order and joins them into one sequence when it is run. Most
 * calls go through `then`, which wraps a callback as a beat, so their work happens when the
 * sequence reaches it; `wait`, `act` and the `play` and `loop` that take a timeline pointer append
 * an action directly. Callbacks run after the building call has returned, so they keep their own
 * copies of names and look the activity up again before using it.
 */
#include "activities/Storyboard.h"

#include <string>

#include "activities/ActivityScene.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Node.h"

Storyboard::Storyboard(ActivityScene* scene) : scene_(scene) {}

Storyboard& Storyboard::wait(float seconds) {
    beats_.push_back(engine::wait(seconds));
    return *this;
}

Storyboard& Storyboard::then(std::function<void()> beat) {
    beats_.push_back(engine::call(std::move(beat)));
    return *this;
}

Storyboard& Storyboard::sound(std::string_view path) {
    return then([scene = scene_, file = std::string(path)] {
        if (ActivityScene* alive = scene.get()) alive->playEffect(file, false);
    });
}

Storyboard& Storyboard::loopSound(std::string_view path) {
    return then([scene = scene_, file = std::string(path)] {
        if (ActivityScene* alive = scene.get()) alive->playEffect(file, true);
    });
}

Storyboard& Storyboard::stopSounds() {
    return then([scene = scene_] {
        if (ActivityScene* alive = scene.get()) alive->stopAllEffect();
    });
}

// Takes a timeline already found while the script is built; the label form searches for it only at
// the beat.
Storyboard& Storyboard::play(engine::Timeline* timeline, std::string_view name) {
    beats_.push_back(engine::playTimeline(timeline, name, false));
    return *this;
}

Storyboard& Storyboard::loop(engine::Timeline* timeline, std::string_view name) {
    beats_.push_back(engine::playTimeline(timeline, name, true));
    return *this;
}

// Shared by the label forms of `play`, `loop` and `hold`. With one name, `play("tile1Ani")`
// becomes label "tile1Ani" and animation "tile1Ani", so both lookups use the same word.
Storyboard& Storyboard::onTimeline(std::string_view label, std::function<void(engine::Timeline&)> beat) {
    return then([scene = scene_, label = std::string(label), beat = std::move(beat)] {
        ActivityScene* alive = scene.get();
        if (engine::Timeline* timeline = alive ? alive->timeline(label) : nullptr) beat(*timeline);
    });
}

Storyboard& Storyboard::play(std::string_view label, std::string_view name) {
    return onTimeline(label, [name = std::string(name)](engine::Timeline& timeline) { timeline.play(name, false); });
}

Storyboard& Storyboard::loop(std::string_view label, std::string_view name) {
    return onTimeline(label, [name = std::string(name)](engine::Timeline& timeline) { timeline.play(name, true); });
}

Storyboard& Storyboard::hold(std::string_view label, int frame) {
    return onTimeline(label, [frame](engine::Timeline& timeline) { timeline.gotoFrameAndPause(frame); });
}

Storyboard& Storyboard::arm(const Tool& tool, std::function<void()> arrived) {
    // A null function is empty, so the beat skips its extras.
    return arm(tool, std::move(arrived), nullptr);
}

Storyboard& Storyboard::arm(const Tool& tool, std::function<void()> arrived,
                            std::function<void(ArmedTool&)> extras) {
    // From now until the beat, a tap on the tool is a tap too early (it wiggles).
    if (ActivityScene* scene = scene_.get()) scene->hints().toolComing(tool);
    // The row is captured by reference, not copied: `tool` must outlive the script, so never pass
    // a temporary.
    return then([scene = scene_, &tool, arrived = std::move(arrived), extras = std::move(extras)] {
        ActivityScene* alive = scene.get();
        if (!alive) return;
        ArmedTool& armed = alive->arm(tool, arrived);
        // Runs after arming, since the extras need the armed use that `arm` returns.
        if (extras) extras(armed);
    });
}

Storyboard& Storyboard::burst(engine::ParticleSystem* effect) {
    return then([effect = engine::WeakHandle<engine::ParticleSystem>(effect)] {
        if (engine::ParticleSystem* alive = effect.get()) alive->restart();
    });
}

Storyboard& Storyboard::show(engine::Node* node) {
    return then([node = engine::WeakHandle<engine::Node>(node)] {
        if (engine::Node* alive = node.get()) alive->setVisible(true);
    });
}

Storyboard& Storyboard::hide(engine::Node* node) {
    return then([node = engine::WeakHandle<engine::Node>(node)] {
        if (engine::Node* alive = node.get()) alive->setVisible(false);
    });
}

Storyboard& Storyboard::act(engine::FiniteAction* action) {
    beats_.push_back(action);
    return *this;
}

Storyboard& Storyboard::start(engine::Node* node, engine::FiniteAction* action) {
    // Kept alive by the callback until the beat comes.
    engine::RefPtr<engine::FiniteAction> held(action);
    // If the node is gone, the action never runs and is let go with the callback.
    return then([node = engine::WeakHandle<engine::Node>(node), held] {
        if (engine::Node* alive = node.get()) alive->runAction(held.get());
    });
}

// The beats stay in the list, so a second call would put the same action objects into another
// sequence: build each script once.
engine::FiniteAction* Storyboard::build() const {
    if (beats_.empty()) return engine::wait(0);
    return engine::sequence(beats_);
}

engine::Action* Storyboard::runOn(engine::Node* node) const {
    // Nothing is built without a node, so callers that keep the result must expect null.
    if (!node) return nullptr;
    return node->runAction(build());
}
