#include "host/Monkey.h"

#include <jansson.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "app/LevelTable.h"
#include "engine/base/Log.h"
#include "engine/base/StepRate.h"
#include "engine/content/Texture.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Node.h"
#include "engine/stage/Stage.h"
#include "host/Dump.h"
#include "host/Host.h"
#include "services/Music.h"

namespace host {

namespace {

// One step, in double as the summary adds up the launches' steps.
constexpr double kStepSeconds = 1.0 / engine::kStepsPerSecond;
// A scene that has not changed for this long is probed: every way on shown is tapped.
constexpr double kProbeAfterSeconds = 150;
constexpr double kProbeWaitSeconds = 2.5;  // after each tap (the hub's choice takes 1.2 s + the fade)
constexpr double kProbeAgainSeconds = 10;
constexpr int kProbesBeforeLock = 3;
// Probes in a row that only close what covers the scene (a cover that does not close
// is then probed as a way on like any other).
constexpr int kMostCoversClosed = 2;
// A node that covers more of the screen than this is scenery, not a thing to touch.
constexpr float kLargestTouchable = 0.8f * engine::kDesignWidth * engine::kDesignHeight;

// The finger of the palm resting on the glass (the monkey's fingers: Monkey.h).
constexpr int kRestingFinger = 5;

// What the Java side really sends, and what a broken Java side might.
// The first two are the ones a walkthrough's chaos sends: a banner squeezes the scene,
// and a walkthrough's fixed points would no longer be where its level put things.
const char* const kJavaMessages[] = {
    R"({"calling_method_name":"onCloseReturn"})",
    R"({"calling_method_name":"returnFromAD"})",
    R"({"calling_method_name":"onCloseReturn","calling_method_params":{}})",
    R"({"calling_method_name":"returnFromAD","calling_method_params":{"shown":true}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"50"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"32"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":90}})",
};
const char* const kBrokenJavaMessages[] = {
    "{",
    "not json at all",
    "[1, 2, 3]",
    "null",
    R"({"calling_method_name": 7})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"-99999999999"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"1e308"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":"abc"}})",
    R"({"calling_method_name":"returnFromBanner","calling_method_params":[]})",
    R"({"calling_method_name":"onCloseReturn","calling_method_params":{"a":{"b":{"c":{"d":[[[[[[]]]]]]}}}}})",
    R"({"calling_method_name":"noSuchMethod","calling_method_params":{}})",
    "{\"calling_method_name\":\"onCloseReturn\xff\xfe\"}",
    "\xc3\x28\xa0\xa1 \xed\xa0\x80",
};

// Said when the process dies (a crash, a sanitizer report), so the seed is in the log.
char deathLine[160];
void sayDeath() {
    ssize_t ignored = ::write(2, deathLine, std::strlen(deathLine));
    (void)ignored;
}
void onFatalSignal(int signal) {
    sayDeath();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string textOf(json_t* object, const char* key) {
    json_t* value = json_object_get(object, key);
    return json_is_string(value) ? std::string(json_string_value(value), json_string_length(value)) : std::string();
}

bool isLevelScene(const std::string& sceneClass) {
    for (const app::LevelInfo& level : app::levelTable)
        if (level.sceneClass == sceneClass) return true;
    return false;
}

void collectTouchable(engine::Node* node, std::vector<engine::Node*>& out) {
    if (!node->isVisible()) return;
    if (!node->name().empty() && SoftLockWatch::shown(node)) {
        engine::Rect box = node->worldBoundingBox();
        if (box.size.width * box.size.height <= kLargestTouchable) out.push_back(node);
    }
    for (engine::Node* child : node->children()) collectTouchable(child, out);
}

engine::Vec2 onScreen(engine::Vec2 point) {
    return {std::clamp(point.x, 0.0f, engine::kDesignWidth - 1), std::clamp(point.y, 0.0f, engine::kDesignHeight - 1)};
}

}  // namespace

// --- the run ---------------------------------------------------------------------------

