// Opening links: which are refused, which are traced, and that a handed-off link
// reaches the opener as one argument, untouched by any shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/OpenUrl.h"
#include "support/TempDir.h"

using engine::OpenUrl;

class OpenLinks : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
        // A recorder in place of the desktop's opener: writes how many arguments it got
        // and each on its own line (beside its name first: what it wrote is there whole).
        dir.write("opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.out\"\n");
        std::filesystem::permissions(dir.file("opener"), std::filesystem::perms::owner_all);
        OpenUrl::setOpener(dir.file("opener"));
    }
    void TearDown() override {
        OpenUrl::setHandOff(false);
        OpenUrl::setOpener("xdg-open");
        engine::Trace::close();
    }

    std::string traced() const { return dir.read("trace.jsonl"); }

    // What the recorder wrote, once it has (at most a minute, however busy the machine).
    std::string recorded() const {
        for (int i = 0; i < 6000 && !std::filesystem::exists(dir.file("opener.out")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return dir.read("opener.out");
    }

    TempDir dir;
};

TEST_F(OpenLinks, OnlyStoreAndWebLinksAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"market://details?id=com.fernwick.Lagoonette", true},
        {"market://search?q=pub:fernwick", true},
        {"https://example.org/privacy", true},
        {"http://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenUrl::open(c.url), c.opened) << c.url;
        EXPECT_EQ(traced().find("\"open-url\"") != std::string::npos, c.opened) << c.url;
        engine::Trace::open(dir.file("trace.jsonl"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("opener.out"))) << "without hand-off nothing is started";
}

TEST_F(OpenLinks, AHandedOffLinkArrivesAsOneArgument) {
    OpenUrl::setHandOff(true);
    const std::string url = "https://example.org/a?b=1&c=$(touch${IFS}/tmp/oops);d='x'|e`f`";
    ASSERT_TRUE(OpenUrl::open(url));
    EXPECT_EQ(recorded(), "1\n" + url + "\n");
    EXPECT_NE(traced().find("\"ev\": \"open-url\", \"url\": "), std::string::npos);
}

TEST_F(OpenLinks, StoreLinksAreOnlyTracedEvenWithHandOff) {
    OpenUrl::setHandOff(true);
    ASSERT_TRUE(OpenUrl::open("market://details?id=com.fernwick.Lagoonette"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(dir.file("opener.out")));
}

TEST_F(OpenLinks, AMissingOpenerIsReportedNotFatal) {
    OpenUrl::setHandOff(true);
    OpenUrl::setOpener(dir.file("no-such-opener"));
    EXPECT_FALSE(OpenUrl::open("https://example.org/"));
}
