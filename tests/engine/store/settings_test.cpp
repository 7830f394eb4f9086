// The settings store: typed round trip through the file; files that are torn,
// garbage, of the wrong shape or no plain file at all read as empty and are rewritten
// whole; the game's table of keys; a folder that refuses writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/Settings.h"
#include "support/TempDir.h"

using engine::Settings;

class SettingsStore : public testing::Test {
protected:
    void TearDown() override {
        Settings::instance().reset();
        engine::Trace::close();
    }
    // Files of the folder left beside the settings (temporary files of a write).
    std::vector<std::string> leftovers(const std::string& folder) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != "settings.json" && entry.path().filename() != "trace.jsonl")
                found.push_back(entry.path().filename().string());
        return found;
    }
    // A folder that refuses every write (a full disk, a read-only mount, for root too):
    // the store's folder replaced by a plain file, and back.
    void refuseWrites(const std::string& folder) const {
        std::filesystem::remove_all(folder);
        std::ofstream(folder) << "not a folder";
    }
    void allowWrites(const std::string& folder) const {
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
    }
    TempDir dir;
};

TEST_F(SettingsStore, ValuesSurviveAReopenWithTheirTypes) {
    Settings& settings = Settings::instance();
    settings.open(dir.path());
    settings.setBool("isOnMain", true);
    settings.setInt("currentLevel", -3);
    settings.setString("adData", "héllo \"quoted\"");
    ASSERT_TRUE(settings.flush());
    settings.reset();
    settings.open(dir.path());
    EXPECT_TRUE(settings.getBool("isOnMain"));
    EXPECT_EQ(settings.getInt("currentLevel"), -3);
    EXPECT_EQ(settings.getString("adData"), "héllo \"quoted\"");
    // A key of another type reads as the fallback, not as a converted value.
    EXPECT_EQ(settings.getInt("isOnMain", 42), 42);
    EXPECT_EQ(settings.getString("missing", "dflt"), "dflt");
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
}