int runMonkey(Options options) {
    Monkey monkey(options);
    // The monkey reads every trace line; without a trace file of the run's own, the
    // lines are made for it alone and written nowhere.
    engine::Trace::setLineObserver([&monkey](const std::string& line) { monkey.observe(line); });
    int status = 0;
    while (true) {
        status = runHost(options, &monkey);
        if (status != 0 || !monkey.wantsAnotherLaunch()) break;
        options.appendTrace = true;
    }
    engine::Trace::setLineObserver(nullptr);
    std::printf("%s", monkey.summary().c_str());
    std::fflush(stdout);
    if (status == 0 && !monkey.finding().empty()) status = kMonkeyFoundSomething;
    return status;
}

Monkey::Monkey(const Options& options)
    : events_(options.monkeyEvents), seed_(options.seed), dice_(options.seed ^ 0x6d6f6e6b6579ULL) {
    if (!options.tracePath.empty()) {
        dumpPath_ = options.tracePath + ".found.json";
        playedScript_ = std::make_unique<std::ofstream>(options.tracePath + ".script");
        *playedScript_ << "# What the monkey played (seed " << seed_ << "): replay a launch with --script.\n";
    }
    std::snprintf(deathLine, sizeof deathLine, "monkey: the game died (seed %llu): replay with --monkey %llu --seed %llu\n",
                  static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(events_),
                  static_cast<unsigned long long>(seed_));
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, onFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(sayDeath);
#endif
    if (!options.guidedFolder.empty()) loadWalkthroughs(options.guidedFolder);
    std::fprintf(stderr, "monkey: seed %llu, %llu %s\n", static_cast<unsigned long long>(seed_),
                 static_cast<unsigned long long>(events_),
                 options.guidedFolder.empty() ? "random events"
                                              : ("chaos events in each of " + std::to_string(walkthroughs_.size()) +
                                                 " walkthroughs")
                                                    .c_str());
    if (!options.guidedFolder.empty() && walkthroughs_.empty()) found("no level walkthrough in " + options.guidedFolder);
}

Monkey::~Monkey() {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, SIG_DFL);
}

void Monkey::begin(ScriptHost hooks) {
    // Shots and dumps of a walkthrough are not the monkey's business.
    hooks.shot = [](const std::string&) { return true; };
    // Errors name the walkthrough's file and line, or the monkey's events.
    const std::string name = walkthrough_ < walkthroughs_.size() ? walkthroughs_[walkthrough_].script.fileName : "monkey";
    player_ = std::make_unique<ScriptPlayer>(Script{name, {}}, std::move(hooks));
    ++launches_;
    secondsBefore_ += double(stepsThisLaunch_) * kStepSeconds;
    if (playedScript_) *playedScript_ << "# launch " << launches_ << "\n";
    launchDone_ = false;
    stepsThisLaunch_ = 0;
    playSeconds_ = 0;
    lockWatch_ = SoftLockWatch();
    scene_.clear();
    armed_.clear();
    resting_ = false;
    probeReplaces_ = -1;
    probesFailed_ = 0;
    coversClosed_ = 0;
    sceneSince_ = 0;
    milestonesSeen_.clear();
    milestonesChecked_ = false;
    nextCommand_ = 0;
    settled_ = false;
    chaosBefore_.clear();
    if (walkthrough_ < walkthroughs_.size()) {
        // The chaos goes before the script's waits: between its gestures, never inside one.
        const Script& script = walkthroughs_[walkthrough_].script;
        chaosBefore_.assign(script.commands.size() + 1, 0);
        std::vector<size_t> gaps;
        for (size_t i = 0; i < script.commands.size(); ++i)
            if (script.commands[i].kind == ScriptCommand::Kind::Wait) gaps.push_back(i);
        for (uint64_t i = 0; i < events_ && !gaps.empty(); ++i) ++chaosBefore_[gaps[below(gaps.size())]];
    }
}

double Monkey::now() const { return engine::Stage::instance().time(); }

