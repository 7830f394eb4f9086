// The host binary end to end: exit codes for bad input, help and a missing display,
// the offline promotion, and the same script and seed giving the same trace byte for
// byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

struct HostRun {
    int status;
    std::string output;  // stdout + stderr
};

HostRun runCommand(const std::string& line) {
    std::string command = line + " 2>&1";
    HostRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

HostRun runHost(const std::string& arguments) { return runCommand(std::string(LAGOONETTE_HOST_BINARY) + " " + arguments); }

// Plays `script` headless as dir/s.txt, its trace written to dir/t.jsonl.
HostRun playScript(TempDir& dir, const std::string& script) {
    dir.write("s.txt", script);
    return runHost("--headless --script " + dir.file("s.txt") + " --data-dir " + dir.file("data") + " --trace " +
                   dir.file("t.jsonl"));
}

}  // namespace

TEST(HostCommandLine, BadInputExitsTwoWithAReason) {
    TempDir dir;
    dir.write("bad.txt", "wait 1\ntap 1\n");
    // One byte past the largest script the host reads (16 MiB): refused, not cut.
    dir.write("huge.txt", std::string((16 << 20) + 1, '#'));
    struct Case {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--window 100", "--window wants WIDTHxHEIGHT"},
        {"--seconds -1", "--seconds wants a number"},
        {"--seed abc", "--seed wants a whole number"},
        {"--java-host android", "--java-host wants desktop or none"},
        {"--promo-server ftp://x", "--promo-server wants an http"},
        {"--trace", "--trace needs a value"},
        {"--seconds", "--seconds needs a value"},
        {"--data ''", "--data wants a folder"},
        {"--guided ''", "--guided wants the folder of the level walkthroughs"},
        {"--monkey 0", "--monkey wants a number of events (1..1000000000), not '0'"},
        {"--guided " + dir.file("walkthroughs"), "--guided plays walkthroughs with the monkey's chaos"},
        {"--monkey 5 --script " + dir.file("bad.txt"), "--monkey plays instead of a script: not both"},
        {"--headless --script " + dir.file("bad.txt"), dir.file("bad.txt") + ":2: bad point"},
        {"--headless --script " + dir.file("absent.txt"), "cannot read the script"},
        {"--headless --script " + dir.file("huge.txt"), "cannot read the script"},
    };
    for (const Case& c : cases) {
        HostRun run = runHost("--data-dir " + dir.file("data") + " " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

// A command that cannot do what it says stops the run with status 2, its file and line:
// a test reading the shot or dump after it would read an old file or none.
TEST(HostCommandLine, AScriptCommandThatFailsStopsWithItsLine) {
    TempDir dir;
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"wait 0.1\ntap @noSuchNode\n", ":2: no node '@noSuchNode'"},
        {"wait 0.1\nshot /proc/no-such-folder/a.png\n", ":2: could not write the shot /proc/no-such-folder/a.png"},
        {"wait 0.1\n\ndump /proc/no-such-folder/a.json\n", ":3: could not write the dump /proc/no-such-folder/a.json"},
        {"until enter scene=NoSuchScene 1.5\n", ":1: no enter scene=NoSuchScene within 1.5 s"},
        // The main menu came before the tap began: that `until` never hears of it.
        {"wait 7\ntap 1 1\nuntil replace scene=MainMenu 1\n", ":3: no replace scene=MainMenu within 1 s"},
    };
    for (const Case& c : cases) {
        HostRun run = playScript(dir, c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.output.find(dir.file("s.txt") + c.says), std::string::npos) << c.script << run.output;
    }
}

// Commands that take no time play on within the same step; a quit ends the run there,
// whatever follows it.
TEST(HostCommandLine, CommandsWithoutTimeGoOnAndAQuitEndsTheRun) {
    TempDir dir;
    struct Case {
        const char* script;
        const char* exit;  // the trace's last line
    } cases[] = {
        {"wait 1\ndrag 10 10 20 20 0\nscrub 10 10 5 0\nup 10 10\nkey back\nwait 0\nquit\n",
         "{\"t\": 1, \"ev\": \"exit\", \"status\": 0}"},
        {"wait 0.5\nquit\ntap @noSuchNode\n", "{\"t\": 0.5, \"ev\": \"exit\", \"status\": 0}"},
        {"wait 0.5\ndrag 10 10 20 20 0\ntap @noSuchNode\n", "{\"t\": 0.5, \"ev\": \"exit\", \"status\": 2}"},
    };
    for (const Case& c : cases) {
        HostRun run = playScript(dir, c.script);
        std::string trace = dir.read("t.jsonl");
        EXPECT_EQ(trace.substr(trace.rfind('\n', trace.size() - 2) + 1), std::string(c.exit) + "\n")
            << c.script << run.output;
    }
}

// `until` plays on as soon as the event is written (also when it came during the
// command before it), and no sooner.
TEST(HostCommandLine, UntilWaitsForTheEventItNames) {
    TempDir dir;
    struct Case {
        const char* script;
        const char* endsAt;  // the exit's time: the main menu's entrance ends at 6.8 s
    } cases[] = {
        {"until enter scene=MainMenu 60\n", "6.8"},
        {"wait 7\nuntil enter scene=MainMenu 60\n", "7"},
        {"until replace scene=Splash fade=0.4 60\nwait 0.1\nuntil enter scene=MainMenu 60\nwait 0.2\n", "7"},
        // A row of them waits for its events in any order.
        {"until enter scene=MainMenu 60\nuntil replace scene=MainMenu 60\n", "6.8"},
    };
    for (const Case& c : cases) {
        HostRun run = playScript(dir, c.script);
        ASSERT_EQ(run.status, 0) << c.script << run.output;
        std::string trace = dir.read("t.jsonl");
        EXPECT_NE(trace.find("{\"t\": " + std::string(c.endsAt) + ", \"ev\": \"exit\""), std::string::npos)
            << c.script << trace.substr(trace.size() > 300 ? trace.size() - 300 : 0);
    }
}

TEST(HostCommandLine, SameScriptAndSeedGiveTheSameTrace) {
    TempDir dir;
    dir.write("s.txt", "wait 1\ntap 480 320\ndrag 100 100 300 200 0.5\nkey back\nwait 2\n");
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        std::string data = dir.file("data" + std::to_string(i));
        std::string trace = dir.file("trace" + std::to_string(i) + ".jsonl");
        HostRun run = runHost("--headless --seed 7 --script " + dir.file("s.txt") + " --trace " + trace +
                          " --data-dir " + data);
        ASSERT_EQ(run.status, 0) << run.output;
        traces[i] = dir.read("trace" + std::to_string(i) + ".jsonl");
    }
    EXPECT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_NE(traces[0].find("\"ev\": \"exit\", \"status\": 0"), std::string::npos);
}

