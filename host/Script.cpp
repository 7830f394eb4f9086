/*
 * Reads and writes the input script language, tests trace lines against an awaited event, and
 * finds the node that a target such as @NAME means. parseScript cuts the text into lines;
 * parseLine looks up the first word in the command table and lets that row's function read the
 * other words through an Arguments cursor. A failure travels back as a message, to which
 * parseScript adds the file and line. formatCommand goes the other way with the same table, so its
 * lines can be parsed again. Nothing is kept from one call to the next.
 */
#include "host/Script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include <jansson.h>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace host {

namespace {

// There is no quoting: white space always ends a word, so a file name or field value in a script
// cannot contain a space.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole word must be a number, and a finite one: "inf", "nan" and an overflowing "1e999" are
// refused. `out` is overwritten even when the answer is false.
bool toNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Reads the words of one command after its name.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

    // Takes a trailing "fN" finger name, if there is one.
    bool takeFinger(int& finger, std::string& error) {
        // Has to run before the arguments are read, since it removes the finger from the end and
        // done() would otherwise report it as left over. "tap 10 20 f3" becomes finger 3 and the
        // words "tap 10 20". The command's own name is never taken, and without a finger word
        // `finger` keeps its value.
        if (words_.size() > 1 && words_.back().size() >= 2 && words_.back()[0] == 'f' &&
            words_.back().find_first_not_of("0123456789", 1) == std::string::npos) {
            // A number too long for a long comes back as the largest long, so it still fails the
            // range test.
            long value = std::strtol(words_.back().c_str() + 1, nullptr, 10);
            if (value > 9) {
                error = "finger " + words_.back() + " out of range (f0..f9)";
                return false;
            }
            finger = int(value);
            words_.pop_back();
        }
        return true;
    }
    // Takes one word for @NAME and two for X Y. The cursor moves only on success, and a drag calls
    // this twice to read its two ends.
    bool point(ScriptPoint& out, std::string& error) {
        if (next_ >= words_.size()) {
            error = "missing point (X Y or @NAME)";
            return false;
        }
        const std::string& word = words_[next_];
        if (word[0] == '@') {
            if (word.size() == 1 || word.back() == '/' || word.find("//") != std::string::npos) {
                error = "bad node target '" + word + "'";
                return false;
            }
            out.target = word.substr(1);
            ++next_;
            return true;
        }
        double x = 0, y = 0;
        if (next_ + 1 >= words_.size() || !toNumber(words_[next_], x) || !toNumber(words_[next_ + 1], y)) {
            error = "bad point: want X Y in design space or @NAME";
            return false;
        }
        out.design = engine::Vec2(float(x), float(y));
        next_ += 2;
        return true;
    }
    bool number(double& out, const char* what, std::string& error) {
        if (next_ >= words_.size() || !toNumber(words_[next_], out)) {
            error = std::string("bad or missing ") + what;
            return false;
        }
        ++next_;
        return true;
    }
    // Every word of the line, the command's name first (and its finger, if taken, gone).
    const std::vector<std::string>& words() const { return words_; }
    // Called last by the parsers that use the cursor, so extra words are an error and not silently
    // dropped: "tap 10 20 30" gives "unexpected '30'".
    bool done(std::string& error) const {
        if (next_ == words_.size()) return true;
        error = "unexpected '" + words_[next_] + "'";
        return false;
    }

private:
    std::vector<std::string> words_;
    size_t next_ = 1;  // words_[0] is the command
};

// What a command makes of its words after the name (its finger already taken), or
// of the whole line (java): false with `error` saying what is wrong.
using ParseArguments = bool (*)(const std::string& line, Arguments& args, ScriptCommand& command,
                                std::string& error);

bool noArguments(const std::string&, Arguments& args, ScriptCommand&, std::string& error) { return args.done(error); }

// Leaves out the done() check so that callers can chain it; `name` is only for the message.
bool parseSeconds(Arguments& args, ScriptCommand& command, const char* name, std::string& error) {
    if (!args.number(command.seconds, "seconds", error)) return false;
    if (command.seconds >= 0) return true;
    error = std::string(name) + " wants seconds >= 0";
    return false;
}

bool parseWait(const std::string&, Arguments& args, ScriptCommand& command, std::string& error) {
    return parseSeconds(args, command, "wait", error) && args.done(error);
}

bool parseOnePoint(const std::string&, Arguments& args, ScriptCommand& command, std::string& error) {
    return args.point(command.point, error) && args.done(error);
}

