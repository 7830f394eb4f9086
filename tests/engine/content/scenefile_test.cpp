// The scene-file loader: what a file says comes out as nodes (kinds, fields, defaults),
// bone paths find the parts of a rig, and bad files log one line and still load.
#include "ContentTest.h"

#include "engine/content/ParticleSystem.h"
#include "engine/scene/ButtonWidget.h"
#include "engine/scene/Label.h"
#include "engine/scene/Skeleton.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Just the root node's object, without the "format" and "root" fields that the `BrokenFiles` cases
// spell out. The pairs have unequal halves, so a loader that swapped x and y would show.
const char* kTwoNodes = R"({"name": "root", "kind": "node", "children": [
    {"name": "bg", "kind": "sprite", "picture": "main/bg.png", "position": [480, 320],
     "anchor": [0, 1], "scale": [2, 0.5], "rotation": 30, "z": 3, "visible": false,
     "opacity": 128, "color": [10, 20, 30]}]})";

// The rig of the princess, cut down to the bone path the game follows.
const char* kRig = R"({"name": "girl", "kind": "skeleton", "children": [
    {"name": "centerBone", "kind": "bone", "position": [-60, 450], "children": [
        {"name": "headBone", "kind": "bone", "position": [0, 250], "children": [
            {"name": "lensBone", "kind": "bone", "children": [
                {"name": "lenz", "kind": "sprite", "picture": "girl/lenz.png", "position": [0, -15]}]},
            {"name": "lips1", "kind": "sprite", "picture": "girl/lips1.png"}]}]}]})";

}  // namespace

class SceneFiles : public ContentTest {};

