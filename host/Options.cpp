/*
 * Turns the command line into an Options and makes the usage line and the --help text, all from
 * one table of flags, so a flag is added or changed in one row. parseOptions looks each word up in
 * the table and hands the word after it, if the flag takes a value, to that row's function. The
 * function stores the value, or returns false with a phrase saying what it wanted, which
 * parseOptions puts behind the flag's name. Checks that involve two flags, and the default data
 * folder, come after the whole line is read, so the order of flags does not matter to them.
 */
#include "host/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/content/PictureHeader.h"
#include "engine/platform/WindowMetrics.h"

namespace host {

namespace {

// A photo is one window captured: no larger than the game decodes a picture.
constexpr uint64_t kLargestWindowSide = engine::kLargestPictureSide;

// The whole text has to be a number, so "12s" fails. NaN is refused because it is not equal to
// itself; infinity passes here and is left to the caller's range check. `out` is written even when
// the answer is false.
bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end && *end == '\0' && out == out;
}

// Digits only: strtoull itself would take "-1" and wrap it to a huge number. Twenty digits is the
// length of the largest 64-bit value, 18446744073709551615; a larger number of the same length is
// caught by errno.
bool parseUnsigned(std::string_view text, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::string copy(text);
    // strtoull sets errno on overflow but does not clear it on success, so an old error would be
    // taken for an overflow here.
    errno = 0;
    out = std::strtoull(copy.c_str(), nullptr, 10);
    return errno == 0;
}

// Splits at the first 'x', so "640x480x2" leaves "480x2", which is not all digits and fails. The
// sides are checked as 64-bit numbers before they are narrowed to int, and width and height are
// written only when both are good.
bool parseWindowSize(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    uint64_t w = 0, h = 0;
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > kLargestWindowSide || h > kLargestWindowSide) return false;
    width = int(w);
    height = int(h);
    return true;
}

// What a flag does with its value (a switch gets none). False with `wants` saying what
// the flag wants instead ("--seed wants " + wants).
using Apply = bool (*)(std::string_view value, Options& options, std::string& wants);

// The field is a template argument, so each use is a plain function that fits Apply without
// carrying any state.
template <bool Options::*field>
bool turnOn(std::string_view, Options& options, std::string&) {
    options.*field = true;
    return true;
}

// An empty value is accepted and counts as the flag not being given, at least for the script path,
// which parseOptions tests for emptiness.
template <std::string Options::*field>
bool keepText(std::string_view value, Options& options, std::string&) {
    options.*field = value;
    return true;
}

// A flag whose value names a folder (`what`): anything but empty.
constexpr char kAFolder[] = "a folder";
// These texts are named arrays because a string literal cannot be a template argument, while an
// array with static storage can.
constexpr char kTheWalkthroughs[] = "the folder of the level walkthroughs";

// Empty is refused because parseOptions reads an empty field as a flag not given: an empty
// --data-dir would quietly become the default folder. Whether the folder exists is not looked at
// here.
template <std::string Options::*field, const char* what>
bool keepFolder(std::string_view value, Options& options, std::string& wants) {
    if (value.empty()) {
        wants = what;
        return false;
    }
    options.*field = value;
    return true;
}

bool setWindow(std::string_view value, Options& options, std::string& wants) {
    if (parseWindowSize(value, options.windowWidth, options.windowHeight)) return true;
    wants = "WIDTHxHEIGHT (16.." + std::to_string(kLargestWindowSide) + " pixels each), not '" +
            std::string(value) + "'";
    return false;
}

// Parses into a local first, so options.seconds stays unset on bad input. The upper bound also
// stops infinity, which parseNumber lets through. Zero is valid and differs from no limit, which
// is the empty optional.
bool setSeconds(std::string_view value, Options& options, std::string& wants) {
    double seconds = 0;
    if (!parseNumber(value, seconds) || seconds < 0 || seconds > 1e7) {
        wants = "a number of seconds >= 0, not '" + std::string(value) + "'";
        return false;
    }
    options.seconds = seconds;
    return true;
}

bool setSeed(std::string_view value, Options& options, std::string& wants) {
    if (parseUnsigned(value, options.seed)) return true;
    wants = "a whole number >= 0, not '" + std::string(value) + "'";
    return false;
}

