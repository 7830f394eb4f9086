#include "activities/Storyboard.h"

#include <string>

#include "activities/ActivityScene.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Node.h"

Storyboard& Storyboard::wait(float seconds) {
    beats_.push_back(engine::wait(seconds));
    return *this;
}

Storyboard& Storyboard::then(std::function<void()> beat) {
    beats_.push_back(engine::call(std::move(beat)));
    return *this;
}

Storyboard& Storyboard::sound(std::string_view path) {
    ActivityScene* scene = scene_;
    return then([scene, file = std::string(path)] { scene->playEffect(file, false); });
}

Storyboard& Storyboard::loopSound(std::string_view path) {
    ActivityScene* scene = scene_;
    return then([scene, file = std::string(path)] { scene->playEffect(file, true); });
}

Storyboard& Storyboard::stopSounds() {
    ActivityScene* scene = scene_;
    return then([scene] { scene->stopAllEffect(); });
}

Storyboard& Storyboard::play(engine::Timeline* timeline, std::string_view name) {
    beats_.push_back(engine::playTimeline(timeline, name, false));
    return *this;
}

Storyboard& Storyboard::loop(engine::Timeline* timeline, std::string_view name) {
    beats_.push_back(engine::playTimeline(timeline, name, true));
    return *this;
}

Storyboard& Storyboard::play(std::string_view label, std::string_view name) {
    ActivityScene* scene = scene_;
    return then([scene, label = std::string(label), name = std::string(name)] {
        if (engine::Timeline* timeline = scene->timeline(label)) timeline->play(name, false);
    });
}

Storyboard& Storyboard::loop(std::string_view label, std::string_view name) {
    ActivityScene* scene = scene_;
    return then([scene, label = std::string(label), name = std::string(name)] {
        if (engine::Timeline* timeline = scene->timeline(label)) timeline->play(name, true);
    });
}

Storyboard& Storyboard::hold(std::string_view label, int frame) {
    ActivityScene* scene = scene_;
    return then([scene, label = std::string(label), frame] {
        if (engine::Timeline* timeline = scene->timeline(label)) timeline->gotoFrameAndPause(frame);
    });
}

Storyboard& Storyboard::arm(const Tool& tool, std::function<void()> arrived) {
    ActivityScene* scene = scene_;
    // From now until the beat, a tap on the tool is a tap too early (it wiggles).
    scene->hint.toolComing(tool);
    return then([scene, &tool, arrived = std::move(arrived)] { scene->arm(tool, arrived); });
}

Storyboard& Storyboard::burst(engine::ParticleSystem* effect) {
    return then([effect] {
        if (effect) effect->restart();
    });
}

Storyboard& Storyboard::show(engine::Node* node) {
    return then([node] {
        if (node) node->setVisible(true);
    });
}

Storyboard& Storyboard::hide(engine::Node* node) {
    return then([node] {
        if (node) node->setVisible(false);
    });
}

Storyboard& Storyboard::act(engine::FiniteAction* action) {
    beats_.push_back(action);
    return *this;
}

Storyboard& Storyboard::start(engine::Node* node, engine::FiniteAction* action) {
    // Kept alive by the callback until the beat comes.
    engine::RefPtr<engine::FiniteAction> held(action);
    return then([node, held] {
        if (node) node->runAction(held.get());
    });
}

engine::FiniteAction* Storyboard::build() const {
    if (beats_.empty()) return engine::wait(0);
    return engine::sequence(beats_);
}

engine::Action* Storyboard::runOn(engine::Node* node) const {
    if (!node) return nullptr;
    return node->runAction(build());
}
