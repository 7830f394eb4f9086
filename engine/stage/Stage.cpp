/*
 * Holds the running scene, carries out the change from one scene to the next, and drives the other
 * systems one fixed step at a time. During a fade two scenes are held: running_ is already the new
 * one and outgoing_ the old. replaceScene() sets this up and finishTransition() ends it, called
 * from step() when the time is up, or at once for a cut or when another replace arrives.
 */
#include "engine/stage/Stage.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/stage/Scheduler.h"
#include "engine/store/Settings.h"

namespace engine {

Stage& Stage::instance() {
    static Stage stage;
    return stage;
}

void Stage::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene, 0);
        return;
    }
    running_ = scene;
    traceEvent("replace").str("scene", scene->title()).num("fade", 0);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    traceEvent("enter").str("scene", scene->title());
}

void Stage::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene || scene == running_.get()) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // outgoing_ has room for one scene. Ending the earlier fade also lets its incoming scene
    // finish entering before it is told to leave.
    if (inTransition()) finishTransition();

    // Keeps the old scene alive when running_ is overwritten on the next line.
    RefPtr<Scene> old = running_;
    running_ = scene;
    int fadeSteps = std::max(0, secondsToSteps(fadeSeconds));
    traceEvent("replace").str("scene", scene->title()).num("fade", stepsToSeconds(fadeSteps));
    // Sounds asked for from here on are the new scene's.
    Audio::instance().sceneReplaced();
    old->onExitTransitionDidStart();
    scene->onEnter();
    outgoing_ = old;
    transitionSteps_ = fadeSteps;
    transitionStart_ = steps_;
    // Called for a cut as well; inTransition() is then already false.
    if (transitionListener_) transitionListener_();
    if (fadeSteps == 0) finishTransition();
}

void Stage::finishTransition() {
    // The fade's state is cleared before the old scene's callbacks run, so they see no transition
    // and a replace made from them does not end this one twice.
    RefPtr<Scene> old = std::move(outgoing_);
    outgoing_ = nullptr;
    transitionSteps_ = 0;
    if (old) {
        old->onExit();
        old->cleanup();
        old->removeAllChildren();
    }
    // Its effects go with it (those still sounding stay until they end).
    if (old) Audio::instance().sceneLeft();
    // The stage lets go of the old scene before the new one hears that its entrance is finished.
    old = nullptr;
    if (running_) {
        running_->onEnterTransitionDidFinish();
        traceEvent("enter").str("scene", running_->title());
    }
}

float Stage::transitionProgress() const {
    if (!inTransition()) return 0;
    // Six steps into a fade of 15 gives 0.4. The check above keeps the divisor from being zero.
    return std::min(1.0f, float(steps_ - transitionStart_) / float(transitionSteps_));
}

void Stage::step() {
    ++steps_;
    // Tasks posted while running these go to the next step.
    std::vector<std::function<void()>> tasks;
    tasks.swap(posted_);
    for (auto& task : tasks) task();
    // A hook may add or remove hooks: removal only marks, the list is compacted after.
    runningHooks_ = true;
    for (size_t i = 0; i < hooks_.size(); ++i) {
        // Empty when an earlier hook in this round removed it.
        if (hooks_[i].hook) hooks_[i].hook();
    }
    runningHooks_ = false;
    std::erase_if(hooks_, [](const Hook& hook) { return !hook.hook; });
    for (Hook& hook : addedHooks_) hooks_.push_back(std::move(hook));
    addedHooks_.clear();
    if (!paused_) {
        Scheduler::instance().step();
        ActionManager::instance().step();
        // A fade of 30 steps begun in step 100 ends in step 130, after that step's timers and
        // actions.
        if (inTransition() && steps_ - transitionStart_ >= transitionSteps_) finishTransition();
    } else if (inTransition()) {
        ++transitionStart_;  // a fade stands still in the background
    }
    // Drained after timers and actions, so what they autorelease lasts until the end of the step,
    // paused or not.
    AutoreleasePool::instance().drain();
    Settings::instance().flush();
}

void Stage::pause() { paused_ = true; }
void Stage::resume() { paused_ = false; }

void Stage::post(std::function<void()> task) { posted_.push_back(std::move(task)); }

int Stage::addStepHook(std::function<void()> hook) {
    // Added while hooks run: joins after this round (the list must not move under them).
    (runningHooks_ ? addedHooks_ : hooks_).push_back({nextHookId_, std::move(hook)});
    return nextHookId_++;
}

void Stage::removeStepHook(int id) {
    for (Hook& hook : hooks_) {
        if (hook.id == id) hook.hook = nullptr;
    }
    // These are not being walked, so they can be erased at once even while hooks run.
    std::erase_if(addedHooks_, [id](const Hook& hook) { return hook.id == id; });
    if (!runningHooks_) std::erase_if(hooks_, [](const Hook& hook) { return !hook.hook; });
}

void Stage::reset() {
    if (outgoing_) {
        outgoing_->onExit();
        outgoing_->cleanup();
        outgoing_->removeAllChildren();
    }
    if (running_) {
        // Scenes leave while the scheduler and the action manager still hold their entries; both
        // are cleared afterwards, and the pool is drained last to free what the teardown released
        // into it.
        running_->onExit();
        running_->cleanup();
        running_->removeAllChildren();
    }
    outgoing_ = nullptr;
    running_ = nullptr;
    transitionSteps_ = 0;
    posted_.clear();
    hooks_.clear();
    addedHooks_.clear();
    ActionManager::instance().clear();
    Scheduler::instance().clear();
    AutoreleasePool::instance().drain();
    // nextHookId_ is not restarted, so an id from before the reset cannot remove a later hook.
    steps_ = 0;
    paused_ = ended_ = false;
}

}  // namespace engine
