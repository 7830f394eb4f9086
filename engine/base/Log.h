// Logging and the trace. `logLine` writes printf-style text as a `log` event of the
// trace (when one is open) and to stderr only in verbose runs: the game's own chatter
// stays out of a parent's terminal. `logWarning` is for what someone should hear of
// (a data file missing, a device that does not open, a write that failed): traced the
// same way, and on stderr once per distinct text. The trace is the JSON Lines record
// of what a player would see and hear; every event carries the simulated time.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Builds one trace line: `traceEvent("replace").str("scene", "MainMenu").num("fade", 0.4)`
// written when the builder goes out of scope. Does nothing when no trace is open.
class TraceEvent {
public:
    explicit TraceEvent(std::string_view kind);
    ~TraceEvent();
    TraceEvent(const TraceEvent&) = delete;
    TraceEvent& operator=(const TraceEvent&) = delete;
    TraceEvent& str(std::string_view key, std::string_view value);
    TraceEvent& num(std::string_view key, double value);
    TraceEvent& integer(std::string_view key, long long value);
    TraceEvent& boolean(std::string_view key, bool value);

private:
    void key(std::string_view name);
    std::string line_;
    bool active_;
};

inline TraceEvent traceEvent(std::string_view kind) { return TraceEvent(kind); }

class Trace {
public:
    // Opens the trace file (emptied, or added to with `append`); false when it cannot
    // be written.
    static bool open(const std::string& path, bool append = false);
    static void close();
    static bool isOpen();
    // The clock events are stamped with (the stage's simulated seconds).
    static void setClock(std::function<double()> clock);
    static double now();
    // Quiet mode keeps every line off stderr, warnings too (unit tests).
    static void setQuiet(bool quiet);
    static bool quiet();
    // Verbose mode puts every log line on stderr as well (--verbose).
    static void setVerbose(bool verbose);
    static bool verbose();
    static void writeLine(const std::string& line);
    // Called with every line as it is written, before the file gets it (the monkey
    // checks each one); nullptr for none.
    static void setLineObserver(std::function<void(const std::string&)> observer);
};

// JSON string escaping shared by the trace and dumps.
void appendJsonString(std::string& out, std::string_view text);
// Shortest text that reads back as the same double ("0.4", "1.8", "6.4").
std::string formatNumber(double value);

}  // namespace engine