TEST_F(SettingsStore, BrokenFilesReadAsEmptyAndAreRewrittenWhole) {
    struct Case {
        const char* what;
        const char* content;
    } cases[] = {
        {"torn mid-write", "{\"totalCoins\": 12, \"isOnMa"},
        {"garbage", "\x01\x02 not json at all \xff"},
        {"an array, not an object", "[1, 2, 3]"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        dir.write("settings.json", c.content);
        Settings& settings = Settings::instance();
        settings.reset();
        settings.open(dir.path());
        EXPECT_EQ(settings.getInt("totalCoins", 7), 7) << c.what;
        EXPECT_FALSE(settings.has("totalCoins")) << c.what;
        settings.setInt("totalCoins", 3);
        ASSERT_TRUE(settings.flush()) << c.what;
        settings.reset();
        settings.open(dir.path());
        EXPECT_EQ(settings.getInt("totalCoins"), 3) << c.what;
    }
}

TEST_F(SettingsStore, EveryWriteIsTracedAlsoTheSameValueAgain) {
    ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
    Settings& settings = Settings::instance();
    settings.open(dir.path() + "/store");
    settings.setBool("touchState", true);
    settings.setBool("touchState", true);
    settings.setInt("currentLevel", 2);
    settings.setString("rulesMetaResponce", "x");
    engine::Trace::close();
    EXPECT_EQ(dir.read("trace.jsonl"),
              "{\"t\": 0, \"ev\": \"setting\", \"key\": \"touchState\", \"value\": true}\n"
              "{\"t\": 0, \"ev\": \"setting\", \"key\": \"touchState\", \"value\": true}\n"
              "{\"t\": 0, \"ev\": \"setting\", \"key\": \"currentLevel\", \"value\": 2}\n"
              "{\"t\": 0, \"ev\": \"setting\", \"key\": \"rulesMetaResponce\", \"value\": \"x\"}\n");
}

namespace {

// The file's inode: every write makes a new file and renames it over the old one.
ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

// A step's writes reach the disk once, at its flush, and only when a value changed:
// the game stores some values again at every scene change.
TEST_F(SettingsStore, AFlushWritesOnceAndOnlyWhenAValueChanged) {
    struct Case {
        const char* what;
        const char* fileBefore;  // "" for none
        std::function<void(Settings&)> step;
        bool written;
    };
    const Case cases[] = {
        {"the same values again", "{\"soundState\": true, \"currentLevel\": 2, \"adData\": \"x\"}",
         [](Settings& s) {
             s.setBool("soundState", true);
             s.setInt("currentLevel", 2);
             s.setString("adData", "x");
         },
         false},
        {"nothing stored", "{\"soundState\": true}", [](Settings&) {}, false},
        {"one value changed among the same", "{\"soundState\": true, \"currentLevel\": 2}",
         [](Settings& s) {
             s.setBool("soundState", true);
             s.setInt("currentLevel", 3);
         },
         true},
        {"a new key", "{\"soundState\": true}", [](Settings& s) { s.setBool("isOnMain", false); }, true},
        {"another type under the same key", "{\"currentLevel\": 1}", [](Settings& s) { s.setBool("currentLevel", true); },
         true},
        {"no file yet", "", [](Settings& s) { s.setBool("soundState", true); }, true},
        // What the file held that is not ours goes at the next write, even of the same value.
        {"the same value over a file with a key of another shape", "{\"soundState\": true, \"nested\": {\"a\": 1}}",
         [](Settings& s) { s.setBool("soundState", true); }, true},
        {"the same value over a torn file", "{\"soundState\": tr", [](Settings& s) { s.setBool("soundState", false); },
         true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.file("settings.json"));
        if (*c.fileBefore) dir.write("settings.json", c.fileBefore);
        const ino_t before = inodeOf(dir.file("settings.json"));
        Settings& settings = Settings::instance();
        settings.reset();
        settings.open(dir.path());
        c.step(settings);
        EXPECT_EQ(settings.dirty(), c.written) << c.what;
        ASSERT_TRUE(settings.flush()) << c.what;
        EXPECT_EQ(inodeOf(dir.file("settings.json")) != before, c.written) << c.what;
        // A second flush with nothing new writes nothing.
        const ino_t after = inodeOf(dir.file("settings.json"));
        ASSERT_TRUE(settings.flush()) << c.what;
        EXPECT_EQ(inodeOf(dir.file("settings.json")), after) << c.what;
    }
}

// Spaced writes (the headless host's): the first change is written at once, later ones
// wait for the spacing and the file then holds the newest values; the end writes the last.
TEST_F(SettingsStore, SpacedWritesLandEveryFewFlushesWithTheNewestValues) {
    Settings& settings = Settings::instance();
    settings.open(dir.path());
    settings.setWriteSpacing(3);
    // The level the file says after each flush, a value changed before every flush but the sixth.
    const int onDisk[] = {1, 1, 1, 4, 4, 4, 7, 7};
    for (int flush = 1; flush <= 8; ++flush) {
        if (flush != 6) settings.setInt("currentLevel", flush == 7 ? 7 : flush);
        ASSERT_TRUE(settings.flush());
        Settings reader;
        reader.open(dir.path());
        EXPECT_EQ(reader.getInt("currentLevel"), onDisk[flush - 1]) << "after flush " << flush;
    }
    ASSERT_TRUE(settings.finishWriting());
    Settings reader;
    reader.open(dir.path());
    EXPECT_EQ(reader.getInt("currentLevel"), 8);
}

TEST_F(SettingsStore, AnUnwritableFolderKeepsValuesInMemoryAndReportsFailure) {
    Settings& settings = Settings::instance();
    dir.write("blocker", "a file where the folder should be");
    settings.open(dir.file("blocker"));
    settings.setInt("currentLevel", 4);
    EXPECT_FALSE(settings.flush());
    EXPECT_TRUE(settings.dirty());
    EXPECT_EQ(settings.getInt("currentLevel"), 4);
}

namespace {

// The `log` lines of the trace file, one string each.
std::vector<std::string> logLines(const std::string& traceText) {
    std::vector<std::string> lines;
    std::istringstream in(traceText);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"ev\": \"log\"") != std::string::npos) lines.push_back(line);
    return lines;
}

}  // namespace

