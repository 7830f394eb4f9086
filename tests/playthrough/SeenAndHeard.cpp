#include "playthrough/SeenAndHeard.h"

#include <jansson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "app/DataFolders.h"
#include "engine/audio/Audio.h"
#include "engine/base/StepRate.h"
#include "engine/content/FileLookup.h"
#include "host/Script.h"
#include "services/Music.h"

namespace {

// Trace times are written with three decimals: two events of one step read the same.
constexpr double sameStep = 0.0005;

constexpr double designWidth = 960, designHeight = 640;
// Boxes are floats turned to text; half a unit over the edge is still on screen.
constexpr double edgeSlack = 0.5;

std::string seconds(double value, int decimals = 3) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f s", decimals, value);
    return text;
}

}  // namespace

SoundLengths::SoundLengths() {
    auto& lookup = engine::FileLookup::instance();
    lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
    app::useSearchFolders(lookup);
    engine::Audio::instance().open(true);
}

SoundLengths::~SoundLengths() {
    engine::Audio::instance().close();
    engine::FileLookup::instance().clearSearchFolders();
    engine::FileLookup::instance().resetReports();
}

double SoundLengths::seconds(const std::string& path) {
    auto found = known_.find(path);
    if (found != known_.end()) return found->second;
    double length = engine::Audio::instance().soundSeconds(path);
    known_.emplace(path, length);
    return length;
}

std::vector<SpokenLine> spokenLines(const Playthrough& run, SoundLengths& lengths) {
    std::vector<SpokenLine> lines;
    for (size_t i = 0; i < run.trace.size(); ++i) {
        const TraceLine& started = run.trace[i];
        if (started.ev != "effect" || !Music::isVoiceLine(started.str("path"))) continue;
        SpokenLine line{started.str("path"), started.t, started.t + lengths.seconds(started.str("path"))};
        for (size_t j = i + 1; j < run.trace.size() && run.trace[j].t < line.end; ++j) {
            if (run.trace[j].ev == "stop-effects" || run.trace[j].ev == "replace") {
                line.end = run.trace[j].t;
                break;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> overlappingVoiceLines(const Playthrough& run, SoundLengths& lengths) {
    std::vector<std::string> faults;
    std::vector<SpokenLine> lines = spokenLines(run, lengths);
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = i + 1; j < lines.size() && lines[j].start < lines[i].end - sameStep; ++j) {
            faults.push_back(lines[i].path + " (at " + seconds(lines[i].start) + ", " +
                             seconds(lengths.seconds(lines[i].path), 2) + " long) still speaks when " +
                             lines[j].path + " starts at " + seconds(lines[j].start));
        }
    }
    return faults;
}

std::vector<std::string> effectsStoppedAtOnce(const Playthrough& run) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < run.trace.size(); ++i) {
        if (run.trace[i].ev != "stop-effects") continue;
        for (size_t j = i; j-- > 0 && run.trace[i].t - run.trace[j].t < sameStep;) {
            if (run.trace[j].ev != "effect") continue;
            faults.push_back(run.trace[j].str("path") + " is stopped in the step it started (" +
                             seconds(run.trace[i].t) + ")");
        }
    }
    return faults;
}

namespace {

int stepsOf(double seconds) { return engine::secondsToSteps(seconds); }

// The steps a command takes before the next one runs (as the host's script player).
int stepsTaken(const host::ScriptCommand& command) {
    using Kind = host::ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait: case Kind::Drag: case Kind::Scrub: return stepsOf(command.seconds);
        case Kind::Tap: return 1;
        default: return 0;
    }
}

struct Box {
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    bool empty() const { return minX > maxX; }
    void add(json_t* node) {
        json_t* box = json_object_get(node, "box");
        double x = json_number_value(json_array_get(box, 0)), y = json_number_value(json_array_get(box, 1));
        double w = json_number_value(json_array_get(box, 2)), h = json_number_value(json_array_get(box, 3));
        if (w <= 0 || h <= 0) return;
        minX = std::min(minX, x), minY = std::min(minY, y);
        maxX = std::max(maxX, x + w), maxY = std::max(maxY, y + h);
    }
    bool onScreen() const {
        return minX >= -edgeSlack && minY >= -edgeSlack && maxX <= designWidth + edgeSlack &&
               maxY <= designHeight + edgeSlack;
    }
};

