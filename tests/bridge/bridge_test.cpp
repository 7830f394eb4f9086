// The message bridge: what leaves for Java, how what arrives is dispatched, the
// banner-height report, the callback list and its groups, and garbage from Java.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "bridge/BridgeFixture.h"

using namespace std::string_literals;
using bridge::NDKHelper;
using bridge::Value;

namespace {

// A callback target that records every call it gets.
class Listener : public engine::Node {
public:
    // One recorded call. "what" holds the name of the member function that ran, not the name in
    // the message, so a test can tell which of two callbacks registered under one message name was
    // chosen.
    struct Call {
        std::string what;
        Value data;
    };
    void returnFromAD(engine::Node* sender, const Value& data) { record("returnFromAD", sender, data); }
    void onCloseReturn(engine::Node* sender, const Value& data) { record("onCloseReturn", sender, data); }
    void returnFromBanner(engine::Node* sender, const Value& data) { record("returnFromBanner", sender, data); }
    void other(engine::Node* sender, const Value& data) { record("other", sender, data); }

    std::vector<Call> calls;
    // Stays true until a callback gets a sender other than the listener itself, and then stays
    // false whatever later calls bring. It is also true when nothing ran, so it says something
    // only next to a check on calls.
    bool senderWasSelf = true;

private:
    void record(const char* what, engine::Node* sender, const Value& data) {
        senderWasSelf = senderWasSelf && sender == this;
        calls.push_back({what, data});
    }
};

// Builds a dictionary whose members may be any Value, such as null or another container. Members
// are set in the order listed, which matters where a test compares JSON text: {"z", ...}, {"a",
// ...} is expected to come out with z first.
Value dictionary(std::initializer_list<std::pair<std::string_view, Value>> members) {
    Value result = Value::dictionary();
    for (const auto& [key, value] : members) result.set(key, value);
    return result;
}

Value array(std::initializer_list<Value> items) {
    Value result = Value::array();
    for (const Value& item : items) result.append(item);
    return result;
}

}  // namespace

// Fixture for the bridge tests. From the base they use the scene, steps() to let frames pass, and
// sent, which gathers the JSON of messages going out until a test clears it. Tests that loop over
// cases therefore reset whatever state they check at the top of each round.
class Bridge : public BridgeFixture {
protected:
    // Makes a listener and puts it in the scene. The scene is what keeps it alive: a node nobody
    // holds is destroyed at the next step, as ADestroyedTargetRunsNothing shows. The pointer
    // returned owns nothing, and it must not be used after removeFromParent().
    Listener* listen() {
        Listener* listener = engine::createNode<Listener>();
        scene->addChild(listener);
        return listener;
    }
};

// --- sending ----------------------------------------------------------------------------------

TEST_F(Bridge, SentMessagesAreCompactJsonWithNonAsciiEscaped) {
    struct Case {
        const char* what;
        std::string name;
        Value params;
        std::string expected;  // "" = nothing is sent
    };
    const Case cases[] = {
        {"no parameters", "hideAd", Value(), R"({"calling_method_name":"hideAd"})"},
        {"the banner request", "loadAdMobBanner", Value::dictionary({{"bundleid", "loadADMob"}}),
         R"({"calling_method_name":"loadAdMobBanner","calling_method_params":{"bundleid":"loadADMob"}})"},
        {"empty parameters still go", "savePhoto", Value::dictionary(),
         R"({"calling_method_name":"savePhoto","calling_method_params":{}})"},
        {"non-ASCII, also outside the Basic Multilingual Plane", "say",
         Value::dictionary({{"text", "Prinzessin \xc3\xb1 \xf0\x9f\x90\xac"}}),
         R"({"calling_method_name":"say","calling_method_params":{"text":"Prinzessin \u00F1 \uD83D\uDC2C"}})"},
        {"quotes and control characters", "say", Value::dictionary({{"text", "a\"b\\c\nd"}}),
         R"({"calling_method_name":"say","calling_method_params":{"text":"a\"b\\c\nd"}})"},
        {"nested containers, in insertion order", "nest",
         dictionary({{"z", array({"1", Value::dictionary({{"k", "v"}})})}, {"a", Value()}}),
         R"({"calling_method_name":"nest","calling_method_params":{"z":["1",{"k":"v"}],"a":null}})"},
        {"text that is not UTF-8 goes as null", "bad", Value::dictionary({{"text", "\xff\xfe"}}),
         R"({"calling_method_name":"bad","calling_method_params":{"text":null}})"},
        {"empty name sends nothing", "", Value::dictionary({{"bundleid", "loadADMob"}}), ""},
        {"a name that is not UTF-8 sends nothing", "\xc3", Value(), ""},
    };
    for (const Case& c : cases) {
        sent.clear();
        NDKHelper::sendMessage(c.name, c.params);
        if (c.expected.empty()) {
            EXPECT_TRUE(sent.empty()) << c.what;
        } else {
            // An ASSERT, because the next line reads sent[0] and would run past the end if nothing
            // had been sent.
            ASSERT_EQ(sent.size(), 1u) << c.what;
            EXPECT_EQ(sent[0], c.expected) << c.what;
        }
    }
}

