// The desktop host's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/WindowMetrics.h"

namespace host {

struct Options {
    bool headless = false;
    // The window opens at the design size: one window pixel a design unit.
    int windowWidth = int(engine::kDesignWidth), windowHeight = int(engine::kDesignHeight);
    std::string scriptPath;
    std::string tracePath;
    std::string frameLogPath;       // window: the gaps between presented frames
    std::string frameCostsPath;     // every step drawn; when the first frame came, what each cost
    std::optional<double> seconds;  // stop after this much simulated time
    uint64_t seed = 20261223;
    std::string dataDir;            // writable folder
    std::string promoServer;        // "" = offline
    bool javaHostDesktop = true;
    bool openLinks = false;
    bool verbose = false;           // --verbose: every log line on stderr too
    std::string resourceRoot;       // generated data (--data; default build/data)
    bool help = false;              // --help / -h: print the usage, run nothing
    uint64_t monkeyEvents = 0;      // --monkey N: random events to play (0 = no monkey)
    std::string guidedFolder;       // --guided DIR: the level walkthroughs the monkey plays
    bool appendTrace = false;       // a later launch of one run adds to the trace (the monkey)
};

// Parses argv; on bad input returns false with `error` saying what was wrong.
bool parseOptions(int argc, char** argv, Options& options, std::string& error);
const char* usageLine();
// The usage line and what each flag does (--help).
const char* usageText();
// The default writable folder: $XDG_DATA_HOME/lagoonette, else ~/.local/share/lagoonette.
std::string defaultDataDir();

}  // namespace host