bool shown(json_t* node) { return json_is_true(json_object_get(node, "visible")); }

// Every shown picture under the node.
void addShown(json_t* node, Box& box) {
    size_t index;
    json_t* child;
    json_array_foreach(json_object_get(node, "children"), index, child) {
        const char* kind = json_string_value(json_object_get(child, "kind"));
        bool particles = kind && std::string(kind).find("Particle") != std::string::npos;
        if (!shown(child) || json_integer_value(json_object_get(child, "opacity")) == 0 || particles) continue;
        box.add(child);
        addShown(child, box);
    }
}

// The node a script target names (a name, or a path A/B/C of names from any node) as
// the host finds it: the front-most shown one (highest global z, then drawn last),
// else the first one.
struct TargetSearch {
    std::vector<std::string> path;
    json_t* front = nullptr;
    json_t* first = nullptr;
    double frontZ = 0;
    std::vector<std::string> ancestors;

    explicit TargetSearch(const std::string& target) {
        std::istringstream parts(target);
        for (std::string part; std::getline(parts, part, '/');) path.push_back(part);
    }
    bool matches(const std::string& name) const {
        if (path.empty() || name != path.back() || ancestors.size() + 1 < path.size()) return false;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            if (ancestors[ancestors.size() - (path.size() - 1) + i] != path[i]) return false;
        }
        return true;
    }
    // Children come in drawing order (by z, then as added); those below zero are drawn
    // before their parent.
    void visit(json_t* node, bool ancestorsShown) {
        const char* own = json_string_value(json_object_get(node, "name"));
        std::string name = own ? own : "";
        bool visible = ancestorsShown && shown(node);
        json_t* children = json_object_get(node, "children");
        auto visitChildren = [&](bool belowZero) {
            size_t index;
            json_t* child;
            ancestors.push_back(name);
            json_array_foreach(children, index, child) {
                if ((json_integer_value(json_object_get(child, "z")) < 0) == belowZero) visit(child, visible);
            }
            ancestors.pop_back();
        };
        visitChildren(true);
        if (matches(name)) {
            if (!first) first = node;
            double z = json_number_value(json_object_get(node, "globalZ"));
            if (visible && (!front || z >= frontZ)) front = node, frontZ = z;
        }
        visitChildren(false);
    }
};

// A touch's target and an arm's node name the same tool when one path ends the other.
bool sameTool(const std::string& a, const std::string& b) {
    auto ends = [](const std::string& longer, const std::string& shorter) {
        return longer == shorter || (longer.size() > shorter.size() &&
                                     longer.compare(longer.size() - shorter.size(), shorter.size(), shorter) == 0 &&
                                     longer[longer.size() - shorter.size() - 1] == '/');
    };
    return ends(a, b) || ends(b, a);
}

}  // namespace

DumpedPlay playWithDumps(const std::string& script, const Playthrough::Options& options) {
    DumpedPlay play;
    host::Script parsed;
    std::string error;
    if (!host::parseScript("walkthrough", script, parsed, error)) {
        play.run = Playthrough::play(script, options);  // the host names the bad line
        return play;
    }
    std::map<int, std::string> dumpBefore;  // script line -> its dump command
    int steps = 0;
    for (const host::ScriptCommand& command : parsed.commands) {
        using Kind = host::ScriptCommand::Kind;
        bool takes = command.kind == Kind::Tap || command.kind == Kind::Down || command.kind == Kind::Drag;
        if (takes && !command.point.target.empty() && !dumpBefore.count(command.line)) {
            std::string file = "touch-" + std::to_string(play.touches.size()) + ".json";
            dumpBefore[command.line] = "dump " + file;
            play.touches.push_back({engine::stepsToSeconds(steps), command.point.target, file});
        }
        if (command.kind == Kind::Shot) play.shots.push_back(command.text);
        steps += stepsTaken(command);
    }
    std::istringstream lines(script);
    std::string withDumps, line;
    for (int number = 1; std::getline(lines, line); ++number) {
        auto dump = dumpBefore.find(number);
        if (dump != dumpBefore.end()) withDumps += dump->second + "\n";
        withDumps += line + "\n";
    }
    play.run = Playthrough::play(withDumps, options);
    return play;
}

