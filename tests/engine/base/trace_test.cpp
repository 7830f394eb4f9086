// The trace: every line is JSON whatever bytes the game hands it. Text that is not
// UTF-8 (a message from the Java side may hold anything) once made lines no JSON
// reader accepts.
#include <gtest/gtest.h>
#include <jansson.h>

#include <string>

#include "engine/base/Log.h"

namespace {

// The string `text` turns into, read back by a JSON parser; "<no JSON>" when it fails.
std::string roundTrip(const std::string& text) {
    std::string json;
    engine::appendJsonString(json, text);
    json_error_t error;
    json_t* value = json_loadb(json.data(), json.size(), JSON_DECODE_ANY | JSON_ALLOW_NUL, &error);
    if (!json_is_string(value)) {
        json_decref(value);
        return "<no JSON>";
    }
    std::string read(json_string_value(value), json_string_length(value));
    json_decref(value);
    return read;
}

}  // namespace

TEST(TraceText, EveryStringIsJsonAndEachBadByteReadsAsTheReplacementCharacter) {
    const std::string replacement = "\xef\xbf\xbd";
    struct Case {
        const char* what;
        std::string text, read;
    };
    const Case cases[] = {
        {"plain", "hello", "hello"},
        {"quotes, backslash, controls", "a\"b\\c\n\t\x01", "a\"b\\c\n\t\x01"},
        {"a NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"two, three and four bytes", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"a lone high byte", "\xff", replacement},
        {"a stray continuation", "a\x80z", "a" + replacement + "z"},
        {"a cut sequence at the end", "ok\xe2\x82", "ok" + replacement + replacement},
        {"a cut sequence before ASCII", "\xc3(", replacement + "("},
        {"an overlong slash", "\xc0\xaf", replacement + replacement},
        {"an overlong three-byte form", "\xe0\x80\xaf", replacement + replacement + replacement},
        {"a surrogate", "\xed\xa0\x80", replacement + replacement + replacement},
        {"past U+10FFFF", "\xf4\x90\x80\x80", replacement + replacement + replacement + replacement},
        {"the largest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) EXPECT_EQ(roundTrip(c.text), c.read) << c.what;
}

// The terminal gets warnings, each distinct one once, and the game's log lines only in
// a verbose run. (Each case has warnings of its own: one told stays told for the process.)
TEST(TraceText, TheTerminalHearsEachWarningOnceAndLogLinesOnlyWhenVerbose) {
    struct Case {
        bool verbose;
        const char *first, *second;
        const char* terminal;
    };
    const Case cases[] = {
        {false, "disk full", "no card", "disk full\nno card\n"},
        {true, "cable out", "no font", "a log line\ncable out\na log line\ncable out\nno font\n"},
    };
    for (const Case& c : cases) {
        engine::Trace::setQuiet(false);
        engine::Trace::setVerbose(c.verbose);
        testing::internal::CaptureStderr();
        engine::logLine("a log line");
        engine::logWarning("%s", c.first);
        engine::logLine("a log line");
        engine::logWarning("%s", c.first);
        engine::logWarning("%s", c.second);
        const std::string terminal = testing::internal::GetCapturedStderr();
        engine::Trace::setVerbose(false);
        engine::Trace::setQuiet(true);
        EXPECT_EQ(terminal, c.terminal) << "verbose " << c.verbose;
    }
}
