// The monkey: plays the real game from launch with a repeatable stream of random
// events and stops the run when the game misbehaves. `--monkey N --seed S`.
//
// Events: taps, drags and scrubs (most of them on what a child can see and touch,
// the armed tool most of all), a finger resting while others play, two fingers at
// once, the back key, going to the background and back, messages from the Java side
// (the real ones and malformed ones) and waits. The same N and S play the same game.
//
// It stops with status 3 and the seed when a trace line is not JSON, a data file is
// `missing`, or the game is soft-locked: no way on shown for 30 s, a loading screen
// up longer than any the game runs by itself, 31.2 s (SoftLock.h), or (found by
// tapping them) ways on that are shown but lead nowhere. A crash or a sanitizer
// report ends the process with the seed already said. When the game ends by itself
// (the exit menu's yes) the monkey launches it again until its N events are spent. At
// the end it prints a summary: events, launches, scenes visited, levels finished,
// simulated seconds.
//
// Guided (`--guided DIR`): plays each level's walkthrough (DIR/<SceneClass>.script,
// one launch each) with N chaos events between its steps (never on back, next, home or
// any other way on, nor on an armed tool) and checks that the level still finishes: every scene change,
// capture and congratulation of DIR/<SceneClass>.expect happens, in order.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/HostDriver.h"
#include "host/Options.h"
#include "host/SoftLock.h"

namespace engine {
class Node;
}

namespace host {

// Exit status of a run in which the monkey found something.
constexpr int kMonkeyFoundSomething = 3;

// Runs the monkey over as many launches as it takes; returns the exit status.
int runMonkey(Options options);

class Monkey : public HostDriver {
public:
    explicit Monkey(const Options& options);
    ~Monkey() override;

    void begin(ScriptHost hooks) override;
    int advance(std::string& error) override;
    int afterStep() override;

    // Every trace line, as it is written.
    void observe(const std::string& line);
    // After a launch ended: whether the monkey wants the game launched again.
    bool wantsAnotherLaunch();
    // The last lines a run prints (to stdout).
    std::string summary() const;
    const std::string& finding() const { return finding_; }

private:
    struct Walkthrough {
        std::string sceneClass;
        Script script;
        std::vector<std::pair<std::string, std::string>> milestones;  // (kind, value) in order
    };
    enum class Kind { Tap, TapAnywhere, Drag, Scrub, Rest, TwoFingers, Back, Away, Java, BrokenJava, Wait };

    bool queueNext();
    bool queueNextGuided();
    // After a probe's taps: whether they led somewhere. True when it queued what comes
    // next (a probe of what a closed cover hid) or found a soft lock.
    bool judgeProbe();
    void queueRandomEvent(bool chaos);
    void queueScrub(bool avoid, int finger);
    void queueRest(bool avoid);
    void queueTwoFingers(bool avoid, int finger, int other);
    void queueProbe();
    void queue(ScriptCommand command);
    void queueCommand(ScriptCommand::Kind kind);  // one without arguments
    void queueTouch(ScriptCommand::Kind kind, engine::Vec2 at, int finger);
    void queueDrag(engine::Vec2 from, engine::Vec2 to, double seconds, int finger);
    void queueWait(double seconds);
    Kind pickKind(bool chaos);
    // A point a child would touch: mostly inside a shown node (the armed tool most of all).
    engine::Vec2 touchPoint(bool chaos);
    engine::Vec2 anywhere(bool chaos);
    std::vector<engine::Node*> armedNodes() const;
    bool offLimits(engine::Vec2 point) const;
    float roomAround(engine::Vec2 point) const;
    std::string javaMessage(bool broken, bool chaos);
    void found(const std::string& what);
    void loadWalkthroughs(const std::string& folder);
    bool checkMilestones();
    double now() const;

    // The dice: a generator of its own, so the game's randomness stays the game's.
    double unit();
    uint64_t below(uint64_t count);
    double between(double low, double high);

    const uint64_t events_;
    const uint64_t seed_;
    std::mt19937_64 dice_;
    std::unique_ptr<ScriptPlayer> player_;
    uint64_t played_ = 0;       // events played (random mode: of N; guided: chaos events)
    int launches_ = 0;
    double secondsBefore_ = 0;  // simulated seconds of the launches before this one
    bool launchDone_ = false;   // the monkey has nothing more for this launch
    std::string finding_;
    std::string dumpPath_;  // where the running scene goes when something is found
    std::unique_ptr<std::ofstream> playedScript_;  // what was played, as a script (beside the trace)
    SoftLockWatch lockWatch_;
    long long stepsThisLaunch_ = 0;
    double playSeconds_ = 0;  // simulated seconds of this launch not in the background
    bool probeClosedTheCheck_ = false;  // the probe under way only closes a cover (check, popup)
    int coversClosed_ = 0;              // probes in a row that did only that

    // Headless frames are drawn only for shots: the monkey decodes each picture a scene
    // loads itself, once a run, so a broken one is reported `missing`.
    void decodeNewPictures();
    std::set<std::string> picturesDecoded_;
    // The cache as it was at the last look (its size and the scene): a step that
    // loaded nothing new is not looked at again.
    size_t picturesCached_ = 0;
    const void* pictureScene_ = nullptr;

    // What the trace said.
    std::string scene_;
    std::set<std::string> scenesVisited_;
    std::set<std::string> armed_;
    int replaces_ = 0;
    double sceneSince_ = 0;
    bool sceneFinished_ = false;
    int levelsFinished_ = 0;
    std::vector<std::pair<std::string, std::string>> milestonesSeen_;

    // Fingers of the monkey's own: f0 plays, f2..f4 play in chaos, f5 rests.
    bool resting_ = false;
    engine::Vec2 restingAt_;

    // The probe: when no scene has changed for long, every way on is tapped in turn.
    int probeReplaces_ = -1;   // replaces when the probe began; -1 = no probe running
    int probesFailed_ = 0;
    double probeAgainAt_ = 0;
    std::string probeTapped_;

    // Guided mode.
    std::vector<Walkthrough> walkthroughs_;
    size_t walkthrough_ = 0;    // the one this launch plays
    size_t nextCommand_ = 0;
    std::vector<int> chaosBefore_;  // chaos events to play before each command
    bool settled_ = false;          // a step has passed since the walkthrough's last command
    bool milestonesChecked_ = false;
};

}  // namespace host