TEST_F(SceneFiles, TwoNodeFileRoundTrips) {
    // The scene gives the sprite no size, so the 40 by 20 expected below can come from nowhere but
    // this picture.
    writePicture("main/bg.png", 40, 20);
    writeScene("two.csb", kTwoNodes);
    Node* root = SceneFile::createNode("two.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "root");
    EXPECT_STREQ(root->className(), "Node");
    // The document's size is the root's box, so a root placed by its centre centres.
    EXPECT_EQ(root->contentSize(), Size(960, 640));
    ASSERT_EQ(root->children().size(), 1u);

    // The cast gives null if the node is of another class, so the check below tests the kind as
    // well as the name.
    auto* bg = dynamic_cast<Sprite*>(root->childByName("bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->picturePath(), "main/bg.png");
    EXPECT_EQ(bg->contentSize(), Size(40, 20));
    EXPECT_EQ(bg->position(), Vec2(480, 320));
    EXPECT_EQ(bg->anchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(bg->scaleX(), 2);
    EXPECT_FLOAT_EQ(bg->scaleY(), 0.5f);
    EXPECT_FLOAT_EQ(bg->rotation(), 30);
    EXPECT_EQ(bg->localZOrder(), 3);
    EXPECT_FALSE(bg->isVisible());
    EXPECT_EQ(bg->opacity(), 128);
    EXPECT_EQ(bg->color(), (Color3{10, 20, 30}));
    EXPECT_FALSE(bg->texture()->isPlaceholder());
}

TEST_F(SceneFiles, EachLoadBuildsFreshNodes) {
    writeScene("two.csb", kTwoNodes);
    Node* first = SceneFile::createNode("two.csb");
    Node* second = SceneFile::createNode("two.csb");
    EXPECT_NE(first, second);
    // The two trees must share no nodes: moving a child of the first leaves the second at the
    // position in the file.
    first->childByName("bg")->setPosition(1, 1);
    EXPECT_EQ(second->childByName("bg")->position(), Vec2(480, 320));
}

// One row of the table below: the JSON of a single child, which must be named "it" because the
// test looks it up by that name, and the class name and anchor it should come out with.
struct KindCase {
    const char* node;
    const char* className;
    Vec2 anchor;
};

class NodeKinds : public ContentTest, public testing::WithParamInterface<KindCase> {};

TEST_P(NodeKinds, KindGivesClassAndDefaultAnchor) {
    // Picture and particle file are written for every row, though just some kinds name them, so
    // one test body serves the whole table.
    writePicture("p.png", 8, 8);
    write("fx.plist", "<plist><dict><key>maxParticles</key><integer>5</integer></dict></plist>");
    writeScene("one.csb", std::string(R"({"name": "root", "kind": "node", "children": [)") + GetParam().node + "]}");
    Node* child = SceneFile::createNode("one.csb")->childByName("it");
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(child->className(), GetParam().className);
    EXPECT_EQ(child->anchorPoint(), GetParam().anchor);
}

// Sprites, buttons and texts are anchored at their centre by default, the other kinds at (0, 0).
// The class name is what `className` reports, which need not match the C++ type: "Button" here is
// cast to `ButtonWidget` in a later test.
INSTANTIATE_TEST_SUITE_P(Table, NodeKinds, testing::Values(
    KindCase{R"({"name": "it", "kind": "node"})", "Node", {0, 0}},
    KindCase{R"({"name": "it", "kind": "sprite", "picture": "p.png"})", "Sprite", {0.5f, 0.5f}},
    KindCase{R"({"name": "it", "kind": "skeleton"})", "Skeleton", {0, 0}},
    KindCase{R"({"name": "it", "kind": "bone"})", "Bone", {0, 0}},
    KindCase{R"({"name": "it", "kind": "button", "normal": "p.png"})", "Button", {0.5f, 0.5f}},
    KindCase{R"({"name": "it", "kind": "text", "text": "hi", "font": "none.ttf", "fontSize": 20})", "Label",
             {0.5f, 0.5f}},
    KindCase{R"({"name": "it", "kind": "particle", "file": "fx.plist"})", "ParticleSystem", {0, 0}},
    // Unknown kinds load as plain nodes.
    KindCase{R"({"name": "it", "kind": "hologram"})", "Node", {0, 0}}));

TEST_F(SceneFiles, TextAndParticleNodesCarryTheirFields) {
    write("fx.plist", "<plist><dict><key>maxParticles</key><integer>7</integer></dict></plist>");
    writeScene("both.csb", R"({"name": "root", "kind": "node", "children": [
        {"name": "title", "kind": "text", "text": "Pool party", "font": "fonts/x.ttf", "fontSize": 40},
        {"name": "stars", "kind": "particle", "file": "fx.plist"}]})");
    Node* root = SceneFile::createNode("both.csb");
    auto* title = dynamic_cast<Label*>(root->childByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->string(), "Pool party");
    EXPECT_EQ(title->fontFile(), "fonts/x.ttf");
    EXPECT_FLOAT_EQ(title->fontSize(), 40);
    auto* stars = dynamic_cast<ParticleSystem*>(root->childByName("stars"));
    ASSERT_NE(stars, nullptr);
    // The scene names just the file, so the 7 shows that the particle file itself was read.
    EXPECT_EQ(stars->capacity(), 7);
}

TEST_F(SceneFiles, ButtonFieldsAndEnabledFlag) {
    writePicture("btn/up.png", 30, 10);
    writePicture("btn/down.png", 30, 10);
    writeScene("b.csb", R"({"name": "root", "kind": "node", "children": [
        {"name": "Button_0", "kind": "button", "normal": "btn/up.png", "pressed": "btn/down.png"},
        {"name": "Button_1", "kind": "button", "normal": "btn/up.png", "enabled": false, "size": [100, 50]}]})");
    Node* root = SceneFile::createNode("b.csb");
    auto* first = dynamic_cast<ButtonWidget*>(root->childByName("Button_0"));
    auto* second = dynamic_cast<ButtonWidget*>(root->childByName("Button_1"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_EQ(first->pressedPicture(), "btn/down.png");
    // With no "size" in the scene a button takes the size of its normal picture; `Button_1` uses
    // the same picture, but its own "size" wins.
    EXPECT_EQ(first->contentSize(), Size(30, 10));
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(second->contentSize(), Size(100, 50));
}

// A single number scales both axes, and a size given on the root replaces the 960 by 640 it has
// otherwise.
TEST_F(SceneFiles, ScaleMayBeOneNumberAndRootSizeMayBeItsOwn) {
    writeScene("s.csb", R"({"name": "root", "kind": "node", "size": [10, 20], "children": [
        {"name": "a", "kind": "node", "scale": 0.4}]})");
    Node* root = SceneFile::createNode("s.csb");
    EXPECT_EQ(root->contentSize(), Size(10, 20));
    EXPECT_FLOAT_EQ(root->childByName("a")->scaleX(), 0.4f);
    EXPECT_FLOAT_EQ(root->childByName("a")->scaleY(), 0.4f);
}