// Zero is refused because monkeyEvents == 0 means no monkey at all. A good value also switches
// headless on, and no flag switches it off again.
bool setMonkey(std::string_view value, Options& options, std::string& wants) {
    if (!parseUnsigned(value, options.monkeyEvents) || options.monkeyEvents == 0 || options.monkeyEvents > 1000000000) {
        wants = "a number of events (1..1000000000), not '" + std::string(value) + "'";
        return false;
    }
    options.headless = true;
    return true;
}

// Only the start of the address is checked, in lower case. An empty value is refused, so playing
// offline means leaving the flag out.
bool setPromoServer(std::string_view value, Options& options, std::string& wants) {
    if (!(value.starts_with("http://") || value.starts_with("https://"))) {
        wants = "an http:// or https:// address, not '" + std::string(value) + "'";
        return false;
    }
    options.promoServer = value;
    return true;
}

bool setJavaHost(std::string_view value, Options& options, std::string& wants) {
    if (value != "desktop" && value != "none") {
        wants = "desktop or none, not '" + std::string(value) + "'";
        return false;
    }
    options.javaHostDesktop = value == "desktop";
    return true;
}

// One row a flag: its name (and short name), the value it takes ("" for a switch),
// its lines of --help, what it does. The usage line and --help are made from it, in
// its order (README.md's table lists the flags in the same order).
struct Flag {
    // `value` is more than help text: when it is not empty, parseOptions takes the next word of
    // the command line as the flag's value.
    std::string_view name, shortName, value;
    std::string_view help;    // lines after the first start with '\n'
    bool withinPrevious;      // the usage line shows it inside the row before's brackets
    Apply apply;
};

// The --guided row has to stay right after --monkey, since its withinPrevious refers to the row
// before it.
const Flag kFlags[] = {
    {"--headless", "", "", "no window, no sound device; simulated time, steps back to back", false,
     turnOn<&Options::headless>},
    {"--window", "", "WxH", "the window's size in pixels", false, setWindow},
    {"--script", "", "FILE", "play an input script", false, keepText<&Options::scriptPath>},
    {"--trace", "", "FILE", "write the trace (JSON Lines)", false, keepText<&Options::tracePath>},
    {"--seconds", "", "N", "stop after N simulated seconds", false, setSeconds},
    {"--seed", "", "N", "seed of the random generator", false, setSeed},
    {"--data-dir", "", "DIR", "the writable folder (settings, downloads, photos)", false,
     keepFolder<&Options::dataDir, kAFolder>},
    {"--data", "", "DIR", "the generated game data (default: the build's)", false,
     keepFolder<&Options::resourceRoot, kAFolder>},
    {"--monkey", "", "N",
     "headless: N random events from launch (seeded by --seed); a crash,\n"
     "a trace line that is not JSON, a missing data file or a soft lock\n"
     "stops the run with status 3 and the seed",
     false, setMonkey},
    {"--guided", "", "DIR",
     "with --monkey N: each level's walkthrough of DIR, N chaos events\n"
     "between its steps; the level must still finish",
     true, keepFolder<&Options::guidedFolder, kTheWalkthroughs>},
    {"--promo-server", "", "URL", "the promotion server (default: offline)", false, setPromoServer},
    {"--java-host", "", "desktop|none", "the desktop stand-in for the Java side, or nothing", false, setJavaHost},
    {"--open-links", "", "", "hand opened links to the desktop's opener", false, turnOn<&Options::openLinks>},
    {"--verbose", "", "", "every log line of the game on stderr (else only warnings, once each)", false,
     turnOn<&Options::verbose>},
    {"--frame-log", "", "FILE", "window: write the gaps between presented frames at the end", false,
     keepText<&Options::frameLogPath>},
    {"--frame-costs", "", "FILE",
     "draw every step (headless too) and write when the first frame was\n"
     "drawn and what each frame cost, at the end",
     false, keepText<&Options::frameCostsPath>},
    {"--help", "-h", "", "this text", false, turnOn<&Options::help>},
};