// The && chain reads the words in the order they stand on the line and stops at the first failure,
// so `error` describes the first bad argument.
bool parseDrag(const std::string&, Arguments& args, ScriptCommand& command, std::string& error) {
    return args.point(command.point, error) && args.point(command.point2, error) &&
           parseSeconds(args, command, "drag", error) && args.done(error);
}

bool parseScrub(const std::string&, Arguments& args, ScriptCommand& command, std::string& error) {
    if (!args.point(command.point, error) || !args.number(command.radius, "radius", error) ||
        !args.number(command.seconds, "seconds", error))
        return false;
    if (command.seconds < 0 || command.radius < 0) {
        error = "scrub wants radius and seconds >= 0";
        return false;
    }
    return args.done(error);
}

// Looks at the words directly and not through the cursor; the size test is what refuses "key back
// now".
bool parseKey(const std::string&, Arguments& args, ScriptCommand&, std::string& error) {
    if (args.words().size() == 2 && args.words()[1] == "back") return true;
    error = "key knows only 'back'";
    return false;
}

// java MESSAGE: the rest of the line, verbatim (after the one space that follows "java").
bool parseJava(const std::string& line, Arguments&, ScriptCommand& command, std::string& error) {
    // Works on the raw line because splitting into words would lose runs of spaces inside the
    // message. It counts on the line starting with "java", which holds because parseScript cuts
    // the indentation off and the first word matched the table.
    size_t start = std::string_view("java").size();
    // Only one separator is dropped, so a message may itself begin with a space. With nothing
    // after "java", start equals the line's length and substr gives an empty text, which is
    // reported below.
    if (start < line.size() && std::string_view(" \t\r\v\f").find(line[start]) != std::string_view::npos) ++start;
    command.text = line.substr(start);
    if (!command.text.empty()) return true;
    error = "java needs the message text";
    return false;
}

// shot FILE, dump FILE.
bool parseFileName(const std::string&, Arguments& args, ScriptCommand& command, std::string& error) {
    const std::vector<std::string>& words = args.words();
    if (words.size() != 2) {
        error = words[0] + " needs one file name";
        return false;
    }
    command.text = words[1];
    return true;
}

// until EV [FIELD=VALUE ...] S: the event, its fields, the most seconds to wait.
bool parseUntil(const std::string&, Arguments& args, ScriptCommand& command, std::string& error) {
    const std::vector<std::string>& words = args.words();
    // The least that makes sense is the command, an event and the seconds. In "until scene
    // name=Map 10" the event is "scene", the one field is name=Map and the limit is 10.
    if (words.size() < 3) {
        error = "until wants an event kind and the most seconds to wait (until EV [FIELD=VALUE ...] S)";
        return false;
    }
    command.text = words[1];
    // Stops one short of the end, because the last word is the time limit and not a field.
    for (size_t i = 2; i + 1 < words.size(); ++i) {
        size_t equals = words[i].find('=');
        if (equals == 0 || equals == std::string::npos) {
            error = "until wants FIELD=VALUE, not '" + words[i] + "'";
            return false;
        }
        // Split at the first '=', so a value may contain more of them, or be empty; only the field
        // name has to be there.
        command.fields.emplace_back(words[i].substr(0, equals), words[i].substr(equals + 1));
    }
    if (toNumber(words.back(), command.seconds) && command.seconds > 0) return true;
    error = "until wants the most seconds to wait (> 0) last";
    return false;
}

// One row a command: its name in a script, its kind, whether a trailing "fN" names
// its finger, how its arguments are read.
struct CommandRow {
    std::string_view name;
    ScriptCommand::Kind kind;
    bool takesFinger;
    ParseArguments parse;
};

using K = ScriptCommand::Kind;
// Used in both directions: findCommand searches by name and nameOf by kind, so a kind should have
// one row. A new kind also needs its case in formatCommand, or it would be written as "wait 0".
const CommandRow kCommands[] = {
    {"wait", K::Wait, false, parseWait},
    {"tap", K::Tap, true, parseOnePoint},
    {"down", K::Down, true, parseOnePoint},
    {"move", K::Move, true, parseOnePoint},
    {"up", K::Up, true, parseOnePoint},
    {"drag", K::Drag, true, parseDrag},
    {"scrub", K::Scrub, true, parseScrub},
    {"key", K::KeyBack, false, parseKey},
    {"java", K::Java, false, parseJava},
    {"background", K::Background, false, noArguments},
    {"foreground", K::Foreground, false, noArguments},
    {"shot", K::Shot, false, parseFileName},
    {"dump", K::Dump, false, parseFileName},
    {"quit", K::Quit, false, noArguments},
    {"until", K::Until, false, parseUntil},
};