// --- dispatch ---------------------------------------------------------------------------------

TEST_F(Bridge, DispatchRunsTheFirstMatchingCallbackWithConvertedParameters) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> calls;  // callbacks that ran, in order
        Value data;                      // what the (only) call received
    };
    // Numbers and booleans reach the callback as text: 42 as "42", true as "1", false as "0".
    // Reals keep six significant digits, so 3.14159265 arrives as "3.14159" and 1e20 as "1e+20".
    // Null stays a null Value, and the same conversion applies inside nested arrays.
    const Case cases[] = {
        {"name missing", R"({"calling_method_params":{"a":"b"}})", {}, Value()},
        {"name not a string", R"({"calling_method_name":5})", {}, Value()},
        {"name null", R"({"calling_method_name":null})", {}, Value()},
        {"not registered", R"({"calling_method_name":"nobody"})", {}, Value()},
        {"registered, no parameters", R"({"calling_method_name":"returnFromAD"})", {"returnFromAD"}, Value()},
        {"registered, null parameters", R"({"calling_method_name":"returnFromAD","calling_method_params":null})",
         {"returnFromAD"}, Value()},
        {"registered, with parameters",
         R"({"calling_method_name":"returnFromAD","calling_method_params":{"a":"b","n":42,"neg":-7,"r":0.5,)"
         R"("big":1e20,"pi":3.14159265,"t":true,"f":false,"z":null,"l":[1,"x",[false]]}})",
         {"returnFromAD"},
         dictionary({{"a", "b"},
                     {"n", "42"},
                     {"neg", "-7"},
                     {"r", "0.5"},
                     {"big", "1e+20"},
                     {"pi", "3.14159"},
                     {"t", "1"},
                     {"f", "0"},
                     {"z", Value()},
                     {"l", array({"1", "x", array({"0"})})}})},
        {"parameters that are an array", R"({"calling_method_name":"returnFromAD","calling_method_params":[42]})",
         {"returnFromAD"}, array({"42"})},
        {"non-ASCII arrives as UTF-8",
         R"({"calling_method_name":"returnFromAD","calling_method_params":{"t":"\u00f1\ud83d\udc2c"}})",
         {"returnFromAD"}, Value::dictionary({{"t", "\xc3\xb1\xf0\x9f\x90\xac"}})},
        {"only the first of two entries of one name", R"({"calling_method_name":"twice"})", {"other"}, Value()},
    };
    for (const Case& c : cases) {
        // Drops the entries of the round before. They come earlier in the list and point at a
        // listener already taken out of the scene, so they would be matched ahead of the new ones.
        NDKHelper::removeAllSelectors();
        Listener* listener = listen();
        NDKHelper::addSelector("AdSelectors", "returnFromAD", &Listener::returnFromAD, listener);
        // Two entries share a name but sit in different groups and lead to different callbacks, so
        // the recorded name shows which one ran. "other" is expected, being the one added first.
        NDKHelper::addSelector("one", "twice", &Listener::other, listener);
        NDKHelper::addSelector("two", "twice", &Listener::onCloseReturn, listener);

        NDKHelper::receiveFromJava(c.text);
        EXPECT_TRUE(listener->calls.empty()) << c.what << ": callbacks wait for the next update";
        steps(1);
        ASSERT_EQ(listener->calls.size(), c.calls.size()) << c.what;
        for (size_t i = 0; i < c.calls.size(); ++i) EXPECT_EQ(listener->calls[i].what, c.calls[i]) << c.what;
        // Rows where nothing should run have no call to look at, so their data column is not used.
        if (!c.calls.empty()) {
            EXPECT_EQ(listener->calls[0].data, c.data) << c.what;
        }
        EXPECT_TRUE(listener->senderWasSelf) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
        listener->removeFromParent();
    }
}

