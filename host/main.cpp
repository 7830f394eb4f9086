// build/lagoonette: the desktop host of the game. See the README for the flags.
#include <cstdio>

#include "host/Host.h"
#include "host/Monkey.h"
#include "host/Options.h"

#if defined(__SANITIZE_ADDRESS__)
// In a window, SDL talks to the session bus; its library keeps a buffer for the life of
// the process, in code the leak checker cannot name. It is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

int main(int argc, char** argv) {
    host::Options options;
    std::string error;
    if (!host::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "lagoonette: %s\n%s\n", error.c_str(), host::usageLine());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n%s", host::usageLine(), host::usageText());
        return 0;
    }
    if (options.monkeyEvents) return host::runMonkey(options);
    return host::runHost(options);
}
