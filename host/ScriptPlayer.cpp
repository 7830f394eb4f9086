/*
 * Turns parsed commands into touches, back-key events, Java messages and host callbacks. advance()
 * first carries on with whatever pending_ holds, then plays commands in order until one returns
 * something other than 0: a step count, or -1 for a failure. Commands in progress share the step
 * counters, so only one can be under way at a time. Trace lines come in separately through
 * observe(), which sets marks that advance() reads. Counting goes by calls, so the host must run
 * the returned steps before it calls advance() again.
 */
#include "host/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/StepRate.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/JavaChannel.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/stage/Stage.h"
#include "host/DesktopJavaHost.h"
#include "host/Dump.h"

namespace host {

namespace {
constexpr double kPi = 3.14159265358979323846;
// A scrub goes round its circle once a second: a brisk rub for a small hand.
constexpr double kScrubTurnsPerSecond = 1.0;
}  // namespace

// A named target becomes the centre of its node's bounding box at this moment; a node that moves
// later does not take the touch along. On failure `out` is left as it was.
bool ScriptPlayer::resolve(const ScriptPoint& point, int line, engine::Vec2& out, std::string& error) {
    if (point.target.empty()) {
        out = point.design;
        return true;
    }
    engine::Node* node = resolveTarget(engine::Stage::instance().runningScene(), point.target);
    if (!node) {
        error = at(line) + "no node '@" + point.target + "' in the running scene";
        return false;
    }
    out = node->worldBoundingBox().center();
    return true;
}

// Phase 0 is began, 1 is moved, any other value is ended. `finger` indexes arrays of ten, so it
// must be 0 to 9. The finger's state is recorded before the interstitial check, so a press the
// interstitial takes still counts as down in fingerDown_.
void ScriptPlayer::touch(int phase, int finger, engine::Vec2 design) {
    using engine::TouchPhase;
    auto& dispatcher = engine::EventDispatcher::instance();
    fingerAt_[size_t(finger)] = design;
    fingerDown_[size_t(finger)] = phase == 0 || phase == 1 ? true : false;
    TouchPhase touchPhase = phase == 0 ? TouchPhase::Began : phase == 1 ? TouchPhase::Moved : TouchPhase::Ended;
    // A finger put down on the stand-in's interstitial is the interstitial's.
    if (touchPhase == TouchPhase::Began && DesktopJavaHost::holdsInput()) return;
    dispatcher.dispatchTouch(touchPhase, finger, design, engine::WindowMetrics::designToView(design));
}

int ScriptPlayer::continuePending() {
    switch (pending_) {
        case Pending::TapUp:
            touch(2, finger_, from_);
            pending_ = Pending::None;
            return 0;
        // The count rises before the move: with 4 steps the moves land at 1/4, 2/4, 3/4 and 4/4 of
        // the way, and the release follows the last one in the same call.
        case Pending::DragMove: {
            ++stepsDone_;
            float t = float(stepsDone_) / float(stepsTotal_);
            touch(1, finger_, from_ + (to_ - from_) * t);
            if (stepsDone_ < stepsTotal_) return 1;
            touch(2, finger_, to_);
            pending_ = Pending::None;
            return 0;
        }
        case Pending::Scrub: {
            ++stepsDone_;
            // After a quarter of a second the angle is pi/2, which puts the finger at from_ + (0,
            // radius). Working from the count, not a running sum, keeps rounding from building up.
            double angle = 2 * kPi * kScrubTurnsPerSecond * stepsDone_ / engine::kStepsPerSecond;
            touch(1, finger_, from_ + engine::Vec2(float(radius_ * std::cos(angle)), float(radius_ * std::sin(angle))));
            if (stepsDone_ < stepsTotal_) return 1;
            pending_ = Pending::None;  // the finger stays down
            return 0;
        }
        case Pending::None:
        case Pending::Until:
            return 0;
    }
    return 0;
}

// Has to run before the command plays, so that events it raises at once are heard. In "tap, until
// A, until B", the tap at index 0 sets untilRow_ to 1 and clears the marks. Playing A must not
// clear them again, or what B heard meanwhile would be lost.
void ScriptPlayer::armUntilRowAfter(size_t command) {
    using K = ScriptCommand::Kind;
    if (script_.commands[command].kind == K::Until) return;  // inside a row: it stays armed
    untilRow_ = command + 1;
    untilRowArmed_ = untilRow_ < script_.commands.size() && script_.commands[untilRow_].kind == K::Until;
    if (!untilRowArmed_) return;
    untilSeen_.assign(script_.commands.size(), false);
}

void ScriptPlayer::dropPlayed() {
    constexpr size_t kPlayedKept = 1024;  // dropped in batches: the erase is paid rarely
    // Erasing shifts the index of each command still held, so it is put off while untilRow_ or
    // untilWaiting_ may be in use.
    if (next_ < kPlayedKept || untilRowArmed_ || pending_ == Pending::Until) return;
    script_.commands.erase(script_.commands.begin(), script_.commands.begin() + std::ptrdiff_t(next_));
    next_ = 0;
    untilRow_ = untilWaiting_ = 0;
    untilSeen_.clear();
}

bool ScriptPlayer::waitsOnTrace() const {
    for (const ScriptCommand& command : script_.commands)
        if (command.kind == ScriptCommand::Kind::Until) return true;
    return false;
}

void ScriptPlayer::observe(const std::string& line) {
    if (!untilRowArmed_) return;
    for (size_t i = untilRow_; i < script_.commands.size() && i < untilSeen_.size(); ++i) {
        const ScriptCommand& until = script_.commands[i];
        if (until.kind != ScriptCommand::Kind::Until) break;
        // The scan goes on after a match: one line can satisfy several entries of the row, and an
        // entry once heard stays heard.
        if (!untilSeen_[i]) untilSeen_[i] = traceLineMatches(line, until.text, until.fields);
    }
}

std::string ScriptPlayer::at(int line) const { return script_.fileName + ":" + std::to_string(line) + ": "; }

bool ScriptPlayer::heard(size_t until) const { return until < untilSeen_.size() && untilSeen_[until]; }

int ScriptPlayer::advance(std::string& error) {
    if (pending_ == Pending::Until) {
        if (!heard(untilWaiting_)) {
            // Each call stands for one step. With stepsTotal_ at 3, the first two calls ask for
            // another step and the third fails, unless the event was heard by then.
            if (++stepsDone_ < stepsTotal_) return 1;
            const ScriptCommand& until = script_.commands[untilWaiting_];
            std::string what = until.text;
            for (const auto& [name, value] : until.fields) what += " " + name + "=" + value;
            error = at(until.line) + "no " + what + " within " + engine::formatNumber(until.seconds) + " s";
            pending_ = Pending::None;
            return -1;
        }
        pending_ = Pending::None;
    }
    if (pending_ != Pending::None) {
        if (int steps = continuePending()) return steps;
    }
    while (next_ < script_.commands.size()) {
        armUntilRowAfter(next_);
        // next_ moves on before play(), so an until finds itself at next_ - 1. The reference
        // points into the vector: nothing reached from play() may append or drop commands.
        const ScriptCommand& command = script_.commands[next_++];
        if (int steps = play(command, error)) return steps;
    }
    return 0;
}

int ScriptPlayer::play(const ScriptCommand& command, std::string& error) {
    using K = ScriptCommand::Kind;
    engine::Vec2 point;
    switch (command.kind) {
        case K::Wait:
            return engine::secondsToSteps(command.seconds);
        case K::Tap:
            if (!resolve(command.point, command.line, point, error)) return -1;
            touch(0, command.finger, point);
            finger_ = command.finger;
            from_ = point;
            pending_ = Pending::TapUp;
            return 1;
        case K::Down: case K::Move: case K::Up:
            if (!resolve(command.point, command.line, point, error)) return -1;
            touch(command.kind == K::Down ? 0 : command.kind == K::Move ? 1 : 2, command.finger, point);
            return 0;
        case K::Drag:
            return startDrag(command, error);
        case K::Scrub:
            return startScrub(command, error);
        case K::KeyBack:
            if (DesktopJavaHost::holdsInput()) return 0;  // the interstitial's
            engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, true);
            engine::EventDispatcher::instance().dispatchKey(engine::KeyCode::Back, false);
            return 0;
        case K::Java:
            engine::JavaChannel::deliverFromJava(command.text);
            return 0;
        case K::Background:
            if (host_.background) host_.background();
            return 0;
        case K::Foreground:
            if (host_.foreground) host_.foreground();
            return 0;
        case K::Shot: case K::Dump:
            return writeFile(command, error);
        case K::Until:
            if (heard(next_ - 1)) return 0;
            untilWaiting_ = next_ - 1;
            pending_ = Pending::Until;
            stepsDone_ = 0;
            // At least one step passes before the wait can fail, even when the limit comes to zero
            // steps.
            stepsTotal_ = std::max(1, engine::secondsToSteps(command.seconds));
            return 1;
        case K::Quit:
            if (host_.quit) host_.quit();
            next_ = script_.commands.size();
            return 0;
    }
    return 0;
}