double Monkey::unit() { return double(dice_() >> 11) * (1.0 / 9007199254740992.0); }
uint64_t Monkey::below(uint64_t count) { return count ? dice_() % count : 0; }
double Monkey::between(double low, double high) { return low + (high - low) * unit(); }

void Monkey::found(const std::string& what) {
    if (!finding_.empty()) return;
    char where[200];
    std::snprintf(where, sizeof where, " (event %llu, launch %d, t %.2f s, scene %s; seed %llu)",
                  static_cast<unsigned long long>(played_), launches_, now(), scene_.empty() ? "-" : scene_.c_str(),
                  static_cast<unsigned long long>(seed_));
    finding_ = what + where;
    std::fprintf(stderr, "monkey: FOUND %s\n", finding_.c_str());
    // The scene as it stood, beside the trace: what a bug report needs besides the seed.
    if (!dumpPath_.empty() && writeDump(engine::Stage::instance().runningScene(), dumpPath_))
        std::fprintf(stderr, "monkey: the running scene is in %s\n", dumpPath_.c_str());
}

// --- what the trace says -----------------------------------------------------------------

void Monkey::observe(const std::string& line) {
    json_error_t error;
    json_t* event = json_loadb(line.data(), line.size(), JSON_ALLOW_NUL, &error);
    if (!json_is_object(event) || !json_is_number(json_object_get(event, "t")) ||
        !json_is_string(json_object_get(event, "ev"))) {
        json_decref(event);
        found("a trace line that is not a JSON event: " + line.substr(0, 160));
        return;
    }
    const std::string kind = textOf(event, "ev");
    if (kind == "replace") {
        scene_ = textOf(event, "scene");
        scenesVisited_.insert(scene_);
        armed_.clear();
        ++replaces_;
        sceneSince_ = json_number_value(json_object_get(event, "t"));
        sceneFinished_ = false;
        lockWatch_.sceneReplaced(playSeconds_);
        milestonesSeen_.emplace_back(kind, scene_);
    } else if (kind == "arm") {
        armed_.insert(textOf(event, "node"));
    } else if (kind == "effect" && textOf(event, "path") == Music::congratulationSound) {
        milestonesSeen_.emplace_back(kind, Music::congratulationSound);
        if (!sceneFinished_ && isLevelScene(scene_)) ++levelsFinished_;
        sceneFinished_ = true;
    } else if (kind == "capture") {
        milestonesSeen_.emplace_back(kind, textOf(event, "file"));
        if (json_is_true(json_object_get(event, "ok")) && !sceneFinished_ && isLevelScene(scene_)) {
            ++levelsFinished_;
            sceneFinished_ = true;
        }
    } else if (kind == "missing") {
        found("a data file the game could not find or decode: " + textOf(event, "path"));
    }
    json_decref(event);
}

// --- between steps ---------------------------------------------------------------------------

int Monkey::advance(std::string& error) {
    while (true) {
        if (!finding_.empty()) return 1;  // afterStep stops the launch
        std::string playerError;
        int steps = player_->advance(playerError);
        if (steps < 0) {
            found(walkthroughs_.empty() ? playerError : "the walkthrough went wrong: " + playerError);
            return 1;
        }
        if (steps > 0) return steps;
        if (launchDone_ || !queueNext()) {
            launchDone_ = true;
            return 0;
        }
    }
}

int Monkey::afterStep() {
    ++stepsThisLaunch_;
    auto& stage = engine::Stage::instance();
    // The watch goes by the time of play, counted step by step: asked once a second, it
    // would count a whole second of a background that began or ended within it.
    if (!stage.isPaused()) playSeconds_ += engine::kStepSeconds;
    if (!finding_.empty()) return kMonkeyFoundSomething;
    // Every step: a scene may load its pictures and be gone within the second (the first).
    decodeNewPictures();
    if (!finding_.empty()) return kMonkeyFoundSomething;
    if (stepsThisLaunch_ % engine::kStepsPerSecond != 0) return 0;  // asked once a second
    std::string what;
    if (lockWatch_.stuck(stage.runningScene(), stage.inTransition(), false, playSeconds_, what)) {
        found("a soft lock: " + what);
        return kMonkeyFoundSomething;
    }
    return 0;
}

