// Every level's walkthrough (tests/activities/walkthroughs/<SceneClass>.script and
// .expect, README.md there): the host plays the script from the launch, and the trace
// must hold every expected event, in order, within one step of its time from the
// level's entry (or, for a "+" time, from the moment its loading screen went), and no
// data file may be missing. A new level adds its two files. The same play must be
// whole for a child: one voice line at a time, no sound stopped in the step it
// started, every tool the level arms on screen when it is taken, and every picture
// the script shoots written. Where a level has a <SceneClass>.places table, each node
// it names must stand in the dumps the script writes where the table says (place, z,
// visibility, a pulse or a turn under way, a burst going).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <jansson.h>

#include "engine/base/StepRate.h"
#include "playthrough/Playthrough.h"
#include "playthrough/SeenAndHeard.h"

namespace {

const std::string folder = std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/";
constexpr double oneStep = engine::kStepSeconds;
// The trace writes times with three decimals.
constexpr double tolerance = oneStep + 0.0015;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> walkthroughs() {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct Expected {
    int line = 0;
    double t = 0;
    bool afterLoadingScreen = false;  // "+TIME"
    std::string kind, value;
};

// The log line of the loading screen's going, which "+" times count from.
const std::string loadingScreenGone = "loading screen: gone";

// "[+]TIME KIND [VALUE]" a line; VALUE is the rest of the line. False with `error` set
// on a line that does not read.
bool parseExpect(const std::string& name, const std::string& text, std::vector<Expected>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line);
        Expected e;
        e.line = number;
        fields >> std::ws;
        if (fields.peek() == '+') {
            e.afterLoadingScreen = true;
            fields.get();
        }
        if (!(fields >> e.t >> e.kind)) {
            error = name + ".expect:" + std::to_string(number) + ": wants [+]TIME KIND [VALUE]";
            return false;
        }
        std::getline(fields >> std::ws, e.value);
        while (!e.value.empty() && (e.value.back() == ' ' || e.value.back() == '\r')) e.value.pop_back();
        out.push_back(e);
    }
    return true;
}

// The field that names what happened, per trace kind.
std::string valueOf(const TraceLine& line) {
    for (const char* key : {"path", "name", "scene", "node", "text", "key", "url", "json", "file"}) {
        if (line.has(key)) return line.str(key);
    }
    return "";
}

// An expected value ending in "*" stands for every value that begins with the rest
// (a line the game draws at random: "dress-up/speaking/*").
bool matches(const std::string& expected, const std::string& value) {
    if (!expected.empty() && expected.back() == '*') return value.rfind(expected.substr(0, expected.size() - 1), 0) == 0;
    return value == expected;
}

// A node of a dump by name, or by a path of names from a node of the first name
// ("girl/centerBone/headBone").
json_t* nodeInDump(json_t* root, const std::string& path) {
    size_t slash = path.find('/');
    json_t* node = findInDump(root, path.substr(0, slash));
    while (node && slash != std::string::npos) {
        size_t next = path.find('/', slash + 1);
        std::string name = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
        json_t* children = json_object_get(node, "children");
        json_t* found = nullptr;
        for (size_t i = 0; i < json_array_size(children) && !found; ++i) {
            const char* own = json_string_value(json_object_get(json_array_get(children, i), "name"));
            if (own && name == own) found = json_array_get(children, i);
        }
        node = found;
        slash = next;
    }
    return node;
}

double numberIn(json_t* node, const char* key, size_t index = 0) {
    json_t* value = json_object_get(node, key);
    return json_number_value(json_is_array(value) ? json_array_get(value, index) : value);
}