TEST_F(Bridge, BannerHeightReportIsStoredAndTheCallbackIsNotRun) {
    struct Case {
        const char* what;
        int windowHeight;
        std::string bundleid;  // JSON text of the member
        int adData;
        std::string sceneHeightLine, scaleLine;
    };
    // The scale is 1 - banner / scene height, but at least 0.75: 50 of 640 gives 1 - 0.078125 =
    // 0.921875, and 1000 of 1000 would give 0 and is held at 0.75. Text is read as leading digits,
    // so "12px" is 12 while "abc" and "-5" are 0. Reals lose their fraction, other JSON types
    // count as 0, and a number too large for an int becomes INT_MAX.
    const Case cases[] = {
        {"the documented case", 1000, R"("100")", 100, "device scene height 1000", "scale of scene 0.900000"},
        {"the design height", 640, R"("50")", 50, "device scene height 640", "scale of scene 0.921875"},
        {"a number", 1000, "100", 100, "device scene height 1000", "scale of scene 0.900000"},
        {"a real number", 1000, "100.7", 100, "device scene height 1000", "scale of scene 0.900000"},
        {"leading digits", 1000, R"("12px")", 12, "device scene height 1000", "scale of scene 0.988000"},
        {"no digits", 1000, R"("abc")", 0, "device scene height 1000", "scale of scene 1.000000"},
        {"a sign is not a digit", 1000, R"("-5")", 0, "device scene height 1000", "scale of scene 1.000000"},
        {"not text", 1000, "true", 0, "device scene height 1000", "scale of scene 1.000000"},
        {"an object", 1000, R"({"h":"100"})", 0, "device scene height 1000", "scale of scene 1.000000"},
        {"the whole scene is held at three quarters", 1000, R"("1000")", 1000, "device scene height 1000",
         "scale of scene 0.750000"},
        {"too many digits", 1000, R"("99999999999999999999")", INT_MAX, "device scene height 1000",
         "scale of scene 0.750000"},
    };
    for (const Case& c : cases) {
        NDKHelper::removeAllSelectors();
        // Without this the height and the flag stored by one case would still be there for the
        // next, and a report that stored nothing could pass.
        engine::Settings::instance().reset();
        engine::Trace::open(dir.file("trace.jsonl"));
        // Must come before the message, since the scale is worked out from the window height while
        // the report is being received.
        engine::WindowMetrics::setPixelSize(1500, c.windowHeight);
        sent.clear();
        Listener* listener = listen();
        NDKHelper::addSelector("bannerSel", "returnFromBanner", &Listener::returnFromBanner, listener);

        // The member's JSON text is pasted in without added quotes, so a case can supply a string,
        // a bare number, true or an object.
        NDKHelper::receiveFromJava(R"({"calling_method_name":"returnFromBanner","calling_method_params":{"bundleid":)" +
                                   c.bundleid + "}}");
        // Stored at once, inside the entry.
        auto& settings = engine::Settings::instance();
        // The default of -1 tells "nothing stored" apart from a stored height of 0, which several
        // cases expect.
        EXPECT_EQ(settings.getInt(app::keys::adData, -1), c.adData) << c.what;
        EXPECT_TRUE(settings.getBool(app::keys::scaleY)) << c.what;
        ASSERT_EQ(sent, std::vector<std::string>{R"({"calling_method_name":"hideAd"})"}) << c.what;

        std::vector<std::string> logs = logLines();
        // The min keeps the start of the range inside the vector when fewer than four lines were
        // logged. The size check below then fails with a message instead of reading past the end.
        std::vector<std::string> last(logs.end() - std::min<size_t>(logs.size(), 4), logs.end());
        ASSERT_EQ(last.size(), 4u) << c.what;
        // The height is logged as a double with six decimals, so 100 reads "100.000000".
        EXPECT_EQ(last[0], "ad size form java " + std::to_string(double(c.adData))) << c.what;
        EXPECT_EQ(last[1], c.sceneHeightLine) << c.what;
        EXPECT_EQ(last[2], c.scaleLine) << c.what;
        EXPECT_EQ(last[3], "breaked here") << c.what;

        // A queued callback would have run in the first step, so a list still empty after two
        // shows that none was queued.
        steps(2);
        EXPECT_TRUE(listener->calls.empty()) << c.what;
        listener->removeFromParent();
    }
}