int ScriptPlayer::startDrag(const ScriptCommand& command, std::string& error) {
    engine::Vec2 point, point2;
    // Both ends are resolved before the press, so a bad end point fails the command without
    // leaving a finger down.
    if (!resolve(command.point, command.line, point, error) || !resolve(command.point2, command.line, point2, error))
        return -1;
    touch(0, command.finger, point);
    finger_ = command.finger;
    from_ = point;
    to_ = point2;
    stepsDone_ = 0;
    stepsTotal_ = engine::secondsToSteps(command.seconds);
    if (stepsTotal_ == 0) {
        touch(2, command.finger, point2);
        return 0;
    }
    pending_ = Pending::DragMove;
    return 1;
}

int ScriptPlayer::startScrub(const ScriptCommand& command, std::string& error) {
    engine::Vec2 point;
    if (!resolve(command.point, command.line, point, error)) return -1;
    finger_ = command.finger;
    from_ = point;
    radius_ = command.radius;
    stepsDone_ = 0;
    stepsTotal_ = engine::secondsToSteps(command.seconds);
    // A finger already down is not pressed again; its first move takes it onto the circle. A new
    // one goes down at angle 0.
    if (!fingerDown_[size_t(finger_)]) touch(0, finger_, point + engine::Vec2(float(radius_), 0));
    if (stepsTotal_ == 0) return 0;
    pending_ = Pending::Scrub;
    return 1;
}

// A picture or dump the script asked for and did not get fails the run: whoever reads
// it next would read an old file or none.
int ScriptPlayer::writeFile(const ScriptCommand& command, std::string& error) {
    const bool shot = command.kind == ScriptCommand::Kind::Shot;
    // A host without a shot callback counts as a failed write.
    const bool written = shot ? host_.shot && host_.shot(command.text)
                              : writeDump(engine::Stage::instance().runningScene(), command.text);
    if (written) return 0;
    error = at(command.line) + "could not write the " + (shot ? "shot " : "dump ") + command.text;
    return -1;
}

}  // namespace host