// One line of a .places table: "DUMP NODE CHECK EXPECTED..." (README.md there). Empty
// when the dumped node holds it, else what is wrong.
std::string checkPlace(json_t* node, const std::string& check, const std::vector<std::string>& expected) {
    auto wants = [&](size_t count) { return expected.size() == count; };
    auto yesNo = [&](bool value) { return (value ? "yes" : "no") == expected[0] ? "" : std::string(value ? "yes" : "no"); };
    constexpr double placeTolerance = 0.5;  // design units
    if (check == "at" && wants(2)) {
        double x = numberIn(node, "position", 0), y = numberIn(node, "position", 1);
        if (std::abs(x - std::stod(expected[0])) <= placeTolerance && std::abs(y - std::stod(expected[1])) <= placeTolerance) return "";
        return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    if (check == "near" && wants(3)) {  // within R of (X, Y): a hand that nudges up and down
        double x = numberIn(node, "position", 0), y = numberIn(node, "position", 1);
        double dx = x - std::stod(expected[0]), dy = y - std::stod(expected[1]);
        if (std::sqrt(dx * dx + dy * dy) <= std::stod(expected[2])) return "";
        return "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    if ((check == "scale" || check == "anchor") && wants(2)) {
        double x = numberIn(node, check.c_str(), 0), y = numberIn(node, check.c_str(), 1);
        if (std::abs(x - std::stod(expected[0])) <= 1e-3 && std::abs(y - std::stod(expected[1])) <= 1e-3) return "";
        return check + " " + std::to_string(x) + " " + std::to_string(y);
    }
    if (check == "picture" && wants(1)) {
        const char* picture = json_string_value(json_object_get(node, "picture"));
        return picture && expected[0] == picture ? "" : "picture " + std::string(picture ? picture : "(none)");
    }
    if (check == "box" && wants(4)) {
        std::string box;
        bool fits = true;
        for (size_t i = 0; i < 4; ++i) {
            double value = numberIn(node, "box", i);
            fits = fits && std::abs(value - std::stod(expected[i])) <= placeTolerance;
            box += (i ? " " : "") + std::to_string(value);
        }
        return fits ? "" : "box " + box;
    }
    if ((check == "z" || check == "globalZ" || check == "opacity") && wants(1)) {
        double value = numberIn(node, check.c_str());
        return value == std::stod(expected[0]) ? "" : check + " " + std::to_string(value);
    }
    if (check == "rotation" && wants(2)) {  // between two angles, in degrees
        double value = numberIn(node, "rotation");
        return value >= std::stod(expected[0]) && value <= std::stod(expected[1]) ? "" : "rotation " + std::to_string(value);
    }
    if (check == "visible" && wants(1)) {
        std::string wrong = yesNo(json_is_true(json_object_get(node, "visible")));
        return wrong.empty() ? "" : "visible " + wrong;
    }
    if (check == "moving" && wants(1)) {  // an action (a pulse, a move, a turn) under way
        std::string wrong = yesNo(numberIn(node, "actions") > 0);
        return wrong.empty() ? "" : "moving " + wrong;
    }
    if (check == "emitting" && wants(1)) {
        std::string wrong = yesNo(json_is_true(json_object_get(node, "emitting")));
        return wrong.empty() ? "" : "emitting " + wrong;
    }
    return "a check it does not know: " + check;
}

// Every line of `<scene>.places` against the dumps the run wrote.
void checkPlaces(const std::string& scene, const Playthrough& run) {
    std::ifstream table(folder + scene + ".places");
    if (!table) return;
    std::string line;
    for (int number = 1; std::getline(table, line); ++number) {
        std::istringstream fields(line);
        std::string dump, path, check, value;
        if (!(fields >> dump) || dump[0] == '#') continue;
        std::vector<std::string> expected;
        fields >> path >> check;
        while (fields >> value) expected.push_back(value);
        std::string where = scene + ".places:" + std::to_string(number) + ": " + path + " in " + dump + ": ";
        if (expected.empty()) {
            ADD_FAILURE() << where << "wants DUMP NODE CHECK EXPECTED";
            continue;
        }
        json_error_t error;
        std::shared_ptr<json_t> root(json_load_file(run.path(dump).c_str(), 0, &error), json_decref);
        if (!root) {
            ADD_FAILURE() << where << "the script wrote no such dump";
            continue;
        }
        json_t* node = nodeInDump(json_object_get(root.get(), "root"), path);
        if (!node) {
            ADD_FAILURE() << where << "no such node";
            continue;
        }
        std::string wrong = checkPlace(node, check, expected);
        if (wrong.empty()) continue;
        std::string wanted = check;
        for (const std::string& v : expected) wanted += " " + v;
        ADD_FAILURE() << where << wrong << ", wants " << wanted;
    }
}

class Walkthrough : public testing::TestWithParam<std::string> {};

TEST_P(Walkthrough, PlaysToTheEndWithEveryEventInOrderAndOnTime) {
    const std::string& scene = GetParam();
    std::string script = readFile(folder + scene + ".script");
    std::string expectText = readFile(folder + scene + ".expect");
    std::vector<Expected> expected;
    std::string error;
    ASSERT_TRUE(parseExpect(scene, expectText, expected, error)) << error;
    ASSERT_FALSE(expected.empty()) << scene << ".expect has no events";

    Playthrough run = Playthrough::play(script);
    ASSERT_EQ(run.status, 0) << run.output;
    double entry = run.timeOf("replace", "scene", scene);
    ASSERT_GE(entry, 0) << scene << " never entered\n" << run.output;
    // The level's own loading screen: the first that goes after its entry.
    double screenGone = -1;
    for (const TraceLine* line : run.all("log", "text", loadingScreenGone)) {
        if (line->t >= entry) {
            screenGone = line->t;
            break;
        }
    }

    size_t from = 0;
    for (const Expected& e : expected) {
        if (e.afterLoadingScreen && screenGone < 0) {
            ADD_FAILURE() << scene << ".expect:" << e.line << ": a + time, but no loading screen went after the entry";
            continue;
        }
        double due = (e.afterLoadingScreen ? screenGone : entry) + e.t;
        size_t found = run.trace.size();
        const TraceLine* late = nullptr;
        for (size_t i = from; i < run.trace.size(); ++i) {
            const TraceLine& line = run.trace[i];
            if (line.ev != e.kind || !matches(e.value, valueOf(line))) continue;
            if (std::abs(line.t - due) <= tolerance) {
                found = i;
                break;
            }
            if (!late) late = &line;
        }
        if (found == run.trace.size()) {
            double origin = e.afterLoadingScreen ? screenGone : entry;
            ADD_FAILURE() << scene << ".expect:" << e.line << ": " << e.kind << " " << e.value << " at "
                          << (e.afterLoadingScreen ? "+" : "") << e.t << " s: "
                          << (late ? "came at " + std::string(e.afterLoadingScreen ? "+" : "") +
                                         std::to_string(late->t - origin) + " s"
                                   : std::string("never came"));
            continue;
        }
        from = found + 1;
    }
    for (const TraceLine* missing : run.all("missing")) ADD_FAILURE() << "missing " << missing->str("path");
    checkPlaces(scene, run);
}

TEST_P(Walkthrough, OneVoiceAtATimeEverySoundHeardEveryToolOnScreen) {
    const std::string& scene = GetParam();
    DumpedPlay play = playWithDumps(readFile(folder + scene + ".script"));
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    SoundLengths lengths;
    for (const std::string& fault : overlappingVoiceLines(play.run, lengths)) ADD_FAILURE() << fault;
    for (const std::string& fault : effectsStoppedAtOnce(play.run)) ADD_FAILURE() << fault;
    for (const std::string& fault : armedToolsOffScreen(play, scene)) ADD_FAILURE() << fault;
    for (const std::string& fault : unwrittenShots(play)) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Levels, Walkthrough, testing::ValuesIn(walkthroughs()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
