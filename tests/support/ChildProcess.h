// A program run by a test without a shell: started from an argument list, its output
// sent to a file, signalled and waited for with a deadline (a run that hangs fails
// the test instead of hanging it).
//
//   ChildProcess host({LAGOONETTE_HOST_BINARY, "--headless", "--seconds", "9"}, dir.file("out.txt"));
//   host.signal(SIGTERM);
//   EXPECT_EQ(host.waitExitStatus(10.0), 143);
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ChildProcess {
public:
    // `output` receives stdout and stderr ("" = /dev/null).
    ChildProcess(const std::vector<std::string>& arguments, const std::string& output = {}) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const char* sink = output.empty() ? "/dev/null" : output.c_str();
        posix_spawn_file_actions_addopen(&actions, 1, sink, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int number) const {
        if (pid_ > 0 && !reaped_) ::kill(pid_, number);
    }
    // Waits up to `seconds`: the exit status, 128 + N when a signal N ended it, or -1
    // when it is still running then (it is then killed).
    int waitExitStatus(double seconds) {
        if (pid_ <= 0) return -1;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (true) {
            int raw = 0;
            pid_t done = ::waitpid(pid_, &raw, WNOHANG);
            if (done == pid_) {
                reaped_ = true;
                return WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
            }
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};
