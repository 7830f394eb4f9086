// promo-server: the loopback promotion server (see README.md). Serves the built-in
// promotion content, or a folder, on 127.0.0.1 until its lifetime is over.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PromoServer.h"

namespace {

const char* kUsage =
    "usage: promo-server [--port N] [--folder DIR] [--lifetime SECONDS] [--write-content DIR]\n"
    "                    [--delay MS] [--status CODE] [--truncate] [--oversize BYTES] [--garbage]\n"
    "                    [--stall] [--drop] [--only PATH-PREFIX]\n";

// Accepts text only if strtoll consumes all of it: "80x" stops at the x and fails, and an empty
// string fails because `end` never moves. A number too big for long long is clamped to the type's
// limit, which the ranges used below then reject. `out` is overwritten even on failure, so callers
// must check the result first.
bool number(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end && *end == '\0' && end != text && out >= low && out <= high;
}

}  // namespace

// Flags are handled left to right, so a repeated flag with a value keeps the last one. Exit codes:
// 0 for a normal end, 1 when writing the content or starting the server fails, 2 for a bad command
// line.
int main(int argc, char** argv) {
    promo::ServerOptions options;
    options.lifetimeSeconds = 3600;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Advances `i` past the value so the loop doesn't read it as a flag; at the end of the
        // line it returns null and leaves `i` alone.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        const char* text = nullptr;
        // A flag with a number between `low` and `high`.
        auto numberFlag = [&](long long low, long long high) { return (text = value()) && number(text, low, high, n); };
        bool ok = true;
        if (flag == "--port") {
            // The assignment inside the condition is intended: it records the failure for the
            // check below and leaves the option untouched.
            if ((ok = numberFlag(0, 65535))) options.port = int(n);
        } else if (flag == "--lifetime") {
            if ((ok = numberFlag(1, 86400))) options.lifetimeSeconds = double(n);
        } else if (flag == "--delay") {
            if ((ok = numberFlag(0, 600000))) options.faults.delayMilliseconds = int(n);
        } else if (flag == "--status") {
            // The lower limit keeps out 0, which means "no override" in Faults.
            if ((ok = numberFlag(100, 599))) options.faults.status = int(n);
        } else if (flag == "--oversize") {
            if ((ok = numberFlag(1, 1LL << 32))) options.faults.oversizeBytes = size_t(n);
        } else if (flag == "--folder") {
            if ((ok = (text = value()) != nullptr)) options.folder = text;
        } else if (flag == "--only") {
            if ((ok = (text = value()) != nullptr)) options.faults.pathPrefix = text;
        } else if (flag == "--truncate") {
            options.faults.truncate = true;
        } else if (flag == "--garbage") {
            options.faults.garbage = true;
        } else if (flag == "--stall") {
            options.faults.stall = true;
        } else if (flag == "--drop") {
            options.dropConnections = true;
        } else if (flag == "--write-content") {
            // Runs as soon as it is reached and exits without serving, so later flags are never
            // looked at.
            std::string error;
            if (!(text = value())) {
                ok = false;
            } else if (!promo::writeBuiltInContent(text, error)) {
                std::fprintf(stderr, "promo-server: %s\n", error.c_str());
                return 1;
            } else {
                std::printf("promo-server: wrote the built-in content to %s\n", text);
                return 0;
            }
        } else {
            ok = false;
        }
        if (!ok) {
            // `i` may already have moved on: "--port 99999" reports '99999', while a final
            // "--port" with no value reports '--port'.
            std::fprintf(stderr, "promo-server: bad option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    promo::PromoServer server(options);
    std::string error;
    if (!server.start(error)) {
        std::fprintf(stderr, "promo-server: %s\n", error.c_str());
        return 1;
    }
    std::printf("promo-server: serving on %s (stops after %.0f s)\n", server.baseUrl().c_str(), options.lifetimeSeconds);
    // Piped output is usually buffered, so without the flush a parent process waiting for the
    // address might not see it until the server stops.
    std::fflush(stdout);
    server.waitUntilStopped();
    return 0;
}
