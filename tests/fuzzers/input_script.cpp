// An input script (the host's format): parsed, and every command written back as a
// line that parses to the same command (how the monkey writes down what it played).
#include "fuzzers/FuzzSupport.h"
#include "host/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::Script script, again;
    std::string error;
    if (!host::parseScript("fuzz.txt", std::string(fuzz::text(data, size)), script, error)) return 0;
    std::string written;
    for (const host::ScriptCommand& command : script.commands) written += host::formatCommand(command) + "\n";
    if (!host::parseScript("again.txt", written, again, error)) __builtin_trap();
    if (again.commands.size() != script.commands.size()) __builtin_trap();
    for (size_t i = 0; i < script.commands.size(); ++i) {
        const host::ScriptCommand &a = script.commands[i], &b = again.commands[i];
        if (a.kind != b.kind || a.finger != b.finger || a.text != b.text || a.point.target != b.point.target ||
            a.point2.target != b.point2.target)
            __builtin_trap();
    }
    return 0;
}