// Children are sorted by z, and those with equal z keep their order in the file: "first" and
// "second" both have none and stay as written, between -1 and 2.
TEST_F(SceneFiles, ChildrenKeepZThenFileOrder) {
    writeScene("z.csb", R"({"name": "root", "kind": "node", "children": [
        {"name": "top", "kind": "node", "z": 2}, {"name": "first", "kind": "node"},
        {"name": "second", "kind": "node"}, {"name": "under", "kind": "node", "z": -1}]})");
    Node* root = SceneFile::createNode("z.csb");
    std::vector<std::string> order;
    for (Node* child : root->children()) order.push_back(child->name());
    EXPECT_EQ(order, (std::vector<std::string>{"under", "first", "second", "top"}));
}

// --- bone paths ----------------------------------------------------------------------

struct PathCase {
    // The list just refers to its names, whose storage lives as long as the object it was built
    // in. Fill a case in place with braces; a copy that outlived the array would dangle.
    std::initializer_list<std::string_view> path;
    const char* found;  // nullptr: a miss
};

TEST_F(SceneFiles, BonePathsHitAndMiss) {
    writeScene("girl.csb", kRig);
    Node* girl = SceneFile::createNode("girl.csb");
    // A path may end at a picture as well as at a bone. The misses cover a name the rig lacks, a
    // bone that is deeper than the first level, and a step below a node with no children.
    const PathCase cases[] = {
        {{"centerBone", "headBone", "lensBone", "lenz"}, "lenz"},
        {{"centerBone", "headBone", "lips1"}, "lips1"},
        {{"centerBone"}, "centerBone"},
        {{"centerBone", "headBone", "hairBone", "roll1"}, nullptr},
        {{"headBone"}, nullptr},  // one level at a time: not a search
        {{"centerBone", "headBone", "lensBone", "lenz", "deeper"}, nullptr},
    };
    for (const PathCase& c : cases) {
        Node* node = followBonePath(girl, c.path);
        if (c.found) {
            ASSERT_NE(node, nullptr) << c.found;
            EXPECT_EQ(node->name(), c.found);
        } else {
            // The last name is read from the list, so a case that expects a miss needs at least
            // one name in its path.
            EXPECT_EQ(node, nullptr) << "path ending in " << *(c.path.end() - 1);
        }
    }
    EXPECT_EQ(followBonePath(nullptr, {"centerBone"}), nullptr);
    // An empty path takes no step and gives back the node it started from.
    EXPECT_EQ(followBonePath(girl, {}), girl);
}