// Whatever stands where the file should be, opening returns at once with no values:
// a loop of links once threw out of the launch, a FIFO once blocked it for good.
TEST_F(SettingsStore, ASettingsPathThatIsNoPlainFileReadsAsEmptyWithoutBlocking) {
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> make;
        bool logged;
    };
    const Case cases[] = {
        {"a loop of links", [](const std::string& file) { ::symlink(file.c_str(), file.c_str()); }, true},
        {"a link to nowhere", [](const std::string& file) { ::symlink("/nonexistent/settings", file.c_str()); }, false},
        {"a FIFO", [](const std::string& file) { ::mkfifo(file.c_str(), 0644); }, true},
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); }, true},
        {"a file past the size cap",
         [](const std::string& file) {
             std::ofstream(file) << "{\"totalCoins\": 5, \"junk\": \"" << std::string(Settings::kLargestFile, 'x')
                                 << "\"}";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        c.make(folder.file("settings.json"));
        ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
        Settings& settings = Settings::instance();
        settings.reset();
        settings.open(folder.path());
        EXPECT_FALSE(settings.has("totalCoins"));
        engine::Trace::close();
        EXPECT_EQ(logLines(dir.read("trace.jsonl")).size(), c.logged ? 1u : 0u) << dir.read("trace.jsonl");
    }
}

TEST_F(SettingsStore, WithTheGamesTableOfKeysTheRestOfTheFileIsDropped) {
    dir.write("settings.json",
              "{\"totalCoins\": 12, \"soundState\": true, \"junk\": \"" + std::string(1000, 'j') +
                  "\", \"currentLevel\": \"three\", \"nested\": {\"a\": 1}}");
    ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
    Settings& settings = Settings::instance();
    settings.open(dir.path());
    settings.setKnownKeys({{"totalCoins", Settings::Type::Integer},
                           {"soundState", Settings::Type::Bool},
                           {"currentLevel", Settings::Type::Integer}});
    EXPECT_EQ(settings.getInt("totalCoins"), 12);
    EXPECT_TRUE(settings.getBool("soundState"));
    EXPECT_FALSE(settings.has("junk"));
    EXPECT_FALSE(settings.has("currentLevel"));  // the table says integer, the file a string
    settings.setInt("totalCoins", 13);
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(dir.read("settings.json").find("junk"), std::string::npos);
    EXPECT_EQ(dir.read("settings.json").find("nested"), std::string::npos);
    // A second launch with the table from the start never holds the junk at all.
    settings.open(dir.path());
    EXPECT_EQ(settings.getInt("totalCoins"), 13);
    engine::Trace::close();
    EXPECT_EQ(logLines(dir.read("trace.jsonl")).size(), 1u);
}

TEST_F(SettingsStore, AStringPastTheCapIsRefusedAndTheKeyKeepsItsValue) {
    Settings& settings = Settings::instance();
    settings.open(dir.path());
    settings.setString("rulesMetaResponce", "short");
    settings.setString("rulesMetaResponce", std::string(Settings::kLargestString + 1, 'x'));
    EXPECT_EQ(settings.getString("rulesMetaResponce"), "short");
    settings.setString("rulesMetaResponce", std::string(Settings::kLargestString, 'y'));
    EXPECT_EQ(settings.getString("rulesMetaResponce").size(), Settings::kLargestString);
}

// A write killed half way leaves its temporary file: the next launch removes those an
// hour old, and leaves a fresh one (another game's write in progress) and other files.
TEST_F(SettingsStore, TemporaryFilesOfKilledWritesAreRemovedOnceOld) {
    const auto hoursAgo = [](int hours) { return std::filesystem::file_time_type::clock::now() - std::chrono::hours(hours); };
    for (const char* name : {"settings.json.a1B2c3.tmp", "settings.json.zzzzzz.tmp", "settings.json.q9q9q9.tmp",
                             "notes.json.a1B2c3.tmp", "settings.json.tmp"})
        dir.write(name, "{");
    std::filesystem::last_write_time(dir.file("settings.json.a1B2c3.tmp"), hoursAgo(2));
    std::filesystem::last_write_time(dir.file("settings.json.zzzzzz.tmp"), hoursAgo(30));
    std::filesystem::last_write_time(dir.file("notes.json.a1B2c3.tmp"), hoursAgo(30));
    std::filesystem::last_write_time(dir.file("settings.json.tmp"), hoursAgo(30));
    Settings::instance().open(dir.path());
    std::vector<std::string> left = leftovers(dir.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"notes.json.a1B2c3.tmp", "settings.json.q9q9q9.tmp", "settings.json.tmp"}));
}