std::vector<std::string> armedToolsOffScreen(const DumpedPlay& play, const std::string& scene) {
    std::vector<std::string> faults;
    const Playthrough& run = play.run;
    const TraceLine* ownScene = scene.empty() ? nullptr : run.first("replace", "scene", scene);
    for (const TraceLine& arm : run.trace) {
        if (arm.ev != "arm") continue;
        std::string node = arm.str("node");
        // The scene the tool is armed in, and how long this arming holds: until the
        // scene is left or the tool is armed again.
        const TraceLine* armedIn = nullptr;
        double until = std::numeric_limits<double>::max();
        for (const TraceLine& line : run.trace) {
            if (line.ev == "replace" && line.t <= arm.t) armedIn = &line;
            bool ends = line.ev == "replace" || (line.ev == "arm" && line.str("node") == node);
            if (ends && line.t > arm.t + sameStep) until = std::min(until, line.t);
        }
        // Only the walkthrough's own scene counts, not the one after it (a replay of
        // the same level included).
        if (!scene.empty() && armedIn != ownScene) continue;
        // The first touch that takes the tool. One the child leaves alone (a dress the
        // walkthrough does not choose) is not looked at: nothing says how long it stays
        // armed.
        const DumpedPlay::Touch* taken = nullptr;
        for (const DumpedPlay::Touch& touch : play.touches) {
            if (touch.t >= arm.t - sameStep && touch.t < until && sameTool(touch.target, node)) {
                taken = &touch;
                break;
            }
        }
        if (!taken) continue;
        json_error_t error;
        std::shared_ptr<json_t> dump(json_load_file(run.path(taken->dump).c_str(), 0, &error), json_decref);
        TargetSearch search(taken->target.size() > node.size() ? taken->target : node);
        if (dump) search.visit(json_object_get(dump.get(), "root"), true);
        json_t* found = search.front ? search.front : search.first;
        if (!found) {
            faults.push_back(node + " is not in the scene when it is taken at " + seconds(taken->t));
            continue;
        }
        // Where the child takes the tool: its box; for a node without a size (a
        // group, a rig), what is shown of it.
        Box box;
        box.add(found);
        if (box.empty() && shown(found)) addShown(found, box);
        if (box.empty() || box.onScreen()) continue;
        char reach[128];
        std::snprintf(reach, sizeof reach, "[%.0f, %.0f] to [%.0f, %.0f]", box.minX, box.minY, box.maxX, box.maxY);
        faults.push_back(node + ", armed at " + seconds(arm.t) + ", is taken at " + seconds(taken->t) + " reaching " +
                         reach + ", past the 960 x 640 screen");
    }
    return faults;
}

std::vector<std::string> unwrittenShots(const DumpedPlay& play) {
    std::vector<std::string> faults;
    for (const std::string& shot : play.shots) {
        std::ifstream png(play.run.path(shot), std::ios::binary);
        unsigned char head[24] = {};
        png.read(reinterpret_cast<char*>(head), sizeof head);
        auto bigEndian = [&head](int at) {
            return unsigned(head[at]) << 24 | unsigned(head[at + 1]) << 16 | unsigned(head[at + 2]) << 8 | head[at + 3];
        };
        if (!png) faults.push_back(shot + " was not written");
        else if (std::string(reinterpret_cast<char*>(head) + 1, 3) != "PNG" || bigEndian(16) != 960 || bigEndian(20) != 640)
            faults.push_back(shot + " is not a 960 x 640 PNG");
    }
    return faults;
}
