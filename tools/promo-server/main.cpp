// promo-server: the loopback promotion server (see README.md). Serves the built-in
// promotion content, or a folder, on 127.0.0.1 until its lifetime is over.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PromoServer.h"

namespace {

// The command line: how to serve, or a folder to write the built-in content to instead.
struct Command {
    promo::ServerOptions server;
    const char* writeContentTo = nullptr;
};

// What a flag sets: from its text, or its number when it takes one.
using Set = void (*)(Command& command, const char* text, long long number);

// One row a flag, in the order of the usage text. A flag with a number takes one
// from `low` to `high`; a flag with a value but no range takes any text.
struct Flag {
    std::string_view name, value;  // value: its placeholder, "" for a switch
    long long low, high;
    Set set;
    bool takesNumber() const { return low < high; }
};

const Flag kFlags[] = {
    {"--port", "N", 0, 65535, [](Command& c, const char*, long long n) { c.server.port = int(n); }},
    {"--folder", "DIR", 0, 0, [](Command& c, const char* text, long long) { c.server.folder = text; }},
    {"--lifetime", "SECONDS", 1, 86400,
     [](Command& c, const char*, long long n) { c.server.lifetimeSeconds = double(n); }},
    {"--write-content", "DIR", 0, 0, [](Command& c, const char* text, long long) { c.writeContentTo = text; }},
    {"--delay", "MS", 0, 600000,
     [](Command& c, const char*, long long n) { c.server.faults.delayMilliseconds = int(n); }},
    {"--status", "CODE", 100, 599, [](Command& c, const char*, long long n) { c.server.faults.status = int(n); }},
    {"--truncate", "", 0, 0, [](Command& c, const char*, long long) { c.server.faults.truncate = true; }},
    {"--oversize", "BYTES", 1, 1LL << 32,
     [](Command& c, const char*, long long n) { c.server.faults.oversizeBytes = size_t(n); }},
    {"--garbage", "", 0, 0, [](Command& c, const char*, long long) { c.server.faults.garbage = true; }},
    {"--stall", "", 0, 0, [](Command& c, const char*, long long) { c.server.faults.stall = true; }},
    {"--drop", "", 0, 0, [](Command& c, const char*, long long) { c.server.dropConnections = true; }},
    {"--only", "PATH-PREFIX", 0, 0,
     [](Command& c, const char* text, long long) { c.server.faults.pathPrefix = text; }},
};

// The usage text from the flags, wrapped under the program's name.
std::string usage() {
    constexpr size_t kWidth = 92;
    const std::string start = "usage: promo-server", indent(start.size() + 1, ' ');
    std::string text = start, line = start;
    for (const Flag& flag : kFlags) {
        const std::string value = flag.value.empty() ? "" : " " + std::string(flag.value);
        const std::string item = "[" + std::string(flag.name) + value + "]";
        if (line.size() + 1 + item.size() > kWidth) {
            text += "\n" + indent + item;
            line = indent + item;
        } else {
            text += " " + item;
            line += " " + item;
        }
    }
    return text + "\n";
}

// Accepts text only if strtoll consumes all of it: "80x" stops at the x and fails, and an empty
// string fails because `end` never moves. A number too big for long long is clamped to the type's
// limit, which the ranges used below then reject. `out` is overwritten even on failure, so callers
// must check the result first.
bool number(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= low && out <= high;
}

// Reads the flag at argv[i] and its value (`i` moves past it); false when it is not
// one, or its value is missing or out of range (argv[i] is then what is wrong).
bool readFlag(int argc, char** argv, int& i, Command& command) {
    const std::string_view name = argv[i];
    for (const Flag& flag : kFlags) {
        if (flag.name != name) continue;
        const char* text = nullptr;
        long long n = 0;
        if (!flag.value.empty()) {
            if (i + 1 >= argc) return false;
            text = argv[++i];
            if (flag.takesNumber() && !number(text, flag.low, flag.high, n)) return false;
        }
        flag.set(command, text, n);
        return true;
    }
    return false;
}

int writeContent(const char* folder) {
    std::string error;
    if (!promo::writeBuiltInContent(folder, error)) {
        std::fprintf(stderr, "promo-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("promo-server: wrote the built-in content to %s\n", folder);
    return 0;
}

int serve(const promo::ServerOptions& options) {
    promo::PromoServer server(options);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "promo-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("promo-server: serving on %s (stops after %.0f s)\n", server.baseUrl().c_str(), options.lifetimeSeconds);
    std::fflush(stdout);
    server.waitUntilStopped();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Command command;
    command.server.lifetimeSeconds = 3600;  // an hour unless --lifetime says otherwise
    for (int i = 1; i < argc; ++i) {
        if (!readFlag(argc, argv, i, command)) {
            std::fprintf(stderr, "promo-server: bad option '%s'\n%s", argv[i], usage().c_str());
            return 2;
        }
        // The content is written at once: what follows is not read.
        if (command.writeContentTo) return writeContent(command.writeContentTo);
    }
    return serve(command.server);
}
