// The stage runs one scene at a time and advances the game in fixed steps of 1/30 s.
// One step, in order: tasks posted from outside (Java messages, network and capture
// completions), step hooks, timers and node updates, actions, the scene fade, the
// frame pool, the settings flush. Simulated time is steps / kStepsPerSecond seconds.
//
// Replacing a scene fades through black for d seconds: at the call the new scene
// enters and becomes the running scene, the old one is told it is leaving and gets no
// more input but keeps animating; after d the old one has left and is destroyed and
// the new one's entrance has finished. A replace during a fade ends that fade first.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/StepRate.h"
#include "engine/scene/Scene.h"

namespace engine {

class Stage {
public:
    static Stage& instance();

    // Shows the first scene at once (entered and entrance finished at the call).
    void runWithScene(Scene* scene);
    // Fades from the running scene to `scene` over `fadeSeconds` (0: at once).
    void replaceScene(Scene* scene, float fadeSeconds);
    // The scene in charge: during a fade, the incoming one.
    Scene* runningScene() const { return running_.get(); }
    // During a fade, the scene being left; else nullptr.
    Scene* outgoingScene() const { return outgoing_.get(); }
    bool inTransition() const { return transitionSteps_ > 0; }
    // 0..1 through the current fade (0 when there is none).
    float transitionProgress() const;

    // One fixed step of 1/30 s.
    void step();
    long long stepCount() const { return steps_; }
    double time() const { return stepsToSeconds(steps_); }

    // The frame loop stops in the background: steps still count time and deliver
    // posted tasks, but timers, actions and fades stand still.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Asks the main loop to end after this step.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // Runs `task` at the start of the next step (on the main thread).
    void post(std::function<void()> task);
    // Runs `hook` at the start of every step, after posted tasks; returns an id.
    int addStepHook(std::function<void()> hook);
    void removeStepHook(int id);
    // Called when a fade starts (the input layer cancels claimed touches).
    void setTransitionListener(std::function<void()> listener) { transitionListener_ = std::move(listener); }

    // Work that waits on the real world (an HTTP request, a download) holds real
    // time: while any is held, a headless host paces its steps to the wall clock.
    void holdRealTime() { ++realTimeHolds_; }
    void releaseRealTime() { if (realTimeHolds_ > 0) --realTimeHolds_; }
    bool needsRealTime() const { return realTimeHolds_ > 0; }

    // Tears everything down: scenes, actions, timers, pool (tests, shutdown).
    void reset();

private:
    void finishTransition();

    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;
    int transitionSteps_ = 0;  // length of the current fade; 0 = none
    long long transitionStart_ = 0;  // step the fade began in
    long long steps_ = 0;
    bool paused_ = false;
    bool ended_ = false;
    std::vector<std::function<void()>> posted_;
    struct Hook {
        int id;
        std::function<void()> hook;
    };
    std::vector<Hook> hooks_;
    std::vector<Hook> addedHooks_;
    int nextHookId_ = 1;
    bool runningHooks_ = false;
    std::function<void()> transitionListener_;
    int realTimeHolds_ = 0;
};

}  // namespace engine