void Monkey::decodeNewPictures() {
    engine::TextureCache& cache = engine::TextureCache::instance();
    const void* scene = engine::Stage::instance().runningScene();
    if (cache.count() == picturesCached_ && scene == pictureScene_) return;
    picturesCached_ = cache.count();
    pictureScene_ = scene;
    for (engine::Texture* texture : cache.undecoded())
        if (picturesDecoded_.insert(texture->key()).second) texture->surface();
}

bool Monkey::wantsAnotherLaunch() {
    if (!finding_.empty()) return false;
    if (walkthroughs_.empty()) return played_ < events_;
    if (!launchDone_ && walkthrough_ < walkthroughs_.size()) {
        found("the game ended in the middle of the walkthrough of " + walkthroughs_[walkthrough_].sceneClass);
        return false;
    }
    return walkthrough_ < walkthroughs_.size();
}

// --- making events ----------------------------------------------------------------------------

// Numbers are rounded as the written-down script has them, so a replay of it plays
// exactly what the monkey played.
void Monkey::queue(ScriptCommand command) {
    auto round3 = [](double value) { return std::round(value * 1000.0) / 1000.0; };
    for (ScriptPoint* point : {&command.point, &command.point2})
        point->design = engine::Vec2(float(round3(point->design.x)), float(round3(point->design.y)));
    command.seconds = round3(command.seconds);
    command.radius = round3(command.radius);
    if (playedScript_) *playedScript_ << formatCommand(command) << '\n';
    player_->dropPlayed();
    player_->append(std::move(command));
}

void Monkey::queueTouch(ScriptCommand::Kind kind, engine::Vec2 at, int finger) {
    ScriptCommand command;
    command.kind = kind;
    command.point.design = onScreen(at);
    command.finger = finger;
    queue(std::move(command));
}

void Monkey::queueCommand(ScriptCommand::Kind kind) {
    ScriptCommand command;
    command.kind = kind;
    queue(std::move(command));
}

void Monkey::queueDrag(engine::Vec2 from, engine::Vec2 to, double seconds, int finger) {
    ScriptCommand command;
    command.kind = ScriptCommand::Kind::Drag;
    command.point.design = from;
    command.point2.design = to;
    command.seconds = seconds;
    command.finger = finger;
    queue(std::move(command));
}

void Monkey::queueWait(double seconds) {
    ScriptCommand command;
    command.kind = ScriptCommand::Kind::Wait;
    command.seconds = seconds;
    queue(std::move(command));
}

bool Monkey::queueNext() {
    if (!walkthroughs_.empty()) return queueNextGuided();
    // Random mode: a probe when the scene has stood still for long, else the next event.
    if (probeReplaces_ >= 0 && judgeProbe()) return true;
    if (probesFailed_ > 0 ? now() >= probeAgainAt_ : now() - sceneSince_ >= kProbeAfterSeconds) {
        queueProbe();
        return true;
    }
    if (played_ >= events_) return false;
    ++played_;
    queueRandomEvent(false);
    return true;
}