TEST_F(Bridge, OnlyTheBannersOwnAnswerIsReadAsABannerHeight) {
    // Other registered answers that carry "bundleid" reach their callbacks with it,
    // and no banner height is stored, no squeeze asked for.
    struct Case {
        const char* name;
        void (Listener::*callback)(engine::Node*, const Value&);
        const char* bundleid;
    };
    // "100" would be a perfectly good banner height, so that row shows that the message name
    // decides and not the look of the value.
    const Case cases[] = {
        {"onCloseReturn", &Listener::onCloseReturn, "abc"},
        {"onCloseReturn", &Listener::onCloseReturn, "100"},
        {"returnFromAD", &Listener::returnFromAD, "loadADMob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.bundleid);
        NDKHelper::removeAllSelectors();
        engine::Settings::instance().reset();
        sent.clear();
        Listener* listener = listen();
        NDKHelper::addSelector("AdSelectors", c.name, c.callback, listener);
        NDKHelper::receiveFromJava(std::string(R"({"calling_method_name":")") + c.name +
                                   R"(","calling_method_params":{"bundleid":")" + c.bundleid + R"("}})");
        steps(2);
        // Asks whether the key exists rather than for its value, because "abc" misread as a height
        // would have stored 0.
        EXPECT_FALSE(engine::Settings::instance().has(app::keys::adData));
        EXPECT_FALSE(engine::Settings::instance().has(app::keys::scaleY));
        EXPECT_TRUE(sent.empty()) << "no hideAd";
        ASSERT_EQ(listener->calls.size(), 1u);
        EXPECT_EQ(listener->calls[0].what, c.name);
        EXPECT_EQ(listener->calls[0].data, dictionary({{"bundleid", c.bundleid}}));
        listener->removeFromParent();
    }
}

TEST_F(Bridge, BannerHeightOnAnUnregisteredNameChangesNothing) {
    NDKHelper::receiveFromJava(R"({"calling_method_name":"nobody","calling_method_params":{"bundleid":"100"}})");
    EXPECT_FALSE(engine::Settings::instance().has(app::keys::adData));
    EXPECT_FALSE(engine::Settings::instance().has(app::keys::scaleY));
    EXPECT_TRUE(sent.empty());
}

// A banner takes at most a quarter of the scene, however tall the Java side says it is.
TEST_F(Bridge, BannerScaleNeverReachesZero) {
    struct Case {
        int banner, scene;
        float scale;
        bool clamped;
    };
    // A banner of 160 in 640 is exactly a quarter and gives 0.75 unclamped; 161 would give about
    // 0.748 and is raised to 0.75 with the flag set. A scene height of 0 leaves no ratio to work
    // out, so the scale is 1 and the flag is set as well.
    const Case cases[] = {
        {0, 640, 1.0f, false},    {64, 640, 0.9f, false},   {160, 640, 0.75f, false},
        {161, 640, 0.75f, true},  {400, 640, 0.75f, true},  {640, 640, 0.75f, true},
        {INT_MAX, 640, 0.75f, true}, {270, 1080, 0.75f, false}, {50, 0, 1.0f, true}, {0, 0, 1.0f, true},
    };
    for (const Case& c : cases) {
        bridge::BannerScale result = bridge::bannerScale(c.banner, c.scene);
        // Compared with a small tolerance, as a result like 1 - 64/640 need not round to the very
        // float written as 0.9f.
        EXPECT_FLOAT_EQ(result.scale, c.scale) << c.banner << " of " << c.scene;
        EXPECT_EQ(result.clamped, c.clamped) << c.banner << " of " << c.scene;
    }
}

// --- the callback list ------------------------------------------------------------------------

TEST_F(Bridge, RegisteringInAGroupReplacesWhatTheGroupHeld) {
    Listener* listener = listen();
    NDKHelper::addSelector("AdSelectors", "returnFromAD", &Listener::returnFromAD, listener);
    NDKHelper::addSelector("bannerSel", "returnFromBanner", &Listener::returnFromBanner, listener);
    // What the loading screen does before it asks for the interstitial.
    NDKHelper::removeSelectorsInGroup("AdSelectors");
    NDKHelper::addSelector("AdSelectors", "onCloseReturn", &Listener::onCloseReturn, listener);

    // This name went with the old contents of "AdSelectors" and now matches nothing. The other two
    // run in one step, in the order their messages came.
    NDKHelper::receiveFromJava(R"({"calling_method_name":"returnFromAD"})");
    NDKHelper::receiveFromJava(R"({"calling_method_name":"onCloseReturn"})");
    NDKHelper::receiveFromJava(R"({"calling_method_name":"returnFromBanner"})");
    steps(1);
    ASSERT_EQ(listener->calls.size(), 2u);
    EXPECT_EQ(listener->calls[0].what, "onCloseReturn");
    EXPECT_EQ(listener->calls[1].what, "returnFromBanner");
    // Three entries were added and one removed. "bannerSel" is a group of its own and is not
    // touched when "AdSelectors" is emptied.
    EXPECT_EQ(NDKHelper::selectorCount(), 2u);
}

