// Input scripts: the commands a test (or a bug report) plays against the game, one
// a line. Parsing checks every line before anything runs; targets written as
// @NAME or @A/B/C are resolved when their command runs, against the running scene.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace host {

// A point: either design coordinates or a node name / path to resolve.
struct ScriptPoint {
    engine::Vec2 design;
    std::string target;  // "" when the point is given as X Y
};

struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, Scrub, KeyBack, Java, Background, Foreground, Shot, Dump, Quit,
                      Until };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;            // wait, drag, scrub
    ScriptPoint point, point2;     // point2: the end of a drag
    double radius = 0;             // scrub
    int finger = 0;
    std::string text;              // java message, shot / dump file, until: the event kind
    // until: the fields the event must carry (name, value as the trace writes it)
    std::vector<std::pair<std::string, std::string>> fields;
};

// Whether a trace line is an event of `kind` carrying every one of `fields` (a string
// field equal to the value, a number or boolean written as the value).
bool traceLineMatches(const std::string& line, const std::string& kind,
                      const std::vector<std::pair<std::string, std::string>>& fields);

struct Script {
    std::string fileName;
    std::vector<ScriptCommand> commands;
};

// The most commands a script may hold. What a line expands to is what takes memory
// (a command is some hundred bytes, a "wait 0" line seven), so the count is bounded,
// not only the file's bytes: a monkey's run of 100,000 events writes some 250,000.
constexpr size_t kLargestScriptCommands = 500000;

// Parses the script text; on the first bad line (or the first command past
// kLargestScriptCommands) returns false with "file:line: message" in `error`.
bool parseScript(const std::string& fileName, const std::string& text, Script& script, std::string& error);

// One command as a script line (without the newline) that parses back to the same
// command: how the monkey writes down what it played.
std::string formatCommand(const ScriptCommand& command);

// The node a script target names in the tree under `root`: among the nodes of that
// name (or at the end of that path from any node), the front-most one that is shown
// with all its ancestors, else the first hidden one; nullptr when there is none.
engine::Node* resolveTarget(engine::Node* root, const std::string& target);

}  // namespace host