TEST_F(SceneFiles, SkeletonFindsBonesAndBonesKnowTheirPlace) {
    writeScene("girl.csb", kRig);
    auto* girl = dynamic_cast<SkeletonNode*>(SceneFile::createNode("girl.csb"));
    ASSERT_NE(girl, nullptr);
    // Unlike `followBonePath`, `findBone` searches at every depth: this bone is three levels below
    // the skeleton.
    BoneNode* lensBone = girl->findBone("lensBone");
    ASSERT_NE(lensBone, nullptr);
    EXPECT_EQ(lensBone->parentBone()->name(), "headBone");
    // `centerBone` hangs directly from the skeleton, which is not a bone, so it has no parent
    // bone.
    EXPECT_EQ(girl->findBone("centerBone")->parentBone(), nullptr);
    EXPECT_EQ(girl->findBone("lenz"), nullptr);  // a picture, not a bone
    // Displays are a bone's children that are not bones themselves, here the one sprite.
    ASSERT_EQ(lensBone->displays().size(), 1u);
    EXPECT_EQ(lensBone->displays()[0]->name(), "lenz");
    // `headBone` has two children in the file, but "lips1" is a sprite, so one bone is counted.
    EXPECT_EQ(girl->findBone("headBone")->childBones().size(), 1u);
    EXPECT_EQ(girl->nodeAtPath({"centerBone", "headBone", "lensBone", "lenz"}), lensBone->displays()[0]);
    // The lens sits where its bones put it: waist (-60, 450) + head (0, 250) + (0, -15).
    Node* lenz = girl->nodeAtPath({"centerBone", "headBone", "lensBone", "lenz"});
    // A sprite is anchored at its centre, so the middle of its box lands on its position whatever
    // size the picture has. `lensBone` gives no position and adds nothing: y is 450 + 250 - 15 =
    // 685.
    Vec2 centre = lenz->convertToWorldSpace({lenz->contentSize().width / 2, lenz->contentSize().height / 2});
    EXPECT_NEAR(centre.x, -60, 1e-3);
    EXPECT_NEAR(centre.y, 685, 1e-3);
}

// --- bad input ------------------------------------------------------------------------

TEST_F(SceneFiles, MissingFileIsAnEmptyNodeReportedOnce) {
    Node* first = SceneFile::createNode("nowhere.csb");
    Node* second = SceneFile::createNode("nowhere.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->children().empty());
    // Counted before the timeline is asked for, so this covers the two node loads: the second adds
    // no line.
    EXPECT_EQ(traceLines({"\"missing\"", "nowhere.csb"}).size(), 1u);
    Timeline* timeline = SceneFile::createTimeline("nowhere.csb");
    ASSERT_NE(timeline, nullptr);
    timeline->play("anything", true);
    // A missing file still gives a timeline that can be used, but it knows no animations, so
    // `play` starts nothing.
    EXPECT_FALSE(timeline->isPlaying());
}

struct BrokenCase {
    const char* text;
    const char* why;  // in the log line
};

class BrokenFiles : public ContentTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFiles, GiveAnEmptyNodeAndOneReason) {
    // Written as it stands rather than through `writeScene`, because these texts are whole
    // documents and the faults lie in their outer structure.
    write("bad.csb", GetParam().text);
    Node* node = SceneFile::createNode("bad.csb");
    // Loaded a second time so that the counts below also show that the reason is not logged again.
    SceneFile::createNode("bad.csb");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->children().empty());
    auto reasons = traceLines({"\"log\"", "bad.csb", "broken", GetParam().why});
    EXPECT_EQ(reasons.size(), 1u) << GetParam().why;
    // A broken file is reported twice over, once with its reason and once as missing, since the
    // caller gets an empty node in both cases.
    EXPECT_EQ(traceLines({"\"missing\"", "bad.csb"}).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenFiles, testing::Values(
    BrokenCase{"{\"format\": \"lagoonette-scene\",\n \"root\": {\"kind\": \"node\",}", "line 2"},
    BrokenCase{"[1, 2, 3]", "not a JSON object"},
    BrokenCase{R"({"format": "someone-else", "root": {"kind": "node"}})", "format"},
    BrokenCase{R"({"format": "lagoonette-scene", "version": 1})", "no \\\"root\\\""},
    BrokenCase{"", "line"}));

