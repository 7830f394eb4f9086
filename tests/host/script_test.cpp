// Input scripts: every bad line is refused with file and line before anything runs,
// and @NAME targets pick the node a player would see.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "host/Script.h"
#include "host/ScriptPlayer.h"
#include "support/EngineTest.h"

using host::Script;

// Parses one script holding each kind of command, checks the fields the parser filled in, then
// sends the parsed commands through formatCommand to see that the two agree. The commands are
// looked up by index, so adding a line to the text shifts the checks below it and the written
// list.
TEST(ScriptParser, ReadsEveryCommand) {
    Script script;
    std::string error;
    const char* text =
        "# comment\n"
        "   # indented comment\n"
        "\n"
        "wait 1.5\n"
        "tap 10 20\n"
        "down @Button_0 f2\n"
        "move 30.5 40\n"
        "up @bg/Button_1\n"
        "drag 1 2 @girl 0.5\n"
        "scrub @head 40 2 f1\n"
        "key back\n"
        "java {\"calling_method_name\": \"x\",  \"a\": 1}\n"
        "background\n"
        "foreground\n"
        "shot out.png\n"
        "dump tree.json\n"
        "until download file=adImage.png ok=true 30\n"
        "quit\n";
    ASSERT_TRUE(host::parseScript("s.txt", text, script, error)) << error;
    // The text has 18 lines, but the two comments and the blank one make no command, which leaves
    // 15, at indexes 0 to 14.
    ASSERT_EQ(script.commands.size(), 15u);
    using K = host::ScriptCommand::Kind;
    EXPECT_EQ(script.commands[0].kind, K::Wait);
    EXPECT_EQ(script.commands[0].line, 4);
    EXPECT_EQ(script.commands[2].point.target, "Button_0");
    EXPECT_EQ(script.commands[2].finger, 2);
    // The @ is taken off, while the slash of a path stays in the target for resolveTarget to
    // follow.
    EXPECT_EQ(script.commands[4].point.target, "bg/Button_1");
    EXPECT_EQ(script.commands[5].point2.target, "girl");
    EXPECT_EQ(script.commands[5].seconds, 0.5);
    EXPECT_EQ(script.commands[6].radius, 40);
    EXPECT_EQ(script.commands[6].finger, 1);
    // The two spaces after the comma must survive: the message is kept as written, not split into
    // words and joined again.
    EXPECT_EQ(script.commands[8].text, "{\"calling_method_name\": \"x\",  \"a\": 1}");
    EXPECT_EQ(script.commands[11].text, "out.png");
    EXPECT_EQ(script.commands[13].kind, K::Until);
    // An until spreads over three members: the event kind in text, the FIELD=VALUE pairs in
    // fields, in the order written, and the last word in seconds.
    EXPECT_EQ(script.commands[13].text, "download");
    using Fields = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(script.commands[13].fields, (Fields{{"file", "adImage.png"}, {"ok", "true"}}));
    EXPECT_EQ(script.commands[13].seconds, 30);
    EXPECT_EQ(host::formatCommand(script.commands[13]), "until download file=adImage.png ok=true 30");
    // Each command written back as a line that reads the same.
    const char* const written[] = {
        "wait 1.5", "tap 10 20", "down @Button_0 f2", "move 30.5 40", "up @bg/Button_1", "drag 1 2 @girl 0.5",
        "scrub @head 40 2 f1", "key back", "java {\"calling_method_name\": \"x\",  \"a\": 1}", "background",
        "foreground", "shot out.png", "dump tree.json", "until download file=adImage.png ok=true 30", "quit"};
    // Paired by index with the parsed commands, so this list must keep the order of the script
    // text. A finger of 0 is left out when written, as in "tap 10 20", while f1 and f2 are put
    // back at the end.
    for (size_t i = 0; i < std::size(written); ++i) EXPECT_EQ(host::formatCommand(script.commands[i]), written[i]);
    // Rounding to a few decimals could turn this into 0, and the parser refuses an until whose
    // seconds are not above 0, so the written line could not be read again.
    script.commands[13].seconds = 0.0001;  // written in full: it reads back above 0
    EXPECT_EQ(host::formatCommand(script.commands[13]), "until download file=adImage.png ok=true 1e-04");
}