// Names match exactly, so "--seed=5" is unknown and the value has to be a word of its own. The
// empty check keeps an empty argument from matching the first row that has no short name.
const Flag* findFlag(std::string_view name) {
    for (const Flag& flag : kFlags) {
        if (name == flag.name || (!flag.shortName.empty() && name == flag.shortName)) return &flag;
    }
    return nullptr;
}

// The flag with its value's placeholder: "--window WxH".
std::string withValue(const Flag& flag) {
    std::string text(flag.name);
    if (!flag.value.empty()) text += " " + std::string(flag.value);
    return text;
}

// One row of --help: the flag in a column of its own, its lines beside it.
void addHelpRow(std::string& text, const std::string& flag, std::string_view help) {
    constexpr size_t kFlagColumn = 22;
    // "--window WxH" has 12 characters and gets 10 spaces of padding. "--java-host desktop|none"
    // has 24, more than the column, so it gets none and its help starts two places further right;
    // without the test the unsigned subtraction would wrap.
    text += "  " + flag + std::string(flag.size() < kFlagColumn ? kFlagColumn - flag.size() : 0, ' ') + "  ";
    for (char c : help) text += c == '\n' ? "\n" + std::string(2 + kFlagColumn + 2, ' ') : std::string(1, c);
    text += '\n';
}

// A row followed by a nested one leaves its bracket open and the nested row closes both: "
// [--monkey N [--guided DIR]]". The two closing brackets fit one nested row for each outer row.
std::string makeUsageLine() {
    std::string line = "usage: lagoonette";
    for (size_t i = 0; i < std::size(kFlags); ++i) {
        line += " [" + withValue(kFlags[i]);
        const bool nextInside = i + 1 < std::size(kFlags) && kFlags[i + 1].withinPrevious;
        if (!nextInside) line += kFlags[i].withinPrevious ? "]]" : "]";
    }
    return line;
}

std::string makeUsageText() {
    std::string text;
    const std::string designSize =
        std::to_string(int(engine::kDesignWidth)) + "x" + std::to_string(int(engine::kDesignHeight));
    addHelpRow(text, "(none)", "play in a " + designSize + " window; the mouse is the finger, Escape the back key");
    for (const Flag& flag : kFlags) {
        const std::string names = withValue(flag) + (flag.shortName.empty() ? "" : ", " + std::string(flag.shortName));
        addHelpRow(text, names, flag.help);
    }
    return text + "Exit status: 0 normal end, 1 cannot start (no display, no data), 2 bad command line or script,\n"
                  "3 the monkey found something, 128 + N ended by signal N (SIGINT, SIGTERM).\n";
}

}  // namespace

// The text is built on the first call and kept for the rest of the run, so the returned pointer
// stays valid.
const char* usageLine() {
    static const std::string line = makeUsageLine();
    return line.c_str();
}

const char* usageText() {
    static const std::string text = makeUsageText();
    return text.c_str();
}

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the working directory, so the result is never empty.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lagoonette";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/lagoonette";
    return "lagoonette-data";
}

// Writes into `options` as it goes: a repeated flag keeps its last value, and after a failure the
// flags before the bad one are already stored.
bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        const Flag* flag = findFlag(name);
        if (!flag) {
            error = "unknown option '" + std::string(name) + "'";
            return false;
        }
        // The next word is the value whatever it looks like: "--script --seed 5" names a script
        // "--seed" and then fails on the unknown option '5'.
        if (!flag->value.empty() && i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return false;
        }
        std::string wants;
        if (!flag->apply(flag->value.empty() ? std::string_view() : argv[++i], options, wants)) {
            error = std::string(name) + " wants " + wants;
            return false;
        }
        // Returning here also skips the checks below and the default data folder, so after --help
        // dataDir may still be empty. A bad word before --help is still an error.
        if (options.help) return true;  // the rest is not read
    }
    if (!options.guidedFolder.empty() && !options.monkeyEvents) {
        error = "--guided plays walkthroughs with the monkey's chaos: it needs --monkey N";
        return false;
    }
    if (options.monkeyEvents && !options.scriptPath.empty()) {
        error = "--monkey plays instead of a script: not both";
        return false;
    }
    if (options.dataDir.empty()) options.dataDir = defaultDataDir();
    return true;
}

}  // namespace host
