// Playthrough harness: plays the game headless with an input script and reads back
// what a player would have seen and heard (the trace), the settings file and dumps.
//
//   Playthrough run = Playthrough::play("wait 7\ntap @Button_0\nwait 3\n");
//   EXPECT_EQ(run.status, 0);
//   EXPECT_NEAR(run.timeOf("replace", "scene", "MainMenu"), 6.4, engine::kStepSeconds);
#pragma once

#include <jansson.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/StepRate.h"
#include "support/TempDir.h"

struct TraceLine {
    double t = 0;
    std::string ev;
    std::shared_ptr<json_t> fields;  // the whole line
    std::string str(const char* key) const;
    double num(const char* key) const;
    bool boolean(const char* key) const;
    bool has(const char* key) const;
};

// Reads a trace (JSON Lines) into `out`. Every line must be one JSON object with "t"
// and "ev": on the first that is not, returns false with "line N: ..." in `problem`.
bool readTrace(const std::string& text, std::vector<TraceLine>& out, std::string& problem);

// The first node named `name` under `node` of a dump (depth first); nullptr when none.
json_t* findInDump(json_t* node, const std::string& name);
// The world box of a dumped node: x, y, width, height (empty when it has none).
std::vector<double> boxInDump(json_t* node);

class Playthrough {
public:
    struct Options {
        std::string extraArguments;  // e.g. "--promo-server http://127.0.0.1:1234"
        uint64_t seed = 1;
        std::string dataDir;         // "" = a fresh one
    };
    // Writes `script` to a file and runs the host on it (headless, with a trace). A
    // trace line that does not parse fails the calling test.
    static Playthrough play(const std::string& script, const Options& options);
    static Playthrough play(const std::string& script) { return play(script, Options{}); }

    int status = -1;
    std::string output;  // the host's stdout and stderr
    std::vector<TraceLine> trace;
    std::shared_ptr<TempDir> dir;  // holds the script, the trace, the data dir
    std::string dataDir;

    // Lines of that kind (and, when given, with field `key` == `value`).
    std::vector<const TraceLine*> all(const std::string& ev, const char* key = nullptr,
                                      const std::string& value = {}) const;
    const TraceLine* first(const std::string& ev, const char* key = nullptr, const std::string& value = {}) const;
    // Time of the first such line; -1 when there is none.
    double timeOf(const std::string& ev, const char* key = nullptr, const std::string& value = {}) const;
    // settings.json of the run, parsed (nullptr when missing).
    std::shared_ptr<json_t> settings() const;
    // A file the script wrote (dump, shot) relative to the run's folder.
    std::string path(const std::string& name) const;
    std::string traceText;
};