bool Monkey::queueNextGuided() {
    if (walkthrough_ >= walkthroughs_.size()) return false;
    const Script& script = walkthroughs_[walkthrough_].script;
    if (nextCommand_ < chaosBefore_.size() && chaosBefore_[nextCommand_] > 0 && player_->fingerDown(0)) {
        // Inside a gesture of the walkthrough (a long press): the chaos waits for the next gap.
        chaosBefore_[nextCommand_ + 1 < chaosBefore_.size() ? nextCommand_ + 1 : nextCommand_] +=
            std::exchange(chaosBefore_[nextCommand_], 0);
    }
    if (nextCommand_ < chaosBefore_.size() && chaosBefore_[nextCommand_] > 0) {
        // The chaos looks at the scene a step after the walkthrough's last touch, once
        // what that touch showed or hid is there.
        if (!settled_) {
            settled_ = true;
            queueWait(kStepSeconds);
            return true;
        }
        settled_ = false;
        --chaosBefore_[nextCommand_];
        ++played_;
        queueRandomEvent(true);
        return true;
    }
    if (nextCommand_ < script.commands.size()) {
        const ScriptCommand& command = script.commands[nextCommand_++];
        // Shots and dumps are not the monkey's business; a quit is the walkthrough's end.
        if (command.kind == ScriptCommand::Kind::Quit) nextCommand_ = script.commands.size();
        else if (command.kind != ScriptCommand::Kind::Shot && command.kind != ScriptCommand::Kind::Dump) queue(command);
        return true;
    }
    if (!milestonesChecked_) {
        // The scene after the level settles before the milestones are read.
        milestonesChecked_ = true;
        queueWait(2.0);
        return true;
    }
    if (!checkMilestones()) return true;  // afterStep stops the launch with the finding
    ++walkthrough_;
    return false;
}

bool Monkey::judgeProbe() {
    if (replaces_ != probeReplaces_ || engine::Stage::instance().hasEnded()) {
        probeReplaces_ = -1;  // a way on led somewhere
        probesFailed_ = 0;
        return false;
    }
    probeReplaces_ = -1;
    if (probeClosedTheCheck_) {
        // Only a cover was closed: the ways on it covered get their probe now, before
        // the monkey plays on (and raises it again).
        probeClosedTheCheck_ = false;
        queueProbe();
        return true;
    }
    if (++probesFailed_ >= kProbesBeforeLock) {
        found("a soft lock: every way on shown was tapped " + std::to_string(kProbesBeforeLock) +
              " times and none led anywhere (" + (probeTapped_.empty() ? "none shown" : probeTapped_) + ")");
        return true;
    }
    probeAgainAt_ = now() + kProbeAgainSeconds;
    return false;
}

// Every finger up, then each way on shown tapped in turn with time to lead somewhere.
// What covers the scene goes first, alone: the grown-up check's card (its close
// button), then an open exit popup (its "no"); the ways on beneath get a probe of
// their own right after (their places change as the cover goes: the banner's squeeze
// comes back).
void Monkey::queueProbe() {
    for (int finger = 0; finger < 10; ++finger)
        if (player_->fingerDown(finger)) queueTouch(ScriptCommand::Kind::Up, restingAt_, finger);
    resting_ = false;
    probeReplaces_ = replaces_;
    probeTapped_.clear();
    std::vector<engine::Node*> waysOn = SoftLockWatch::shownWaysOn(engine::Stage::instance().runningScene());
    probeClosedTheCheck_ = false;
    if (coversClosed_ < kMostCoversClosed) {
        for (const char* cover : {"grownUpCloseButton", "no"}) {
            auto found = std::find_if(waysOn.begin(), waysOn.end(),
                                      [cover](engine::Node* node) { return node->name() == cover; });
            if (found == waysOn.end()) continue;
            waysOn = {*found};
            probeClosedTheCheck_ = true;
            break;
        }
    }
    coversClosed_ = probeClosedTheCheck_ ? coversClosed_ + 1 : 0;
    for (engine::Node* node : waysOn) {
        if (!probeTapped_.empty()) probeTapped_ += ", ";
        probeTapped_ += node->name();
        queueTouch(ScriptCommand::Kind::Tap, node->worldBoundingBox().center(), 0);
        queueWait(kProbeWaitSeconds);
    }
    queueWait(kStepSeconds);
}

Monkey::Kind Monkey::pickKind(bool chaos) {
    struct Weight {
        Kind kind;
        int random, chaos;  // weights in random play and in a walkthrough's chaos
    };
    static const Weight weights[] = {
        {Kind::Tap, 28, 24},       {Kind::TapAnywhere, 6, 8}, {Kind::Drag, 18, 16},  {Kind::Scrub, 7, 6},
        {Kind::Rest, 4, 6},        {Kind::TwoFingers, 5, 6},  {Kind::Back, 4, 0},    {Kind::Away, 3, 5},
        {Kind::Java, 5, 8},        {Kind::BrokenJava, 3, 6},  {Kind::Wait, 17, 15},
    };
    int total = 0;
    for (const Weight& w : weights) total += chaos ? w.chaos : w.random;
    int pick = int(below(uint64_t(total)));
    for (const Weight& w : weights) {
        pick -= chaos ? w.chaos : w.random;
        if (pick < 0) return w.kind;
    }
    return Kind::Wait;
}