TEST_F(Bridge, ADestroyedTargetRunsNothing) {
    {
        // Never added to the scene, so nothing keeps it past the next step. The pointer dangles
        // after that and must not be read, which is why the test looks at the selector count and
        // not at recorded calls.
        Listener* gone = engine::createNode<Listener>();
        NDKHelper::addSelector("AdSelectors", "returnFromAD", &Listener::returnFromAD, gone);
    }
    steps(1);  // the frame pool lets go of it: destroyed
    NDKHelper::receiveFromJava(R"({"calling_method_name":"returnFromAD"})");
    steps(2);
    EXPECT_EQ(NDKHelper::selectorCount(), 1u) << "the entry stays until its group is registered again";
}

TEST_F(Bridge, ScriptedMessagesArriveAtTheNextStepThroughTheChannel) {
    Listener* listener = listen();
    NDKHelper::addSelector("AdSelectors", "onCloseReturn", &Listener::onCloseReturn, listener);
    engine::JavaChannel::deliverFromJava(R"({"calling_method_name":"onCloseReturn"})");
    EXPECT_TRUE(listener->calls.empty());
    // One step is enough for both halves: the channel hands the message to the bridge, and the
    // callback runs before the step ends.
    steps(1);
    EXPECT_EQ(listener->calls.size(), 1u);
}

// --- garbage from Java ------------------------------------------------------------------------

TEST_F(Bridge, GarbageFromJavaWritesOneLineAndChangesNothing) {
    struct Case {
        const char* what;
        std::string text;
        std::string stderrStart;  // "" = nothing on stderr (a log line instead)
    };
    // These three texts are well-formed JSON with a registered name or balanced brackets, so depth
    // or size alone can be the reason they are refused. The first has 40 nested arrays, the second
    // 5000, and the third a string of 70 * 1024 = 71680 characters.
    const std::string deep = R"({"calling_method_name":"returnFromAD","calling_method_params":)" +
                             std::string(40, '[') + std::string(40, ']') + "}";
    const std::string deeper = std::string(5000, '[') + std::string(5000, ']');
    const std::string huge = R"({"calling_method_name":"returnFromAD","calling_method_params":{"x":")" +
                             std::string(70 * 1024, 'a') + "\"}}";
    // The text with a NUL needs the s suffix: built from a plain literal, the string would end at
    // the NUL and become a case of input cut short. Line numbers in the errors count from 1, even
    // for empty input.
    const Case cases[] = {
        {"not JSON", "{not json", "error: on line 1: "},
        {"empty", "", "error: on line 1: "},
        {"cut short", R"({"calling_method_name":"returnFromAD")", "error: on line 1: "},
        {"second line", "{\n\"calling_method_name\":}", "error: on line 2: "},
        {"a bare string", R"("returnFromAD")", "error: on line 1: "},
        {"a NUL inside", "{\"calling_method_name\":\"return\0FromAD\"}"s, "error: on line 1: "},
        {"an array, not an object", R"([{"calling_method_name":"returnFromAD"}])", ""},
        {"nested past the bridge's limit", deep, ""},
        {"nested past the parser's limit", deeper, "error: on line 1: "},
        {"over the size limit", huge, ""},
    };
    for (const Case& c : cases) {
        NDKHelper::removeAllSelectors();
        Listener* listener = listen();
        NDKHelper::addSelector("AdSelectors", "returnFromAD", &Listener::returnFromAD, listener);
        testing::internal::CaptureStderr();
        NDKHelper::receiveFromJava(c.text);
        std::string errors = testing::internal::GetCapturedStderr();
        if (c.stderrStart.empty()) {
            EXPECT_EQ(errors, "") << c.what;
        } else {
            // rfind with position 0 can match only at the very start, so this is a "starts with"
            // test. The rest of the parser's wording is left open.
            EXPECT_EQ(errors.rfind(c.stderrStart, 0), 0u) << c.what << ": " << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.what << ": " << errors;
        }
        // Callbacks wait for an update, so an empty list would prove nothing before this step.
        steps(1);
        EXPECT_TRUE(listener->calls.empty()) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
        EXPECT_FALSE(engine::Settings::instance().dirty()) << c.what;
        listener->removeFromParent();
    }
}