TEST_F(SceneFiles, ProblemsInsideAFileAreLoggedAndTheRestLoads) {
    writeScene("odd.csb", R"({"name": "root", "kind": "node", "children": [
        {"name": "ufo", "kind": "hologram", "children": [{"name": "pilot", "kind": "node"}]},
        {"name": "bent", "kind": "node", "position": "left", "rotation": 15},
        {"name": "ghost", "kind": "sprite", "picture": "nothere.png"},
        {"name": "thief", "kind": "sprite", "picture": "/etc/passwd"},
        {"name": "climber", "kind": "sprite", "picture": "../../../settings.json"},
        42]})",
               R"({"fps": 60, "duration": 10, "animations": [{"name": "a", "start": 0, "end": 10}],
                   "tracks": [{"node": "nobody", "property": "position", "keys": [{"frame": 0, "value": [1, 2]}]},
                              {"node": "bent", "property": "wobble", "keys": [{"frame": 0, "value": 1}]},
                              {"node": "bent", "property": "rotation", "keys": [{"frame": 0, "value": 5, "ease": "zigzag"}]}]})");
    Node* root = SceneFile::createNode("odd.csb");
    // Six children are written, and the bare 42 is dropped while its five neighbours load.
    EXPECT_EQ(root->children().size(), 5u);
    // A node of unknown kind keeps its children, so a path can still lead through it.
    EXPECT_NE(followBonePath(root, {"ufo", "pilot"}), nullptr);
    Node* bent = root->childByName("bent");
    // One unreadable field costs just that field: the position stays at its default while the
    // rotation beside it is read.
    EXPECT_EQ(bent->position(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(bent->rotation(), 15);
    auto* ghost = dynamic_cast<Sprite*>(root->childByName("ghost"));
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->texture()->isPlaceholder());

    // Each inner list holds words that must meet in one log line, and its second entry names the
    // case when a check fails. Children are counted from 0, so "child 5" is the sixth entry, the
    // 42.
    const std::vector<std::vector<std::string>> expected = {
        {"odd.csb", "ufo", "unknown kind", "hologram"},
        {"odd.csb", "bent", "position"},
        {"odd.csb", "child 5", "not a node"},
        // Data names nothing outside the data folders.
        {"odd.csb", "thief", "picture", "a file name inside the data"},
        {"odd.csb", "climber", "picture", "a file name inside the data"},
        {"odd.csb", "nobody", "no node of that name"},
        {"odd.csb", "wobble", "unknown property"},
        {"odd.csb", "zigzag", "unknown ease"},
    };
    for (const auto& needles : expected) EXPECT_EQ(traceLines(needles).size(), 1u) << needles[1];
    EXPECT_EQ(traceLines({"\"missing\"", "nothere.png"}).size(), 1u);
    // A refused picture name is not reported as a missing file; the refusal in the list above is
    // its one trace.
    EXPECT_TRUE(traceLines({"\"missing\"", "passwd"}).empty());

    // The track that could be read still plays.
    Timeline* timeline = SceneFile::createTimeline("odd.csb");
    root->runAction(timeline);
    timeline->gotoFrameAndPause(0);
    // The key with the unknown ease still counts: frame 0 replaces the 15 from the scene with 5.
    // The tracks with an unknown node or property do not get in its way.
    EXPECT_FLOAT_EQ(bent->rotation(), 5);
}