std::vector<engine::Node*> Monkey::armedNodes() const {
    std::vector<engine::Node*> nodes;
    for (const std::string& name : armed_)
        if (engine::Node* node = resolveTarget(engine::Stage::instance().runningScene(), name)) nodes.push_back(node);
    return nodes;
}

// What a walkthrough's chaos never touches: a way on (it would leave the level) and an
// armed tool (the walkthrough's own business: a tool taken or a choice made under its
// feet would leave it playing another game).
bool Monkey::offLimits(engine::Vec2 point) const { return roomAround(point) <= 0; }

// How far `point` lies from the nearest of those: 0 on one, unbounded when none is there.
// A way on counts from its first frame, faded out or not.
float Monkey::roomAround(engine::Vec2 point) const {
    float room = std::numeric_limits<float>::infinity();
    auto keepOff = [&room, point](const engine::Node* node) {
        const engine::Rect box = node->worldBoundingBox();
        const float dx = std::max({box.origin.x - point.x, 0.0f, point.x - (box.origin.x + box.size.width)});
        const float dy = std::max({box.origin.y - point.y, 0.0f, point.y - (box.origin.y + box.size.height)});
        room = std::min(room, std::hypot(dx, dy));
    };
    for (engine::Node* node : SoftLockWatch::waysOnATouchFinds(engine::Stage::instance().runningScene())) keepOff(node);
    for (engine::Node* node : armedNodes()) keepOff(node);
    return room;
}

engine::Vec2 Monkey::anywhere(bool chaos) {
    engine::Vec2 point;
    for (int attempt = 0; attempt < 20; ++attempt) {
        point = engine::Vec2(float(between(0, engine::kDesignWidth)), float(between(0, engine::kDesignHeight)));
        if (!chaos || !offLimits(point)) break;
    }
    return point;
}

engine::Vec2 Monkey::touchPoint(bool chaos) {
    std::vector<engine::Node*> nodes;
    if (engine::Node* scene = engine::Stage::instance().runningScene()) collectTouchable(scene, nodes);
    // Weighted: an armed tool counts eight, the rest one; in chaos neither an armed tool
    // nor a way on counts.
    const std::vector<engine::Node*> armed = armedNodes();
    std::vector<int> weights;
    int total = 0;
    for (engine::Node* node : nodes) {
        const bool isArmed = std::find(armed.begin(), armed.end(), node) != armed.end();
        int weight = isArmed ? (chaos ? 0 : 8) : SoftLockWatch::leadsOn(node->name()) ? (chaos ? 0 : 1) : 1;
        weights.push_back(weight);
        total += weight;
    }
    if (total == 0 || unit() < 0.1) return anywhere(chaos);
    int pick = int(below(uint64_t(total)));
    for (size_t i = 0; i < nodes.size(); ++i) {
        pick -= weights[i];
        if (pick >= 0) continue;
        engine::Rect box = nodes[i]->worldBoundingBox();
        engine::Vec2 point(box.origin.x + float(unit()) * box.size.width, box.origin.y + float(unit()) * box.size.height);
        point = onScreen(point);
        // A way on or a tool may sit over the picked node: chaos never touches one.
        return chaos && offLimits(point) ? anywhere(true) : point;
    }
    return anywhere(chaos);
}

