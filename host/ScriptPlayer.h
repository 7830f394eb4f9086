// Plays an input script against the game between stage steps. Commands that take
// time (wait, the step inside a tap, drags, scrubs) tell the host how many steps to
// run before the player is asked again.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "host/Script.h"

namespace host {

// What the player needs from the host.
struct ScriptHost {
    std::function<bool(const std::string&)> shot;  // false when the picture could not be written
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void()> quit;
};

class ScriptPlayer {
public:
    ScriptPlayer(Script script, ScriptHost host) : script_(std::move(script)), host_(std::move(host)) {
        untilRowArmed_ = !script_.commands.empty() && script_.commands[0].kind == ScriptCommand::Kind::Until;
        untilSeen_.assign(script_.commands.size(), false);
    }

    // Runs commands until one needs steps to pass; returns how many (0 when the
    // script is done). On a failing command (a target that names no node) returns
    // -1 with `error` set to "file:line: message".
    int advance(std::string& error);
    bool finished() const { return next_ >= script_.commands.size() && pending_ == Pending::None; }
    // Adds a command after the last one (the monkey feeds its events this way).
    void append(ScriptCommand command) { script_.commands.push_back(std::move(command)); }
    // Forgets the commands already played once there are many, so a stream fed
    // without end (a monkey's launch that never quits) holds only what is still to
    // come. Never while a row of `until`s listens: it counts by command.
    void dropPlayed();
    size_t commandsHeld() const { return script_.commands.size(); }
    // Every trace line as it is written: an `until` (and each of a row of them) hears
    // of its event from the moment the command before it (or the script) began.
    void observe(const std::string& line);
    // Whether the script waits on trace events (the host then keeps a trace).
    bool waitsOnTrace() const;
    // Which fingers are down now.
    bool fingerDown(int finger) const { return fingerDown_[size_t(finger)]; }

private:
    enum class Pending { None, TapUp, DragMove, Scrub, Until };
    bool resolve(const ScriptPoint& point, int line, engine::Vec2& out, std::string& error);
    void touch(int phase, int finger, engine::Vec2 design);
    int continuePending();
    // Plays one command: the steps it needs, 0 to go on with the next, -1 on a failure.
    int play(const ScriptCommand& command, std::string& error);
    int startDrag(const ScriptCommand& command, std::string& error);
    int startScrub(const ScriptCommand& command, std::string& error);
    int writeFile(const ScriptCommand& command, std::string& error);  // shot or dump
    // "file:line: ", how a failure's message begins.
    std::string at(int line) const;
    // Whether the `until` at that index has heard its event.
    bool heard(size_t until) const;

    Script script_;
    ScriptHost host_;
    size_t next_ = 0;
    Pending pending_ = Pending::None;
    // The command in progress (tap, drag, scrub).
    int finger_ = 0;
    engine::Vec2 from_, to_;
    double radius_ = 0;
    int stepsDone_ = 0, stepsTotal_ = 0;
    // The row of `until`s after the command being played (an index into the commands;
    // none when the next command is no `until`) and which of them have heard their
    // event: a row waits for its events in any order.
    bool untilRowArmed_ = false;
    size_t untilRow_ = 0, untilWaiting_ = 0;
    std::vector<bool> untilSeen_;
    void armUntilRowAfter(size_t command);
    std::array<bool, 10> fingerDown_{};
    std::array<engine::Vec2, 10> fingerAt_{};
};

}  // namespace host
