#include "host/Options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/content/PictureHeader.h"

namespace host {

namespace {

// A photo is one window captured: no larger than the game decodes a picture.
constexpr uint64_t kLargestWindowSide = engine::kLargestPictureSide;

bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end && *end == '\0' && out == out;
}

bool parseUnsigned(std::string_view text, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::string copy(text);
    errno = 0;
    out = std::strtoull(copy.c_str(), nullptr, 10);
    return errno == 0;
}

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

}  // namespace

const char* usageLine() {
    return "usage: lagoonette [--headless] [--window WxH] [--script FILE] [--trace FILE] [--seconds N] "
           "[--seed N] [--data-dir DIR] [--data DIR] [--monkey N [--guided DIR]] [--promo-server URL] "
           "[--java-host desktop|none] [--open-links] [--verbose] [--frame-log FILE] [--frame-costs FILE] [--help]";
}

const char* usageText() {
    return "  (none)                  play in a 960x640 window; the mouse is the finger, Escape the back key\n"
           "  --headless              no window, no sound device; simulated time, steps back to back\n"
           "  --window WxH            the window's size in pixels\n"
           "  --script FILE           play an input script\n"
           "  --trace FILE            write the trace (JSON Lines)\n"
           "  --seconds N             stop after N simulated seconds\n"
           "  --seed N                seed of the random generator\n"
           "  --data-dir DIR          the writable folder (settings, downloads, photos)\n"
           "  --data DIR              the generated game data (default: the build's)\n"
           "  --monkey N              headless: N random events from launch (seeded by --seed); a crash,\n"
           "                          a trace line that is not JSON, a missing data file or a soft lock\n"
           "                          stops the run with status 3 and the seed\n"
           "  --guided DIR            with --monkey N: each level's walkthrough of DIR, N chaos events\n"
           "                          between its steps; the level must still finish\n"
           "  --promo-server URL      the promotion server (default: offline)\n"
           "  --java-host desktop|none  the desktop stand-in for the Java side, or nothing\n"
           "  --open-links            hand opened links to the desktop's opener\n"
           "  --verbose               every log line of the game on stderr (else only warnings, once each)\n"
           "  --frame-log FILE        window: write the gaps between presented frames at the end\n"
           "  --frame-costs FILE      draw every step (headless too) and write when the first frame was\n"
           "                          drawn and what each frame cost, at the end\n"
           "  --help, -h              this text\n"
           "Exit status: 0 normal end, 1 cannot start (no display, no data), 2 bad command line or script,\n"
           "3 the monkey found something, 128 + N ended by signal N (SIGINT, SIGTERM).\n";
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/lagoonette";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/lagoonette";
    return "lagoonette-data";
}

bool parseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A flag whose value names a folder: anything but empty.
        auto folder = [&](std::string& out, const char* what) {
            std::string_view named;
            if (!value(named)) return false;
            if (named.empty()) {
                error = std::string(flag) + " wants " + what;
                return false;
            }
            out = named;
            return true;
        };
        std::string_view text;
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            return true;
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--open-links") {
            options.openLinks = true;
        } else if (flag == "--verbose") {
            options.verbose = true;
        } else if (flag == "--window") {
            if (!value(text)) return false;
            if (!parseWindowSize(text, options.windowWidth, options.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT (16.." + std::to_string(kLargestWindowSide) + " pixels each), not '" +
                        std::string(text) + "'";
                return false;
            }
        } else if (flag == "--script") {
            if (!value(text)) return false;
            options.scriptPath = text;
        } else if (flag == "--trace") {
            if (!value(text)) return false;
            options.tracePath = text;
        } else if (flag == "--frame-log") {
            if (!value(text)) return false;
            options.frameLogPath = text;
        } else if (flag == "--frame-costs") {
            if (!value(text)) return false;
            options.frameCostsPath = text;
        } else if (flag == "--seconds") {
            double seconds = 0;
            if (!value(text)) return false;
            if (!parseNumber(text, seconds) || seconds < 0 || seconds > 1e7) {
                error = "--seconds wants a number of seconds >= 0, not '" + std::string(text) + "'";
                return false;
            }
            options.seconds = seconds;
        } else if (flag == "--seed") {
            if (!value(text)) return false;
            if (!parseUnsigned(text, options.seed)) {
                error = "--seed wants a whole number >= 0, not '" + std::string(text) + "'";
                return false;
            }
        } else if (flag == "--data-dir") {
            if (!folder(options.dataDir, "a folder")) return false;
        } else if (flag == "--monkey") {
            if (!value(text)) return false;
            if (!parseUnsigned(text, options.monkeyEvents) || options.monkeyEvents == 0 ||
                options.monkeyEvents > 1000000000) {
                error = "--monkey wants a number of events (1..1000000000), not '" + std::string(text) + "'";
                return false;
            }
            options.headless = true;
        } else if (flag == "--guided") {
            if (!folder(options.guidedFolder, "the folder of the level walkthroughs")) return false;
        } else if (flag == "--data") {
            if (!folder(options.resourceRoot, "a folder")) return false;
        } else if (flag == "--promo-server") {
            if (!value(text)) return false;
            if (!(text.starts_with("http://") || text.starts_with("https://"))) {
                error = "--promo-server wants an http:// or https:// address, not '" + std::string(text) + "'";
                return false;
            }
            options.promoServer = text;
        } else if (flag == "--java-host") {
            if (!value(text)) return false;
            if (text != "desktop" && text != "none") {
                error = "--java-host wants desktop or none, not '" + std::string(text) + "'";
                return false;
            }
            options.javaHostDesktop = text == "desktop";
        } else {
            error = "unknown option '" + std::string(flag) + "'";
            return false;
        }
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