std::string Monkey::javaMessage(bool broken, bool chaos) {
    if (!broken) return kJavaMessages[below(chaos ? 2 : std::size(kJavaMessages))];
    if (unit() < 0.2) {
        // Random bytes, or a message far past what the bridge takes.
        std::string text;
        if (chaos || unit() < 0.5) {
            // Any bytes but a line's end (the played events are written down as a script).
            size_t length = size_t(below(200)) + 1;
            for (size_t i = 0; i < length; ++i) {
                char byte = char(below(256));
                text += byte == '\n' || byte == '\r' ? ' ' : byte;
            }
        } else {
            text = R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":")" +
                   std::string(70000, '9') + "\"}}";
        }
        return text;
    }
    std::string text = kBrokenJavaMessages[below(std::size(kBrokenJavaMessages))];
    // Any banner report squeezes the scene, a broken one too: not in a walkthrough.
    if (chaos && text.find("bundleid") != std::string::npos) return kBrokenJavaMessages[1];
    return text;
}

void Monkey::queueRandomEvent(bool chaos) {
    using K = ScriptCommand::Kind;
    // f0 plays in random mode; a walkthrough's chaos keeps off the fingers scripts use.
    const int finger = chaos ? 2 + int(below(3)) : 0;
    const int other = chaos ? 2 + (finger - 2 + 1) % 3 : 1;
    // An activity that offers nothing is watched until it is judged (SoftLock.h): till
    // then the monkey stays, as a walkthrough's chaos does, off its ways on and the back key.
    const bool stay = !chaos && SoftLockWatch::activityOffersNothing(engine::Stage::instance().runningScene());
    const bool avoid = chaos || stay;
    Kind kind = pickKind(chaos);
    if (stay && kind == Kind::Back) kind = Kind::Wait;
    switch (kind) {
        case Kind::Tap:
        case Kind::TapAnywhere:
            queueTouch(K::Tap, touchPoint(avoid), finger);
            break;
        case Kind::Drag: {
            // The dice are thrown one after the other, never inside one call's arguments
            // (whose order C++ leaves open): a seed plays the same events on every build.
            const engine::Vec2 from = touchPoint(avoid);
            const engine::Vec2 to = unit() < 0.6 ? touchPoint(avoid) : anywhere(avoid);
            queueDrag(from, to, between(0.1, 1.2), finger);
            break;
        }
        case Kind::Scrub:
            queueScrub(avoid, finger);
            break;
        case Kind::Rest:
            queueRest(avoid);
            break;
        case Kind::TwoFingers:
            queueTwoFingers(avoid, finger, other);
            break;
        case Kind::Back:
            queueCommand(K::KeyBack);
            break;
        case Kind::Away:
            queueCommand(K::Background);
            queueWait(between(0.05, 3.0));
            queueCommand(K::Foreground);
            break;
        case Kind::Java:
        case Kind::BrokenJava: {
            ScriptCommand command;
            command.kind = K::Java;
            command.text = javaMessage(kind == Kind::BrokenJava, chaos);
            queue(std::move(command));
            break;
        }
        case Kind::Wait:
            queueWait(unit() < 0.8 ? between(0.03, 1.0) : between(1.0, 4.0));
            break;
    }
    // Every event takes at least a step, so N events are N steps or more. In a
    // walkthrough a tool let go goes home before the walkthrough's next touch.
    queueWait(chaos ? 0.6 : kStepSeconds);
}

void Monkey::queueScrub(bool avoid, int finger) {
    const engine::Vec2 at = touchPoint(avoid);
    double radius = between(2, 40);
    // In chaos the whole circle keeps clear of what is off limits (the finger goes
    // down on its rim); with no room at all the finger rubs on the spot.
    if (avoid) radius = std::min(radius, double(roomAround(at)) / 2);
    ScriptCommand command;
    command.kind = ScriptCommand::Kind::Scrub;
    command.point.design = at;
    command.radius = radius;
    command.seconds = between(0.2, 3.0);
    command.finger = finger;
    queue(std::move(command));
    queueTouch(ScriptCommand::Kind::Up, at, finger);
}

