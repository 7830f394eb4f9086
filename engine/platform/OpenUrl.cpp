/*
 * Checks a link, traces it and, with hand-off on, passes web links to the browser or to a spawned
 * opener process. open() drives it all: it reaps finished openers first, refuses bad links before
 * anything is traced, and spawns last. The switch, the program name and the child list sit in one
 * static state, so a setter affects only later open() calls.
 */
#include "engine/platform/OpenUrl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace engine {

namespace {

struct OpenerState {
    bool handOff = false;
    std::string program = "xdg-open";
    std::vector<pid_t> children;  // spawned openers not yet reaped
};

OpenerState& state() {
    static OpenerState opener;
    return opener;
}

bool isWebLink(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

#ifdef __EMSCRIPTEN__
// In the browser the link opens in a new tab, which cannot reach back into the game.
void reapChildren() {}

bool spawnOpener(const std::string& url) {
    int opened = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') !== undefined ? 1 : 0; },
                            url.c_str());
    if (!opened) logWarning("open-url: the browser did not open %s", url.c_str());
    return opened != 0;
}
#else
// Collects openers that have finished, so none lingers as a zombie.
void reapChildren() {
    auto& children = state().children;
    // waitpid gives 0 while a child still runs, which keeps it listed; its pid once reaped, or -1
    // on error, drops it. WNOHANG keeps open() from blocking.
    std::erase_if(children, [](pid_t child) {
        int status = 0;
        return waitpid(child, &status, WNOHANG) != 0;
    });
}

bool spawnOpener(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads an empty stdin, so it cannot take input meant for the game.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv wants writable char pointers, hence the local copies.
    std::string program = state().program;
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    int failure = posix_spawnp(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        logWarning("open-url: cannot start %s for %s", program.c_str(), url.c_str());
        return false;
    }
    state().children.push_back(child);
    return true;
}

#endif

}  // namespace

bool OpenUrl::open(const std::string& url) {
    reapChildren();
    bool known = url.starts_with("market://") || isWebLink(url);
    // As unsigned char, bytes from 0x80 up (UTF-8) pass; as signed ones they would be negative and
    // fail the <= ' ' test.
    bool clean = url.size() <= 4096 &&
                 std::none_of(url.begin(), url.end(), [](unsigned char ch) { return ch <= ' ' || ch == 0x7f; });
    if (!known || !clean) {
        logWarning("open-url: refused '%.200s' (only market, http and https links)", url.c_str());
        return false;
    }
    traceEvent("open-url").str("url", url);
    if (!state().handOff) return true;
    if (!isWebLink(url)) return true;  // store links have no desktop opener: traced only
    return spawnOpener(url);
}

void OpenUrl::setHandOff(bool enabled) { state().handOff = enabled; }
void OpenUrl::setOpener(const std::string& program) { state().program = program; }

}  // namespace engine
