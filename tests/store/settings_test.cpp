// The settings store: typed round trip through the file, and files that are torn,
// garbage or of the wrong shape read as empty and are rewritten whole.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/store/Settings.h"
#include "support/TempDir.h"

using engine::Settings;

// The store and the trace are single objects shared by all tests in the process, so both are put
// back after each test. Each test gets a temporary folder of its own.
class SettingsStore : public testing::Test {
protected:
    void TearDown() override {
        Settings::instance().reset();
        engine::Trace::close();
    }
    TempDir dir;
};

TEST_F(SettingsStore, ValuesSurviveAReopenWithTheirTypes) {
    Settings& settings = Settings::instance();
    settings.open(dir.path());
    settings.setBool("isOnMain", true);
    settings.setInt("currentLevel", -3);
    // An accented letter and quotation marks, which must come back unchanged after being escaped
    // in the JSON file.
    settings.setString("adData", "héllo \"quoted\"");
    ASSERT_TRUE(settings.flush());
    // Empties the memory, so the values read below can only have come from the file.
    settings.reset();
    settings.open(dir.path());
    EXPECT_TRUE(settings.getBool("isOnMain"));
    EXPECT_EQ(settings.getInt("currentLevel"), -3);
    EXPECT_EQ(settings.getString("adData"), "héllo \"quoted\"");
    // A key of another type reads as the fallback, not as a converted value.
    EXPECT_EQ(settings.getInt("isOnMain", 42), 42);
    EXPECT_EQ(settings.getString("missing", "dflt"), "dflt");
    // A finished flush leaves no temporary file beside the settings.
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.json.tmp")));
}

// Each case must read as empty, then take a new value and give it back after a reopen, which shows
// that the bad content was replaced and not added to.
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
        // Drops the 3 that the case before left in memory.
        settings.reset();
        settings.open(dir.path());
        // The torn file does hold a totalCoins of 12. Getting the fallback 7 shows that nothing is
        // salvaged from the readable part.
        EXPECT_EQ(settings.getInt("totalCoins", 7), 7) << c.what;
        EXPECT_FALSE(settings.has("totalCoins")) << c.what;
        settings.setInt("totalCoins", 3);
        ASSERT_TRUE(settings.flush()) << c.what;
        settings.reset();
        settings.open(dir.path());
        EXPECT_EQ(settings.getInt("totalCoins"), 3) << c.what;
    }
}

// The trace is compared as a whole, so the order of the writes, the form of each type and any
// extra line count too.
TEST_F(SettingsStore, EveryWriteIsTracedAlsoTheSameValueAgain) {
    ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
    Settings& settings = Settings::instance();
    settings.open(dir.path() + "/store");
    settings.setBool("touchState", true);
    settings.setBool("touchState", true);
    settings.setInt("currentLevel", 2);
    settings.setString("rulesMetaResponce", "x");
    // Closed before reading, so that the file is complete.
    engine::Trace::close();
    EXPECT_EQ(dir.read("trace.jsonl"),
              "{\"t\": 0, \"ev\": \"setting\", \"key\": \"touchState\", \"value\": true}\n"
              "{\"t\": 0, \"ev\": \"setting\", \"key\": \"touchState\", \"value\": true}\n"
              "{\"t\": 0, \"ev\": \"setting\", \"key\": \"currentLevel\", \"value\": 2}\n"
              "{\"t\": 0, \"ev\": \"setting\", \"key\": \"rulesMetaResponce\", \"value\": \"x\"}\n");
}

// A plain file in the folder's place makes writing fail whatever rights the user has, which taking
// away permissions would not do for root.
TEST_F(SettingsStore, AnUnwritableFolderKeepsValuesInMemoryAndReportsFailure) {
    Settings& settings = Settings::instance();
    dir.write("blocker", "a file where the folder should be");
    settings.open(dir.file("blocker"));
    settings.setInt("currentLevel", 4);
    EXPECT_FALSE(settings.flush());
    // After a failed flush the change still counts as unsaved.
    EXPECT_TRUE(settings.dirty());
    EXPECT_EQ(settings.getInt("currentLevel"), 4);
}