void Monkey::queueRest(bool avoid) {
    if (resting_) {
        queueTouch(ScriptCommand::Kind::Up, restingAt_, kRestingFinger);
    } else {
        // A palm on the glass (in chaos off limits, or it would carry a tool off
        // under the walkthrough's finger).
        restingAt_ = anywhere(avoid);
        queueTouch(ScriptCommand::Kind::Down, restingAt_, kRestingFinger);
    }
    resting_ = !resting_;
}

// One finger holds while another drags, then lets go.
void Monkey::queueTwoFingers(bool avoid, int finger, int other) {
    const engine::Vec2 held = touchPoint(avoid);
    queueTouch(ScriptCommand::Kind::Down, held, other);
    const engine::Vec2 from = touchPoint(avoid);
    const engine::Vec2 to = touchPoint(avoid);
    queueDrag(from, to, between(0.1, 0.8), finger);
    queueTouch(ScriptCommand::Kind::Up, held, other);
}

// --- guided mode ----------------------------------------------------------------------------

void Monkey::loadWalkthroughs(const std::string& folder) {
    // Every level, in order: each must have its walkthrough.
    for (const app::LevelInfo& level : app::levelTable) {
        const std::string base = folder + "/" + std::string(level.sceneClass);
        const std::string scriptPath = base + ".script";
        std::ifstream scriptFile(scriptPath, std::ios::binary), expectFile(base + ".expect");
        if (!scriptFile || !expectFile) {
            // Every level in the game is played: one without its walkthrough is a gap.
            found("level " + std::to_string(level.level) + " is in the game but has no walkthrough " + base +
                  ".script / .expect");
            return;
        }
        std::stringstream text;
        text << scriptFile.rdbuf();
        Walkthrough walkthrough;
        walkthrough.sceneClass = level.sceneClass;
        std::string error;
        if (!parseScript(scriptPath, text.str(), walkthrough.script, error)) {
            found("a walkthrough that does not parse: " + error);
            return;
        }
        for (std::string line; std::getline(expectFile, line);) {
            std::istringstream words(line);
            std::string time, kind, value;
            if (!(words >> time >> kind) || time[0] == '#') continue;
            std::getline(words >> std::ws, value);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.pop_back();
            if (kind == "replace" || kind == "capture" || (kind == "effect" && value == Music::congratulationSound))
                walkthrough.milestones.emplace_back(kind, value);
        }
        walkthroughs_.push_back(std::move(walkthrough));
    }
}

bool Monkey::checkMilestones() {
    const Walkthrough& walkthrough = walkthroughs_[walkthrough_];
    size_t seen = 0;
    for (const auto& milestone : walkthrough.milestones) {
        while (seen < milestonesSeen_.size() && milestonesSeen_[seen] != milestone) ++seen;
        if (seen == milestonesSeen_.size()) {
            found("the walkthrough of " + walkthrough.sceneClass + " no longer finishes: no " + milestone.first +
                  " " + milestone.second + " after the chaos");
            return false;
        }
        ++seen;
    }
    return true;
}

// --- the summary ------------------------------------------------------------------------------

std::string Monkey::summary() const {
    std::string scenes;
    for (const std::string& scene : scenesVisited_) scenes += (scenes.empty() ? "" : " ") + scene;
    char text[512];
    const double seconds = secondsBefore_ + double(stepsThisLaunch_) * kStepSeconds;
    std::snprintf(text, sizeof text,
                  "monkey: seed %llu: %llu %s played in %d launch%s, %.0f simulated seconds (%.2f hours)\n"
                  "monkey: levels finished: %d%s\n",
                  static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(played_),
                  walkthroughs_.empty() ? "events" : "chaos events", launches_, launches_ == 1 ? "" : "es", seconds,
                  seconds / 3600.0, levelsFinished_,
                  walkthroughs_.empty() ? ""
                                        : (", walkthroughs played: " + std::to_string(walkthrough_) + " of " +
                                           std::to_string(walkthroughs_.size()))
                                              .c_str());
    return std::string(text) + "monkey: scenes visited: " + scenes + "\n" +
           (finding_.empty() ? "monkey: nothing found\n" : "monkey: FOUND " + finding_ + "\n");
}

}  // namespace host