// Each case pins the whole message, with the file name given to parseScript and a line number
// counted from 1. In the first case a good line before the bad one does not save the script. A
// finger word is taken from the end before the rest is read: "tap f1" is left without a point, and
// "up 1 2 f1 f2" gives up f2 and then trips over f1.
TEST(ScriptParser, RefusesBadLinesNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1\nhop 1 2\n", "play.txt:2: unknown command 'hop'"},
        {"tap 10\n", "play.txt:1: bad point: want X Y in design space or @NAME"},
        {"tap ten 20\n", "play.txt:1: bad point: want X Y in design space or @NAME"},
        {"wait\n", "play.txt:1: bad or missing seconds"},
        {"wait -1\n", "play.txt:1: wait wants seconds >= 0"},
        {"tap 1 2 3\n", "play.txt:1: unexpected '3'"},
        {"tap @\n", "play.txt:1: bad node target '@'"},
        {"tap @a//b\n", "play.txt:1: bad node target '@a//b'"},
        {"down 1 2 f12\n", "play.txt:1: finger f12 out of range (f0..f9)"},
        {"key home\n", "play.txt:1: key knows only 'back'"},
        {"java\n", "play.txt:1: java needs the message text"},
        {"shot\n", "play.txt:1: shot needs one file name"},
        {"drag 1 2 3 4\n", "play.txt:1: bad or missing seconds"},
        {"\n\n# fine\nscrub 1 2 -5 1\n", "play.txt:4: scrub wants radius and seconds >= 0"},
        {"until enter\n", "play.txt:1: until wants an event kind and the most seconds to wait (until EV [FIELD=VALUE ...] S)"},
        {"until enter scene=Hub\n", "play.txt:1: until wants the most seconds to wait (> 0) last"},
        {"until enter 0\n", "play.txt:1: until wants the most seconds to wait (> 0) last"},
        {"until enter scene 5\n", "play.txt:1: until wants FIELD=VALUE, not 'scene'"},
        {"until enter =Hub 5\n", "play.txt:1: until wants FIELD=VALUE, not '=Hub'"},
        // What each command takes after its name, and no more.
        {"drag 1 2 3 4 -1\n", "play.txt:1: drag wants seconds >= 0"},
        {"drag 1 2 3 4 0.5 7\n", "play.txt:1: unexpected '7'"},
        {"scrub 1 2 3 -1\n", "play.txt:1: scrub wants radius and seconds >= 0"},
        {"scrub 1 2 3 4 5\n", "play.txt:1: unexpected '5'"},
        {"wait 1 f1\n", "play.txt:1: unexpected 'f1'"},
        {"key back f1\n", "play.txt:1: key knows only 'back'"},
        {"dump a.json b.json\n", "play.txt:1: dump needs one file name"},
        {"background now\n", "play.txt:1: unexpected 'now'"},
        {"quit 1\n", "play.txt:1: unexpected '1'"},
        {"tap f1\n", "play.txt:1: missing point (X Y or @NAME)"},
        {"up 1 2 f1 f2\n", "play.txt:1: unexpected 'f1'"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a message left from the case before cannot pass for this
        // one's.
        Script script;
        std::string error;
        EXPECT_FALSE(host::parseScript("play.txt", c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// A script's memory is bounded by its commands, not only its bytes: 16 MiB of "wait 0"
// once made 2.4 million commands and 634 MB.
TEST(ScriptParser, AScriptOfMoreCommandsThanTheBoundIsRefused) {
    std::string text;
    for (int i = 0; i < 500000; ++i) text += "wait 0\n";
    Script script;
    std::string error;
    // Exactly 500000 commands are accepted, and the comment line put in front shows that the bound
    // counts commands, not lines.
    EXPECT_TRUE(host::parseScript("long.txt", "# the most there may be\n" + text, script, error)) << error;
    EXPECT_EQ(script.commands.size(), 500000u);
    EXPECT_FALSE(host::parseScript("long.txt", text + "\n# one more:\ntap 1 2\n", script, error));
    EXPECT_EQ(error, "long.txt:500003: more than 500000 commands");
    // The same script held 500000 commands from the parse that succeeded. A refused parse must
    // leave none of them, nor those read before the bad line.
    EXPECT_TRUE(script.commands.empty());
}

// Found by fuzzing: a line of stray carriage returns read as a command without a name
// (an out-of-range read of its words); a java message ending in carriage returns could
// not be written back as a line that reads the same.
TEST(ScriptParser, LinesOfAnyWhiteSpaceAreBlankAndLineEndsAreNoText) {
    struct Case {
        const char* text;
        size_t commands;
    } cases[] = {
        {"\r\r\nwait 1\r\n", 1}, {"\v\f\n\t\r\n", 0}, {"wait 1\n \r \nwait 2\n", 2}, {"\r# comment\r\n", 0},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        EXPECT_TRUE(host::parseScript("play.txt", c.text, script, error)) << error;
        EXPECT_EQ(script.commands.size(), c.commands);
    }
    // One white-space character after the name is the separator and the rest is text, so two
    // spaces leave one at the front of the message. Carriage returns at the end are cut off.
    struct JavaCase {
        const char* line;
        const char* text;
    } javaCases[] = {{"java x\r\r\r\n", "x"}, {"java\vx y\n", "x y"}, {"java  two spaces\n", " two spaces"}};
    for (const JavaCase& c : javaCases) {
        Script script;
        std::string error;
        ASSERT_TRUE(host::parseScript("play.txt", c.line, script, error)) << error;
        EXPECT_EQ(script.commands.at(0).text, c.text);
        // The expected line is the name, one plain space and the text, so a vertical tab used as
        // separator is written back as a space.
        EXPECT_EQ(host::formatCommand(script.commands[0]) + "\n", std::string(c.line).substr(0, 4) + " " + c.text + "\n");
    }
    Script script;
    std::string error;
    // Once its carriage returns are gone nothing is left of the message, so this fails just as a
    // bare "java" does.
    EXPECT_FALSE(host::parseScript("play.txt", "java\r\r\n", script, error));
    EXPECT_EQ(error, "play.txt:1: java needs the message text");
}

class TargetResolution : public EngineTest {};

TEST_F(TargetResolution, ShownFrontMostFirstElseFirstHidden) {
    using engine::Node;
    engine::Scene* scene = runEmptyScene();
    auto named = [](const char* name, engine::Vec2 at, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        node->setPosition(at);
        node->setContentSize({10, 10});
        node->setLocalZOrder(z);
        return node;
    };
    Node* back = named("star", {0, 0}, 1);
    Node* front = named("star", {100, 0}, 5);
    Node* hiddenParent = named("box", {200, 0}, 9);
    // Its own visible flag stays on. It sits under the box at z 9, above both other stars, so a
    // search that looked at z alone, or at the node's own flag alone, would pick it.
    Node* hiddenStar = named("star", {0, 0});
    scene->addChild(back, 1);
    scene->addChild(front, 5);
    scene->addChild(hiddenParent, 9);
    hiddenParent->addChild(hiddenStar);
    hiddenParent->setVisible(false);  // its star is hidden through its parent

    EXPECT_EQ(host::resolveTarget(scene, "star"), front);
    front->setVisible(false);
    EXPECT_EQ(host::resolveTarget(scene, "star"), back);
    // With back still shown at z 1, front can win again only if a fully transparent node counts as
    // shown.
    front->setOpacity(0);  // opacity does not count
    front->setVisible(true);
    EXPECT_EQ(host::resolveTarget(scene, "star"), front);
    back->setVisible(false);
    front->setVisible(false);
    // With all three stars hidden, the front-most rule no longer applies: front has the higher z,
    // yet back, which comes first in the scene, is taken.
    EXPECT_EQ(host::resolveTarget(scene, "star"), back);  // the first hidden one
    // A path narrows the search to stars under a box, so the hidden one is found although two
    // others share its name.
    EXPECT_EQ(host::resolveTarget(scene, "box/star"), hiddenStar);
    // A path whose last part is not found gives null, not the box that did match.
    EXPECT_EQ(host::resolveTarget(scene, "box/moon"), nullptr);
    EXPECT_EQ(host::resolveTarget(scene, "moon"), nullptr);
    // The box's 200, the star's own 0 and half its width of 10 make 205; the height gives 0 + 0 +
    // 5. Being hidden does not change a node's place.
    EXPECT_EQ(hiddenStar->worldBoundingBox().center(), engine::Vec2(205, 5));
}

// A stream fed without end (the monkey's, in a launch the grown-up check keeps from
// quitting) plays every command it was given, in order, while holding few of them.
TEST(ScriptPlayerStream, CommandsFedWithoutEndAllPlayWhileFewAreHeld) {
    host::ScriptPlayer player(Script{}, host::ScriptHost{});
    std::string error;
    long long steps = 0;
    size_t mostHeld = 0;
    for (int i = 1; i <= 20000; ++i) {
        host::ScriptCommand wait;
        wait.kind = host::ScriptCommand::Kind::Wait;
        // A step is 1/30 s, so i = 1 waits two steps, i = 2 three and i = 3 one.
        wait.seconds = (i % 3 + 1) / 30.0;  // one, two or three steps
        // Dropping comes before appending so that commands already played make room for the new
        // one. Without it the count held would climb to 20000.
        player.dropPlayed();
        player.append(wait);
        mostHeld = std::max(mostHeld, player.commandsHeld());
        // Runs until advance has no more steps to report, so each wait is played out before the
        // next is fed, and the player has to carry on after having run dry.
        for (int taken; (taken = player.advance(error)) > 0;) steps += taken;
        ASSERT_TRUE(error.empty()) << error;
    }
    EXPECT_TRUE(player.finished());
    // 13,334 + 20,001 + 6,666 steps: a single wait skipped, played twice or rounded to another
    // step count would change the sum.
    EXPECT_EQ(steps, 40001);  // 6,667 twos, 6,667 threes and 6,666 ones
    // The bound is far above the one command waiting at a time, which leaves dropPlayed free to
    // clear played commands in batches.
    EXPECT_LE(mostHeld, 2048u);
}
