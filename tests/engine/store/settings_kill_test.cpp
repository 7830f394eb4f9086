// Nothing lost on kill -9: the store is killed at random moments of its writes (a
// seeded, bounded loop), and every time the file on disk reads whole, as the values of
// one write, the old one or a newer one, never a mix and never empty; nor when two
// processes write it at once.
#include <gtest/gtest.h>
#include <jansson.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

std::string proofOf(long long round) {
    std::string proof;
    while (proof.size() < 6000) proof += std::to_string(round) + ":";
    return proof;
}

// The round the file holds; -1 when it does not read as one whole write.
long long roundOnDisk(const TempDir& dir, std::string& problem) {
    json_error_t error;
    json_t* file = json_load_file(dir.file("settings.json").c_str(), 0, &error);
    if (!file) {
        problem = std::string("does not parse: ") + error.text;
        return -1;
    }
    json_t* round = json_object_get(file, "round");
    json_t* proof = json_object_get(file, "proof");
    json_t* even = json_object_get(file, "even");
    long long value = json_is_integer(round) ? json_integer_value(round) : -1;
    bool whole = value >= 0 && json_is_string(proof) && json_string_value(proof) == proofOf(value) &&
                 json_is_boolean(even) && json_is_true(even) == (value % 2 == 0);
    json_decref(file);
    if (!whole) problem = "the values are not those of one write";
    return whole ? value : -1;
}

}  // namespace

// Until the writer has said its first write is on disk (a minute at most: the event,
// however long a busy machine takes to start a process).
bool firstWriteOnDisk(const TempDir& dir, const char* output) {
    for (int i = 0; i < 120000 && dir.read(output).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    return !dir.read(output).empty();
}

// Four runs of 30 kills, each with its own seeded moments.
class SettingsKill : public testing::TestWithParam<unsigned> {};

TEST_P(SettingsKill, AKillAtAnyMomentOfAWriteLeavesTheOldOrANewerFileWhole) {
    TempDir dir;
    std::mt19937 dice(GetParam());  // seeded: the same moments every run
    long long lastRound = -1, start = 0;
    const int kills = 30;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        ChildProcess writer({LAGOONETTE_SETTINGS_WRITER, dir.path(), std::to_string(start)}, dir.file("out.txt"));
        ASSERT_TRUE(writer.started());
        // Killed once its first write is on disk, then at a random moment in the next 20 ms.
        ASSERT_TRUE(firstWriteOnDisk(dir, "out.txt"));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(dice)));
        writer.signal(SIGKILL);
        ASSERT_EQ(writer.waitExitStatus(60), 128 + SIGKILL);
        std::string problem;
        long long round = roundOnDisk(dir, problem);
        ASSERT_GE(round, 0) << problem;
        EXPECT_GE(round, std::max(lastRound, start));  // never older than what was on disk
        lastRound = round;
        start = round + 1;
    }
    EXPECT_GT(lastRound, kills);  // the writes went on between the kills
}

INSTANTIATE_TEST_SUITE_P(Seeds, SettingsKill, testing::Values(20261224u, 7u, 1234u, 99991u));

// Two games on one folder: each writes through a temporary file of its own, so neither
// fails nor ever leaves the file torn or empty for a reader (they once shared one
// temporary name, took it from under each other and renamed each other's half files).
TEST(SettingsTwoWriters, TwoGamesOnOneFolderNeverTearTheFileOrFail) {
    TempDir dir;
    ChildProcess first({LAGOONETTE_SETTINGS_WRITER, dir.path(), "0"}, dir.file("first.txt"));
    ChildProcess second({LAGOONETTE_SETTINGS_WRITER, dir.path(), "1000000"}, dir.file("second.txt"));
    ASSERT_TRUE(first.started() && second.started());
    ASSERT_TRUE(firstWriteOnDisk(dir, "first.txt") && firstWriteOnDisk(dir, "second.txt"));
    for (int read = 0; read < 400; ++read) {
        std::string problem;
        ASSERT_GE(roundOnDisk(dir, problem), 0) << "read " << read << ": " << problem;
    }
    // Both still writing: a failed write would have ended a writer with status 1.
    EXPECT_EQ(first.waitExitStatus(0), -1) << dir.read("first.txt");
    EXPECT_EQ(second.waitExitStatus(0), -1) << dir.read("second.txt");
}