// A folder where nothing can be written (a full disk, a read-only mount): one log line,
// values kept, quiet retries, and the file written as soon as the folder allows it.
TEST_F(SettingsStore, AFailingFolderIsLoggedOnceAndRetriedQuietlyUntilItWorks) {
    const std::string store = dir.file("store");
    ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
    Settings& settings = Settings::instance();
    settings.open(store);
    refuseWrites(store);
    for (int step = 0; step < 20; ++step) {
        settings.setInt("totalCoins", step);
        EXPECT_FALSE(settings.flush());
    }
    EXPECT_EQ(settings.getInt("totalCoins"), 19);
    allowWrites(store);
    EXPECT_TRUE(settings.flush());
    EXPECT_EQ(leftovers(store), std::vector<std::string>{});
    engine::Trace::close();
    std::vector<std::string> logged = logLines(dir.read("trace.jsonl"));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("could not write"), std::string::npos);
    EXPECT_NE(logged[1].find("written again"), std::string::npos);
    settings.reset();
    settings.open(store);
    EXPECT_EQ(settings.getInt("totalCoins"), 19);
}

// In the window a writer thread writes the file (its fsync would hold a frame): every
// value still reaches the file, the newest last, before the game ends or another
// folder is opened.
TEST_F(SettingsStore, TheWriterThreadKeepsEveryValueUpToTheLast) {
    TempDir other;
    Settings& settings = Settings::instance();
    settings.open(dir.path());
    ASSERT_TRUE(settings.writeInBackground());
    for (int step = 0; step < 200; ++step) {
        settings.setInt("totalCoins", step);
        if (step % 3 == 0) settings.setBool("isOnMain", step % 2 == 0);
        EXPECT_TRUE(settings.flush());
    }
    // Opening another folder first writes the last text into this one.
    settings.open(other.path());
    settings.setString("adData", "second folder");
    EXPECT_TRUE(settings.finishWriting());
    EXPECT_FALSE(settings.writingInBackground());
    EXPECT_EQ(leftovers(dir.path()), std::vector<std::string>{});
    settings.reset();
    settings.open(dir.path());
    EXPECT_EQ(settings.getInt("totalCoins"), 199);
    EXPECT_TRUE(settings.getBool("isOnMain"));
    settings.open(other.path());
    EXPECT_EQ(settings.getString("adData"), "second folder");
}

// The writer's failures are the main thread's to log: once, then quiet retries with
// the newest values, and the file written as soon as the folder allows it.
TEST_F(SettingsStore, AFolderThatRefusesTheWriterThreadIsLoggedOnceAndRetried) {
    const std::string store = dir.file("store");
    ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
    Settings& settings = Settings::instance();
    settings.open(store);
    refuseWrites(store);
    ASSERT_TRUE(settings.writeInBackground());
    // The writer's outcome comes when it comes (a minute at most, however busy the machine).
    auto flushUntil = [&settings](bool wanted) {
        for (int i = 0; i < 30000; ++i) {
            if (settings.flush() == wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    settings.setInt("totalCoins", 1);
    ASSERT_TRUE(flushUntil(false));
    for (int step = 2; step <= 20; ++step) {
        settings.setInt("totalCoins", step);
        EXPECT_FALSE(settings.flush());
    }
    allowWrites(store);
    ASSERT_TRUE(flushUntil(true));
    EXPECT_TRUE(settings.finishWriting());
    engine::Trace::close();
    std::vector<std::string> logged = logLines(dir.read("trace.jsonl"));
    ASSERT_EQ(logged.size(), 2u) << dir.read("trace.jsonl");
    EXPECT_NE(logged[0].find("could not write"), std::string::npos);
    EXPECT_NE(logged[1].find("written again"), std::string::npos);
    settings.reset();
    settings.open(store);
    EXPECT_EQ(settings.getInt("totalCoins"), 20);
}