const CommandRow* findCommand(std::string_view name) {
    for (const CommandRow& row : kCommands) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

std::string_view nameOf(ScriptCommand::Kind kind) {
    for (const CommandRow& row : kCommands) {
        if (row.kind == kind) return row.name;
    }
    return "wait";
}

bool parseLine(const std::string& line, ScriptCommand& command, std::string& error) {
    std::vector<std::string> words = splitWords(line);
    // parseScript already skips blank lines; this keeps words[0] valid for whatever line is passed
    // in.
    if (words.empty()) {
        error = "no command";
        return false;
    }
    const CommandRow* row = findCommand(words[0]);
    if (!row) {
        error = "unknown command '" + words[0] + "'";
        return false;
    }
    command.kind = row->kind;
    // `words` is moved from here on and must not be read again. `row` stays good because it points
    // into the static table.
    Arguments args(std::move(words));
    if (row->takesFinger && !args.takeFinger(command.finger, error)) return false;
    return row->parse(line, args, command, error);
}

}  // namespace

// Stops at the first bad line; `script` may then still hold the commands before it, so it is only
// meant for use after true. A text with nothing but blanks and comments gives an empty script and
// true.
bool parseScript(const std::string& fileName, const std::string& text, Script& script, std::string& error) {
    script.fileName = fileName;
    script.commands.clear();
    std::istringstream in(text);
    int lineNumber = 0;
    // Captures the line number by reference, so each call names the line being read at that
    // moment, as in "FILE:12: ".
    auto at = [&fileName, &lineNumber] { return fileName + ":" + std::to_string(lineNumber) + ": "; };
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Carriage returns at the end belong to the line's end (however many a copy
        // between systems left there), never to a java message's text.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank is every kind of white space the words are split at: a line of stray
        // carriage returns is blank, not a command without a name.
        size_t first = line.find_first_not_of(" \t\r\v\f");
        // '#' starts a comment only as the first character that is not blank. Further on it is an
        // ordinary word: "wait 1 # pause" fails with "unexpected '#'".
        if (first == std::string::npos || line[first] == '#') continue;
        // Tested before the command is added, so a script of exactly the limit is accepted, and
        // comments or blank lines after the last command do no harm.
        if (script.commands.size() == kLargestScriptCommands) {
            error = at() + "more than " + std::to_string(kLargestScriptCommands) + " commands";
            script.commands.clear();
            return false;
        }
        ScriptCommand command;
        command.line = lineNumber;
        std::string message;
        if (!parseLine(line.substr(first), command, message)) {
            error = at() + message;
            return false;
        }
        script.commands.push_back(std::move(command));
    }
    return true;
}

namespace {

// Numbers with at most three decimals (what the monkey plays is rounded so already).
std::string threeDecimals(double value) { return engine::formatNumber(std::round(value * 1000.0) / 1000.0); }

// A target wins over coordinates, which Arguments::point leaves untouched when it reads an @NAME.
std::string formatPoint(const ScriptPoint& point) {
    if (!point.target.empty()) return "@" + point.target;
    return threeDecimals(point.design.x) + " " + threeDecimals(point.design.y);
}

}  // namespace

// Writes a line that parseScript can read back. Positions, radius and durations are rounded to
// thousandths, so 1.23456 comes back as 1.235. Finger 0 is left unwritten.
std::string formatCommand(const ScriptCommand& command) {
    const std::string name(nameOf(command.kind));
    const std::string finger = command.finger ? " f" + std::to_string(command.finger) : "";
    switch (command.kind) {
        case K::Wait: return name + " " + threeDecimals(command.seconds);
        case K::Tap: case K::Down: case K::Move: case K::Up: return name + " " + formatPoint(command.point) + finger;
        case K::Drag:
            return name + " " + formatPoint(command.point) + " " + formatPoint(command.point2) + " " +
                   threeDecimals(command.seconds) + finger;
        case K::Scrub:
            return name + " " + formatPoint(command.point) + " " + threeDecimals(command.radius) + " " +
                   threeDecimals(command.seconds) + finger;
        case K::KeyBack: return name + " back";
        // One space goes between name and text, and parseJava drops just one, so a message that
        // begins with a space survives the round trip.
        case K::Java: case K::Shot: case K::Dump: return name + " " + command.text;
        case K::Background: case K::Foreground: case K::Quit: return name;
        case K::Until: {
            std::string line = name + " " + command.text;
            for (const auto& [field, value] : command.fields) line += " " + field + "=" + value;
            return line + " " + engine::formatNumber(command.seconds);  // in full: any bound above 0 reads back
        }
    }
    return "wait 0";
}