TEST(HostCommandLine, SecondsEndTheRunAtThatSimulatedTime) {
    TempDir dir;
    HostRun run = runHost("--headless --seconds 5 --trace " + dir.file("t.jsonl") + " --data-dir " + dir.file("d"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string trace = dir.read("t.jsonl");
    EXPECT_NE(trace.find("{\"t\": 5, \"ev\": \"exit\", \"status\": 0}"), std::string::npos) << trace;
}

// The data folder named relative to where the game is started reads the same files.
TEST(HostCommandLine, ADataFolderNamedRelativelyPlaysAsTheSame) {
    TempDir dir;
    const std::string relative =
        std::filesystem::relative(LAGOONETTE_TEST_DATA, std::filesystem::current_path()).string();
    std::string traces[2];
    const std::string roots[2] = {LAGOONETTE_TEST_DATA, relative};
    for (int i = 0; i < 2; ++i) {
        const std::string trace = dir.file("t" + std::to_string(i) + ".jsonl");
        HostRun run = runHost("--headless --seconds 8 --data " + roots[i] + " --trace " + trace + " --data-dir " +
                              dir.file("d" + std::to_string(i)));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("missing data file"), std::string::npos) << roots[i] << "\n" << run.output;
        traces[i] = dir.read("t" + std::to_string(i) + ".jsonl");
    }
    EXPECT_EQ(traces[0], traces[1]);
}

// --frame-costs draws every step headless, which must change nothing the game does.
TEST(HostCommandLine, FrameCostsDrawEveryStepAndLeaveTheTraceAsItWas) {
    TempDir dir;
    const auto epochMs = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    const std::string common = "--headless --seconds 2 --seed 5 --data-dir ";
    HostRun plain = runHost(common + dir.file("d0") + " --trace " + dir.file("t0.jsonl"));
    ASSERT_EQ(plain.status, 0) << plain.output;
    const double before = epochMs();
    HostRun drawn = runHost(common + dir.file("d1") + " --trace " + dir.file("t1.jsonl") + " --frame-costs " +
                            dir.file("costs.txt"));
    const double after = epochMs();
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    EXPECT_EQ(dir.read("t0.jsonl"), dir.read("t1.jsonl"));

    std::istringstream costs(dir.read("costs.txt"));
    std::string word;
    double firstFrame = 0;
    costs >> word >> firstFrame;
    EXPECT_EQ(word, "first-frame-epoch-ms");
    EXPECT_GT(firstFrame, before);
    EXPECT_LT(firstFrame, after);
    int frames = 0;
    for (double ms; costs >> ms; ++frames) EXPECT_GE(ms, 0.0);
    EXPECT_TRUE(costs.eof()) << "a cost that is no number";
    EXPECT_EQ(frames, 59) << "60 steps drawn, the first one is the load";
}

TEST(HostCommandLine, HelpPrintsTheUsageAndExitsZero) {
    // What follows --help is not read.
    for (const char* flag : {"--help", "-h", "--help --frobnicate", "--seed 1 -h --seed abc"}) {
        HostRun run = runHost(flag);
        EXPECT_EQ(run.status, 0) << flag;
        EXPECT_EQ(run.output.rfind("usage: lagoonette", 0), 0u) << flag << "\n" << run.output;
        EXPECT_NE(run.output.find("--headless"), std::string::npos) << flag;
        EXPECT_NE(run.output.find("Exit status"), std::string::npos) << flag;
    }
}

// --help and README.md's table of flags name the same flags, in the same order.
TEST(HostCommandLine, HelpListsTheFlagsOfTheReadme) {
    std::ifstream readme(std::string(LAGOONETTE_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(readme);
    // A row is "| `--window WxH` | ..." ("\\|" in a flag is the table's escaped bar).
    std::vector<std::string> documented;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("| `--", 0) != 0) continue;
        std::string flag = line.substr(3, line.find('`', 3) - 3);
        if (size_t bar = flag.find("\\|"); bar != std::string::npos) flag.erase(bar, 1);
        documented.push_back(flag);
    }
    // A row is "  --window WxH            the window's size" ("--help, -h" names both).
    std::vector<std::string> helped;
    std::istringstream help(runHost("--help").output);
    for (std::string line; std::getline(help, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        std::string flag = line.substr(2, line.find("  ", 2) - 2);
        helped.push_back(flag.substr(0, flag.find(", ")));
    }
    EXPECT_EQ(helped, documented);
}

TEST(HostCommandLine, AWindowWithoutADisplaySaysSoInOneLineAndExitsOne) {
    TempDir dir;
    // No display at all: SDL falls back on a driver that shows nothing.
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(LAGOONETTE_HOST_BINARY) +
                          " --seconds 1 --data-dir " + dir.file("d");
    HostRun run = runCommand(command);
    EXPECT_EQ(run.status, 1) << run.output;
    // Ours, without what the system's sound and display libraries print on their own.
    std::string ours;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ALSA", 0) != 0 && line.find("XDG_RUNTIME_DIR") == std::string::npos) ours += line + "\n";
    }
    EXPECT_EQ(ours, "lagoonette: no display for a window; play without a window with --headless\n");
}

// Without game data the game cannot start: one line that says where it looked.
TEST(HostCommandLine, NoGameDataExitsOneWithOneLine) {
    TempDir dir;
    dir.write("notdata/readme.txt", "not the game's data\n");
    for (const std::string& root : {dir.file("absent"), dir.file("notdata"), dir.file("notdata/readme.txt")}) {
        HostRun run = runHost("--headless --seconds 1 --data " + root + " --data-dir " + dir.file("d"));
        EXPECT_EQ(run.status, 1) << root << "\n" << run.output;
        EXPECT_EQ(run.output, "lagoonette: no game data in " + root +
                                  " (tools/ci/build builds it; --data names another folder)\n");
    }
}

// A whole level played leaves the terminal to warnings; the game's own log lines go to
// the trace, and to the terminal only when asked for.
TEST(HostCommandLine, ALevelPlayedPrintsNothingUnlessVerbose) {
    TempDir dir;
    const std::string script =
        std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/GamePlaySceneRenovation.script";
    HostRun quiet = runHost("--headless --script " + script + " --trace " + dir.file("t.jsonl") + " --data-dir " +
                            dir.file("d0"));
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_EQ(quiet.output, "");
    EXPECT_NE(dir.read("t.jsonl").find("\"ev\": \"log\", \"text\": \"btn is working\"}"), std::string::npos);

    HostRun verbose = runHost("--headless --verbose --script " + script + " --data-dir " + dir.file("d1"));
    ASSERT_EQ(verbose.status, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("btn is working\n"), std::string::npos) << verbose.output;
}

TEST(HostCommandLine, OfflineThePromotionSaysSoOnceAndItsRequestsFailAtOnce) {
    TempDir dir;
    HostRun run = runHost("--headless --verbose --seconds 1 --trace " + dir.file("t.jsonl") + " --data-dir " +
                          dir.file("d"));
    EXPECT_EQ(run.status, 0) << run.output;
    size_t said = run.output.find("promotion: offline");
    ASSERT_NE(said, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("promotion: offline", said + 1), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("failed"), std::string::npos) << run.output;
    std::string trace = dir.read("t.jsonl");
    for (const char* path : {"/fernwick_extra/universal/back_exit.xml",
                             "/fernwick_extra/universal/start_universal_landscape.txt"}) {
        std::string line = std::string("\"ev\": \"http\", \"url\": \"") + path + "\", \"status\": 0}";
        size_t at = trace.find(line);
        ASSERT_NE(at, std::string::npos) << path << "\n" << trace;
        // Requested when the splash enters (0.4 s); failed by the next step.
        size_t start = trace.rfind("{\"t\": ", at);
        EXPECT_LE(std::stod(trace.substr(start + 6)), 0.5) << path;
    }
}