// Numbers no scene needs (a tool a million screens away, a scale that fills the sky,
// an animation of days) are held at a bound and said: once they left pool repair
// unfinishable with nothing in the log.
TEST_F(SceneFiles, OutOfRangeNumbersAreHeldAtABoundAndLogged) {
    writeScene("absurd.csb", R"({"name": "root", "kind": "node", "children": [
        {"name": "far", "kind": "node", "position": [1e30, -5e9]},
        {"name": "huge", "kind": "node", "scale": 1e12, "size": [1e9, 20]},
        {"name": "fine", "kind": "node", "position": [1300, -200], "scale": [10.2, -1], "size": [1000, 640]}]})",
               R"({"fps": 0.001, "duration": 9000000,
                   "animations": [{"name": "forever", "start": 10, "end": 9000000}],
                   "tracks": [{"node": "fine", "property": "position",
                               "keys": [{"frame": 0, "value": [0, 0]}, {"frame": 8000000, "value": [4e20, 1]}]}]})");
    Node* root = SceneFile::createNode("absurd.csb");
    // Each axis is held by itself and keeps its sign, so 1e30 and -5e9 become 100000 and -100000.
    EXPECT_EQ(root->childByName("far")->position(), Vec2(100000, -100000));
    EXPECT_FLOAT_EQ(root->childByName("huge")->scaleX(), 1000);
    EXPECT_FLOAT_EQ(root->childByName("huge")->contentSize().width, 16384);
    // Being off the screen or larger than it is no fault: numbers within the bounds come through
    // unchanged, with nothing logged about them.
    EXPECT_EQ(root->childByName("fine")->position(), Vec2(1300, -200));
    EXPECT_FLOAT_EQ(root->childByName("fine")->scaleX(), 10.2f);
    // Each message gives the value after holding, with a half that was in range left as it was:
    // [1e9, 20] becomes [16384, 20]. The rate is held from below, 0.001 to 10, and duration,
    // animation end and key frame all stop at 7200.
    const std::vector<std::vector<std::string>> said = {
        {"absurd.csb", "'far'", "position", "held at [100000, -100000]"},
        {"absurd.csb", "'huge'", "scale", "held at [1000, 1000]"},
        {"absurd.csb", "'huge'", "size", "held at [16384, 20]"},
        {"absurd.csb", "fps", "held at 10"},
        {"absurd.csb", "duration", "held at 7200"},
        {"absurd.csb", "animation 'forever'", "held at 7200"},
        {"absurd.csb", "track 'fine'", "frame 8000000", "held at 7200"},
        {"absurd.csb", "'fine'", "[4e+20, 1]", "held at [100000, 1]"},
    };
    for (const auto& needles : said) EXPECT_EQ(traceLines(needles).size(), 1u) << needles[1] << " " << needles[2];
    EXPECT_TRUE(traceLines({"absurd.csb", "'fine'", "held at [1300"}).empty());

    Timeline* timeline = SceneFile::createTimeline("absurd.csb");
    root->runAction(timeline);
    // The held numbers must reach the timeline that plays, not just the log.
    EXPECT_FLOAT_EQ(timeline->fps(), 10);
    EXPECT_EQ(timeline->duration(), 7200);
}

// The same name is written twice, so a copy kept from the first read must not be served for the
// second. The names differ in length, so the files differ in size as well as content.
TEST_F(SceneFiles, ChangedFileIsReadAgain) {
    writeScene("v.csb", R"({"name": "one", "kind": "node"})");
    EXPECT_EQ(SceneFile::createNode("v.csb")->name(), "one");
    writeScene("v.csb", R"({"name": "second", "kind": "node"})");
    EXPECT_EQ(SceneFile::createNode("v.csb")->name(), "second");
}

TEST_F(SceneFiles, ProblemsListWhatReadingFound) {
    writeScene("clean.csb", R"({"name": "root", "kind": "node"})");
    writeScene("odd.csb", R"({"name": "root", "kind": "node", "children": [{"name": "x", "kind": "wat"}]})");
    // Written directly, without the scene wrapper, so that parsing fails on the first line.
    write("bad.csb", "{");
    EXPECT_TRUE(SceneFile::problems("clean.csb").empty());
    auto odd = SceneFile::problems("odd.csb");
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_NE(odd[0].find("unknown kind 'wat'"), std::string::npos) << odd[0];
    EXPECT_EQ(SceneFile::problems("odd.csb"), odd);  // the same again from the parsed copy
    ASSERT_EQ(SceneFile::problems("bad.csb").size(), 1u);
    // `rfind` from position 0 can match nowhere but at the start, so this tests that the problem
    // begins with these words and leaves the rest of the parser's message open.
    EXPECT_EQ(SceneFile::problems("bad.csb")[0].rfind("broken: line 1", 0), 0u) << SceneFile::problems("bad.csb")[0];
    // A file that does not exist gives the single word "missing", which sets it apart from a clean
    // file's empty list.
    EXPECT_EQ(SceneFile::problems("gone.csb"), (std::vector<std::string>{"missing"}));
    // Asking again logs nothing new.
    EXPECT_EQ(traceLines({"\"log\"", "odd.csb"}).size(), 1u);
}