// True when the event is of this kind and has every wanted field with the wanted value. Other
// fields of the event are ignored, and with no fields the kind alone decides.
bool traceLineMatches(const std::string& line, const std::string& kind,
                      const std::vector<std::pair<std::string, std::string>>& fields) {
    // Most lines are of another kind: those are passed over without parsing them.
    if (line.find("\"" + kind + "\"") == std::string::npos) return false;
    // The quoted kind may have been found in some other field, so "ev" itself is compared after
    // parsing. A line that is not JSON gives a null event; the Jansson calls here accept null, so
    // it simply does not match.
    json_t* event = json_loadb(line.data(), line.size(), 0, nullptr);
    const char* ev = json_string_value(json_object_get(event, "ev"));
    bool matches = ev && kind == ev;
    for (size_t i = 0; matches && i < fields.size(); ++i) {
        // This is a borrowed reference: only `event` is released at the end. A missing field is
        // null, fits none of the type tests and ends the match.
        json_t* value = json_object_get(event, fields[i].first.c_str());
        const std::string& wanted = fields[i].second;
        if (json_is_string(value)) matches = wanted == json_string_value(value);
        else if (json_is_number(value)) matches = wanted == engine::formatNumber(json_number_value(value));
        else if (json_is_boolean(value)) matches = wanted == (json_is_true(value) ? "true" : "false");
        else matches = false;
    }
    json_decref(event);
    return matches;
}

namespace {

// Cuts at the first slash only: "menu/play/icon" gives "menu" and "play/icon". Without a slash
// `rest` is empty, which resolveTarget takes as a plain name.
void splitPath(const std::string& path, std::string& first, std::string& rest) {
    size_t slash = path.find('/');
    first = path.substr(0, slash);
    rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

// Every node of the subtree in drawing order (as the renderer draws them), with
// whether it is shown together with all its ancestors.
void collectInDrawOrder(engine::Node* node, bool shown, std::vector<std::pair<engine::Node*, bool>>& out) {
    shown = shown && node->isVisible();
    const auto& children = node->children();
    size_t i = 0;
    // Children with a negative order are drawn before their parent and so lie behind it. With
    // orders -1, 0 and 2 the result is the first child, the node, then the other two. The loop
    // stops at the first order that is not negative, so it relies on the children being sorted.
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i) collectInDrawOrder(children[i], shown, out);
    out.emplace_back(node, shown);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], shown, out);
}

// Checks the node itself and everything above it. A path's end needs its own check, because it can
// be hidden while the node where the path starts is shown.
bool shownWithAncestors(engine::Node* node) {
    for (; node; node = node->parent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

// Finds the node the player would see in front for this name or path. A hidden node is returned
// only when no shown one matches; null means there is no match, no root or no target.
engine::Node* resolveTarget(engine::Node* root, const std::string& target) {
    if (!root || target.empty()) return nullptr;
    std::string first, rest;
    splitPath(target, first, rest);
    std::vector<std::pair<engine::Node*, bool>> all;
    collectInDrawOrder(root, true, all);
    // Candidates in drawing order; for a path, each start node's end of the path.
    std::vector<engine::Node*> candidates;
    for (auto& [node, shown] : all) {
        if (node->name() != first) continue;
        // Every node with the first name is tried as a start, so when two share the name and only
        // one has the rest of the path beneath it, that one is found.
        engine::Node* end = rest.empty() ? node : node->childByPath(rest);
        if (end) candidates.push_back(end);
    }
    // Front-most first: global drawing order, then tree drawing order (later on top).
    engine::Node* best = nullptr;
    for (engine::Node* node : candidates) {
        if (!shownWithAncestors(node)) continue;
        // With >= a tie goes to the later candidate: of global orders 0, 5 and 5 the third wins. A
        // plain > would pick the second, which is drawn beneath it.
        if (!best || node->globalZOrder() >= best->globalZOrder()) best = node;
    }
    if (best) return best;
    // Nothing that matches is shown, so the first match in drawing order stands in, and a caller
    // still gets a node that exists but is hidden.
    return candidates.empty() ? nullptr : candidates.front();
}

}  // namespace host
