// Starting the game (or a wrapper around it) as a child process of a benchmark: its
// output thrown away, run in a work folder of its own, where a script's shots land.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Starts `words` (the first looked up on PATH unless it is a path) in `work`, with
// `envp` as its environment (the benchmark's own by default). The child's pid, or -1.
inline pid_t spawnQuiet(std::vector<std::string> words, const std::filesystem::path& work,
                        char* const* envp = environ) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    pid_t child = 0;
    const bool started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? child : -1;
}

}  // namespace bench
