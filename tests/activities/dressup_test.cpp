// Dress-up played as a child would: a girl chosen, her categories, the pages of the
// grid, every kind of item on both girls, the random speech, leaving; and the edge
// cases around the girl buttons, the page arrows and several fingers. The camera is
// played end to end in tests/playthrough (it needs drawn frames).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "activities/ActivityTest.h"
#include "activities/GamePlaySceneDressUp.h"
#include "engine/base/StepRate.h"
#include "engine/scene/Sprite.h"

namespace {

using DressUp = GamePlaySceneDressUp;

class DressUpTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        start(DressUp::createScene());
    }

    // The scene file's root: the girl buttons are its children "btn0" and "btn1", and
    // each row has children of the same names, so nodes are found by their place.
    static engine::Node* root() { return node("root"); }
    static engine::Node* girlButton(int girl) { return root()->childByName(girl == 0 ? "btn0" : "btn1"); }
    static engine::Node* categoryButton(int girl, int category) {
        return root()->childByPath(std::string(DressUp::girlRows[size_t(girl)].categoryRow) + "/btn" +
                                   std::to_string(category));
    }
    static engine::Node* rig(int girl) { return root()->childByName(DressUp::girlRows[size_t(girl)].node); }
    static engine::Sprite* worn(int girl, int category) {
        const char* path = DressUp::categoryRows[size_t(category)].wornNode;
        return dynamic_cast<engine::Sprite*>(path ? rig(girl)->childByPath(path) : root()->childByName("tire"));
    }
    static engine::Vec2 centre(const engine::Node* n) {
        engine::Rect box = n->worldBoundingBox();
        return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    }
    static void tapNode(const engine::Node* n, int finger = 0) { tapAt(centre(n), finger); }
    static void tapAt(engine::Vec2 p, int finger = 0) {
        touch(engine::TouchPhase::Began, p, finger);
        steps(1);
        touch(engine::TouchPhase::Ended, p, finger);
        steps(1);
    }
    static void touch(engine::TouchPhase phase, engine::Vec2 p, int finger = 0) {
        engine::EventDispatcher::instance().dispatchTouch(phase, finger, p, p);
    }
    // True when the node and its ancestors are visible.
    static bool shown(const engine::Node* n) {
        for (; n; n = n->parent()) {
            if (!n->isVisible()) return false;
        }
        return true;
    }
    static bool onScreen(const engine::Node* n) {
        engine::Rect box = n->worldBoundingBox();
        return box.origin.x >= 0 && box.origin.y >= 0 && box.origin.x + box.size.width <= 960 &&
               box.origin.y + box.size.height <= 640;
    }
    // The thumbnails shown in the grid, top slot first.
    static std::vector<std::string> shownThumbnails() {
        std::vector<std::pair<float, std::string>> found;
        for (engine::Node* child : engine::Stage::instance().runningScene()->children().front()->children()) {
            if (child->name().rfind("small", 0) == 0 && child->isVisible()) {
                found.emplace_back(-child->position().y, child->name());
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        for (auto& [y, name] : found) names.push_back(name);
        return names;
    }
    static std::vector<std::string> thumbnails(const char* kind, int first) {
        std::vector<std::string> names;
        for (int n = first; n < first + 4; ++n) names.push_back(kind + std::to_string(n));
        return names;
    }

    // Chooses the girl and waits until her row answers.
    void chooseGirl(int girl) {
        tapNode(girlButton(girl));
        seconds(2.76);  // her row answers 2.66 s after she is chosen
    }
    void openCategory(int girl, int category) {
        tapNode(categoryButton(girl, category));
        steps(1);
    }
    // Puts item `number` of the open category on: pages to it and taps it, then lets
    // any flight land.
    void wear(int category, int number) {
        const char* kinds[] = {"smallCaps", "smallUpperDress", "smallLowerDress", "smallTire"};
        std::string name = kinds[category] + std::to_string(number);
        for (int turns = 0; turns < 3; ++turns) {  // three pages of four
            std::vector<std::string> page = shownThumbnails();
            if (std::find(page.begin(), page.end(), name) != page.end()) break;
            tapNode(node("up"));
        }
        tapNode(node(name));
        seconds(0.6);  // the flight: 0.5 s
    }
    size_t said(const std::string& path) const { return count("effect", "path", path); }

    // The numbered lines said so far ("dress-up/speaking/N.mp3"): when, and N.
    std::vector<std::pair<double, std::string>> numberedLines() const {
        std::vector<std::pair<double, std::string>> lines;
        std::string text = dir_.read("trace.jsonl");
        for (size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            json_error_t error;
            json_t* line = json_loadb(text.data() + start, end - start, 0, &error);
            const char* path = json_string_value(json_object_get(line, "path"));
            const std::string folder = "dress-up/speaking/";
            if (path && std::string(path).rfind(folder, 0) == 0) {
                std::string number(path + folder.size());
                lines.emplace_back(json_number_value(json_object_get(line, "t")), number.substr(0, number.size() - 4));
            }
            json_decref(line);
        }
        return lines;
    }
    // The random lines: those said at 3 s and every 13 s after (one step either way).
    std::vector<std::pair<double, std::string>> randomLines() const {
        std::vector<std::pair<double, std::string>> lines = numberedLines();
        std::erase_if(lines, [](const auto& line) { return !isRandomLineTime(line.first); });
        return lines;
    }
    // The lines an item said: "dress-up/speaking/N.mp3" with N the item's category + 1.
    std::vector<std::string> itemLines() const {
        std::vector<std::string> paths;
        for (const auto& [t, number] : numberedLines()) {
            if (!isRandomLineTime(t)) paths.push_back("dress-up/speaking/" + number + ".mp3");
        }
        return paths;
    }
    static bool isRandomLineTime(double t) {
        double sinceFirst = t - 3.0;
        double offBeat = sinceFirst - 13.0 * std::round(sinceFirst / 13.0);
        return sinceFirst > -0.05 && std::abs(offBeat) < 1.5 * engine::kStepSeconds;
    }
};

TEST_F(DressUpTest, OpensWithTheLineOnceAndBothGirlsReady) {
    seconds(1.0);
    EXPECT_EQ(said("sounds/dress-up/speaking/start.mp3"), 1u);
    EXPECT_EQ(said("dress-up/speaking/start.mp3"), 0u);
    for (const char* hidden : {"itemsGrid", "up", "down", "selecUpperDress", "selecLowerDress", "selecTire"}) {
        EXPECT_FALSE(node(hidden)->isVisible()) << hidden;
    }
    EXPECT_FALSE(node("pointingHand") && node("pointingHand")->parent()) << "the hand is never added";
    EXPECT_TRUE(shownThumbnails().empty());
    // Back, camera and next draw over the set, which lies at z 1 like them.
    engine::Node* layer = root()->parent();
    auto order = [&](const char* name) {
        const auto& children = layer->children();
        return std::find(children.begin(), children.end(), layer->childByName(name)) - children.begin();
    };
    for (const char* button : {"backButton", "cameraButton", "nextButton"}) {
        EXPECT_EQ(layer->childByName(button)->localZOrder(), 1) << button;
        EXPECT_GT(order(button), order("root")) << button;
    }
    EXPECT_EQ(layer->childByName("exitMenuLayer")->localZOrder(), 100);
    EXPECT_TRUE(field("missing", "path").empty());
}

TEST_F(DressUpTest, TheRandomSpeechComesAtThreeSecondsThenEveryThirteen) {
    seconds(45);
    std::vector<std::pair<double, std::string>> said = randomLines();
    ASSERT_EQ(said.size(), 4u);
    for (size_t i = 0; i < said.size(); ++i) {
        EXPECT_NEAR(said[i].first, 3.0 + 13.0 * double(i), 1.5 * engine::kStepSeconds) << i;
        const std::string& number = said[i].second;
        EXPECT_TRUE(number == "0" || number == "1" || number == "2" || number == "3") << number;
    }
}

TEST_F(DressUpTest, ChoosingAGirlBringsHerToTheMiddleAndHerRowInAfterItsDelay) {
    passLoadingScreen();
    tapNode(girlButton(0));
    EXPECT_EQ(count("anim", "name", "girBtnMovesIn"), 1u);
    EXPECT_EQ(count("anim", "name", "girlBtnMovesOut1"), 1u);
    seconds(1.1);
    EXPECT_EQ(rig(0)->position(), engine::Vec2(510.79f, 30));
    EXPECT_EQ(rig(1)->position(), engine::Vec2(500, -550));  // below the screen
    // Her row is in but does not answer before 2.66 s.
    openCategory(0, DressUp::caps);
    EXPECT_FALSE(node("itemsGrid")->isVisible());
    seconds(1.6);
    EXPECT_EQ(count("anim", "name", "girlsBtnAnimation"), 1u);
    openCategory(0, DressUp::caps);
    EXPECT_TRUE(node("itemsGrid")->isVisible());
    EXPECT_EQ(shownThumbnails(), thumbnails("smallCaps", 1));
}

// The girl buttons answer again 1.0 s after a choice, the row only after 2.66 s: a
// child who picks the other girl in between gets only the other girl's row.
TEST_F(DressUpTest, ChoosingTheOtherGirlBeforeTheRowAnswersLeavesOnlyHerRow) {
    for (double between : {1.1, 2.5}) {
        SCOPED_TRACE(between);
        ActivityTest::TearDown();
        ActivityTest::SetUp();
        start(DressUp::createScene());
        tapNode(girlButton(0));
        seconds(between);
        tapNode(girlButton(1));
        seconds(3.16);  // her row answers 2.66 s after she is chosen

        EXPECT_EQ(count("anim", "name", "girlsBtnAnimation"), 0u);
        EXPECT_EQ(count("anim", "name", "girlBtnAnimation1"), 1u);
        for (int c = 0; c < 4; ++c) {  // caps, tops, bottoms, swim rings
            EXPECT_FALSE(onScreen(categoryButton(0, c))) << "first girl's row, button " << c;
            EXPECT_TRUE(onScreen(categoryButton(1, c))) << "second girl's row, button " << c;
        }
        // Where the first girl's row lies (off the left edge) nothing answers.
        tapNode(categoryButton(0, DressUp::caps));
        EXPECT_FALSE(node("itemsGrid")->isVisible());
        // The second girl's row dresses the second girl.
        std::string firstGirlsCap = worn(0, DressUp::caps)->picturePath();
        openCategory(1, DressUp::caps);
        wear(DressUp::caps, 3);
        EXPECT_EQ(worn(1, DressUp::caps)->picturePath(), "dressUp/caps/3.png");
        EXPECT_EQ(worn(0, DressUp::caps)->picturePath(), firstGirlsCap);
    }
}

TEST_F(DressUpTest, ThePagesWrapBothWaysAndAreKeptAcrossCategoriesAndGirls) {
    passLoadingScreen();
    chooseGirl(0);
    openCategory(0, DressUp::caps);
    struct Turn {
        const char* arrow;
        int firstShown;
    } turns[] = {{"up", 5}, {"up", 9}, {"up", 1}, {"down", 9}, {"down", 5}, {"down", 1}, {"down", 9}};
    for (const Turn& turn : turns) {
        tapNode(node(turn.arrow));
        EXPECT_EQ(shownThumbnails(), thumbnails("smallCaps", turn.firstShown)) << turn.arrow;
    }
    openCategory(0, DressUp::swimRings);
    EXPECT_EQ(shownThumbnails(), thumbnails("smallTire", 9));
    wear(DressUp::swimRings, 10);
    chooseGirl(1);
    openCategory(1, DressUp::lowerDresses);
    EXPECT_EQ(shownThumbnails(), thumbnails("smallLowerDress", 9));
}

TEST_F(DressUpTest, OpeningAndPagingHushTheSpeechFirstAndThenClick) {
    passLoadingScreen();
    chooseGirl(0);
    seconds(0.5);  // the random speech of 3 s is playing
    openCategory(0, DressUp::upperDresses);
    tapNode(node("up"));
    std::string text = dir_.read("trace.jsonl");
    // Each stop is followed by the click, never the other way round.
    size_t stops = 0;
    for (size_t at = text.find("stop-effects"); at != std::string::npos; at = text.find("stop-effects", at + 1)) {
        ++stops;
        size_t next = text.find("\"ev\": \"effect\"", at);
        ASSERT_NE(next, std::string::npos);
        EXPECT_NE(text.find("sounds/selection.mp3", next), std::string::npos);
        EXPECT_LT(text.find("sounds/selection.mp3", next), text.find('\n', next));
    }
    EXPECT_EQ(stops, 2u);
}

// Two fingers that land together on an arrow or a category button (both hands, a palm)
// press it once: one page turned, one category opened, and its click is not stopped by
// its own echo in the same step.
TEST_F(DressUpTest, TwoFingersLandingTogetherPressOnce) {
    passLoadingScreen();
    chooseGirl(0);
    auto stopsSoFar = [this] {
        std::string text = dir_.read("trace.jsonl");
        size_t n = 0;
        for (size_t at = text.find("stop-effects"); at != std::string::npos; at = text.find("stop-effects", at + 1)) ++n;
        return n;
    };
    struct Press {
        const char* what;
        std::function<engine::Vec2()> at;
        int firstShown;
    } presses[] = {
        {"a category button", [] { return centre(categoryButton(0, DressUp::caps)); }, 1},
        {"the up arrow", [] { return centre(node("up")); }, 5},
        {"the down arrow", [] { return centre(node("down")); }, 1},
    };
    for (const Press& press : presses) {
        size_t clicks = count("effect", "path", "sounds/selection.mp3");
        size_t stops = stopsSoFar();
        engine::Vec2 p = press.at();
        touch(engine::TouchPhase::Began, p, 0);
        touch(engine::TouchPhase::Began, p + engine::Vec2(4, 4), 1);
        steps(1);
        touch(engine::TouchPhase::Ended, p, 0);
        touch(engine::TouchPhase::Ended, p + engine::Vec2(4, 4), 1);
        steps(1);
        EXPECT_EQ(shownThumbnails(), thumbnails("smallCaps", press.firstShown)) << press.what;
        EXPECT_EQ(count("effect", "path", "sounds/selection.mp3"), clicks + 1) << press.what;
        EXPECT_EQ(stopsSoFar(), stops + 1) << press.what;
    }
}

// Touching an arrow is not claimed: the spark does not start and the finger's moves
// are not followed.
TEST_F(DressUpTest, AnArrowTouchIsNotClaimed) {
    passLoadingScreen();
    chooseGirl(0);
    openCategory(0, DressUp::caps);
    engine::Node* lens = rig(0)->childByPath("centerBone/headBone/lensBone/lenz");
    engine::Vec2 arrow = centre(node("up"));
    touch(engine::TouchPhase::Began, arrow);
    steps(1);
    engine::Vec2 turned = lens->position();
    touch(engine::TouchPhase::Moved, {100, 100});
    steps(1);
    EXPECT_EQ(lens->position(), turned);
    touch(engine::TouchPhase::Ended, {100, 100});
    steps(1);
    EXPECT_EQ(lens->position(), turned) << "no touch-ended either: the eyes stay on the arrow";
    EXPECT_EQ(shownThumbnails(), thumbnails("smallCaps", 5));
}

// Every kind of item on both girls: the worn node and its picture, shown or not, the
// copy that carries it (swapped for the first girl's dresses) and where it lands.
TEST_F(DressUpTest, EveryKindOfItemReachesItsGirl) {
    struct Case {
        int girl, category, number;
        const char* copy;       // flies; nullptr: at once
        engine::Vec2 flightEnd;  // where the copy flies to
        bool hiddenWornStaysHidden;
        const char* speech;
    } cases[] = {
        {0, DressUp::caps, 2, nullptr, {}, false, "dress-up/speaking/1.mp3"},
        {0, DressUp::upperDresses, 6, "selecLowerDress", {507, 213}, false, "dress-up/speaking/2.mp3"},
        {0, DressUp::lowerDresses, 11, "selecUpperDress", {514, 92}, true, "dress-up/speaking/3.mp3"},
        {0, DressUp::swimRings, 4, "selecTire", {267, 167}, false, "dress-up/speaking/4.mp3"},
        {1, DressUp::caps, 7, nullptr, {}, true, "dress-up/speaking/1.mp3"},
        {1, DressUp::upperDresses, 12, nullptr, {}, false, "dress-up/speaking/2.mp3"},
        {1, DressUp::lowerDresses, 1, "selecLowerDress", {514, 92}, true, "dress-up/speaking/3.mp3"},
        {1, DressUp::swimRings, 9, "selecTire", {267, 167}, false, "dress-up/speaking/4.mp3"},
    };
    seconds(0.5);  // so that no item is worn in the step of a random line
    int chosen = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.girl) + "/" + std::to_string(c.category));
        if (chosen != c.girl) chooseGirl(chosen = c.girl);
        engine::Sprite* target = worn(c.girl, c.category);
        target->setVisible(false);  // so that showing it shows
        openCategory(c.girl, c.category);
        size_t saidBefore = itemLines().size();
        // The worn pictures: caps, upper dresses, lower dresses, swim rings.
        const char* wornFolders[] = {"dressUp/caps/", "dressUp/upperDress/", "dressUp/lowerDress/", "dressUp/tires/"};
        std::string item = wornFolders[c.category] + std::to_string(c.number) + ".png";
        if (c.copy) {
            // The copy carries the picture and the girl's row rests while it flies.
            std::vector<std::string> page;
            const char* kinds[] = {"smallCaps", "smallUpperDress", "smallLowerDress", "smallTire"};
            std::string name = kinds[c.category] + std::to_string(c.number);
            while (page = shownThumbnails(), std::find(page.begin(), page.end(), name) == page.end()) {
                tapNode(node("up"));
            }
            tapNode(node(name));
            auto* copy = dynamic_cast<engine::Sprite*>(root()->childByName(c.copy));
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(copy->isVisible());
            // Mid-flight it heads straight for its place: the place lies ahead of it on
            // the line of its last steps.
            steps(4);
            const engine::Vec2 earlier = copy->position();
            steps(4);
            const engine::Vec2 later = copy->position();
            const engine::Vec2 way = later - earlier, ahead = c.flightEnd - later;
            const float length = std::sqrt(way.x * way.x + way.y * way.y);
            ASSERT_GT(length, 1.0f) << "the copy does not fly";
            EXPECT_LT(std::abs(way.x * ahead.y - way.y * ahead.x) / length, 1.5f)
                << "flies toward (" << later.x + way.x << ", " << later.y + way.y << ")";
            EXPECT_GT(way.x * ahead.x + way.y * ahead.y, 0.0f) << "flies away from its place";
            EXPECT_EQ(copy->picturePath(), item);
            EXPECT_EQ(itemLines().size(), saidBefore) << "said when it lands";
            EXPECT_NE(target->picturePath(), item);
            seconds(0.6);  // the flight: 0.5 s
            EXPECT_FALSE(copy->isVisible());
            EXPECT_EQ(copy->position(), engine::Vec2(913.97f, 345.79f));
        } else {
            wear(c.category, c.number);
        }
        EXPECT_EQ(target->picturePath(), item);
        EXPECT_EQ(target->isVisible(), !c.hiddenWornStaysHidden);
        ASSERT_EQ(itemLines().size(), saidBefore + 1);
        EXPECT_EQ(itemLines().back(), c.speech);
        EXPECT_FALSE(node("itemsGrid")->isVisible());
        EXPECT_TRUE(shownThumbnails().empty());
        // The girl buttons answer again: the other girl may be chosen.
        target->setVisible(true);
    }
    EXPECT_TRUE(field("missing", "path").empty());
}

TEST_F(DressUpTest, BothGirlsShareOneSwimRing) {
    chooseGirl(0);
    openCategory(0, DressUp::swimRings);
    wear(DressUp::swimRings, 2);
    chooseGirl(1);
    openCategory(1, DressUp::swimRings);
    wear(DressUp::swimRings, 3);
    EXPECT_EQ(worn(0, DressUp::swimRings)->picturePath(), "dressUp/tires/3.png");
    EXPECT_TRUE(worn(0, DressUp::swimRings)->isVisible());
}

// While a copy flies the girl and category buttons wait; the camera and the frame's
// buttons do not.
TEST_F(DressUpTest, WhileACopyFliesTheGirlAndCategoryButtonsWait) {
    passLoadingScreen();
    chooseGirl(0);
    openCategory(0, DressUp::lowerDresses);
    tapNode(node("smallLowerDress2"));
    tapNode(girlButton(1));
    tapNode(categoryButton(0, DressUp::caps));
    EXPECT_EQ(count("anim", "name", "girlBtnMovesIn1"), 0u);
    EXPECT_FALSE(node("itemsGrid")->isVisible());
    seconds(0.5);
    tapNode(girlButton(1));
    EXPECT_EQ(count("anim", "name", "girlBtnMovesIn1"), 1u);
}

TEST_F(DressUpTest, TheGirlButtonsRestWhileTheGridIsOpen) {
    passLoadingScreen();
    chooseGirl(0);
    openCategory(0, DressUp::caps);
    EXPECT_EQ(girlButton(0)->scale(), 0.5f);
    seconds(1.0);
    EXPECT_EQ(girlButton(1)->scale(), 0.5f) << "their pulse has stopped";
    tapNode(girlButton(1));
    EXPECT_EQ(count("anim", "name", "girlBtnMovesIn1"), 0u);
    wear(DressUp::caps, 1);
    tapNode(girlButton(1));
    EXPECT_EQ(count("anim", "name", "girlBtnMovesIn1"), 1u);
}

// A girl button pulses on its own beat: 0.6 then 0.5 in 0.5 s each, then 3 s still.
TEST_F(DressUpTest, TheGirlButtonsPulseOnTheirOwnBeat) {
    engine::Node* button = girlButton(0);
    float peak = 0;
    for (int step = 0; step < 30; ++step) {
        steps(1);
        peak = std::max(peak, button->scale());
    }
    EXPECT_GT(peak, 0.59f);
    seconds(0.1);
    for (int step = 0; step < 80; ++step) {
        EXPECT_NEAR(button->scale(), 0.5f, 1e-4) << step;
        steps(1);
    }
    seconds(0.5);
    EXPECT_GT(button->scale(), 0.5f) << "the next beat starts after 3 s";
}

TEST_F(DressUpTest, ChoosingAGirlDisarmsTheCameraUntilTheNextItem) {
    engine::Node* camera = node("cameraButton");
    seconds(1.0);
    EXPECT_EQ(camera->scale(), 1.0f) << "still until an item is worn";
    chooseGirl(0);
    openCategory(0, DressUp::caps);
    wear(DressUp::caps, 1);
    float low = 2, high = 0;
    for (int step = 0; step < 45; ++step) {
        steps(1);
        low = std::min(low, camera->scale());
        high = std::max(high, camera->scale());
    }
    EXPECT_GT(high - low, 0.05f) << "the camera pulses";
    tapNode(girlButton(1));
    steps(2);
    EXPECT_EQ(camera->scale(), 1.0f);
    seconds(1.0);
    EXPECT_EQ(camera->scale(), 1.0f);
}

// Back and next lead along the chain.
TEST_F(DressUpTest, BackLeadsToShoppingAndNextToPoolCleaning) {
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {{"backButton", "GamePlaySceneShoping"}, {"nextButton", "GamePlaySceneCleaning"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ActivityTest::TearDown();
        ActivityTest::SetUp();
        start(DressUp::createScene());
        seconds(3.2);  // the first random line plays
        engine::Vec2 button = centre(node(c.button));
        tapAt(button);
        tapAt(button);  // a second tap, in the fade or on the neighbour's stage
        seconds(1.0);
        EXPECT_EQ(count("stop-effects", "ev", "stop-effects"), 0u) << "the sounds play on";
        EXPECT_EQ(runningClass(), c.scene);
    }
}

// However the scene leaves, the random speech stops with it: none during the fade.
TEST_F(DressUpTest, TheRandomSpeechStopsWhenTheSceneLeaves) {
    seconds(2.8);
    engine::Stage::instance().replaceScene(engine::Scene::create(), 0.4f);
    seconds(15);
    EXPECT_TRUE(randomLines().empty());
}

// A palm resting on the glass, touches in the wrong order, a cancelled touch: nothing
// breaks, nothing is skipped, and the girl is still dressed to the end.
TEST_F(DressUpTest, WrongOrderSeveralFingersAndCancelledTouchesStillDressTheGirl) {
    passLoadingScreen();
    // Before any girl is chosen: rows, arrows, thumbnails and the camera do nothing.
    for (engine::Vec2 p : {centre(categoryButton(0, 0)), centre(node("up")), engine::Vec2(913.97f, 345.79f),
                           centre(node("cameraButton"))}) {
        tapAt(p);
    }
    EXPECT_FALSE(node("itemsGrid")->isVisible());
    EXPECT_EQ(count("effect", "path", "sounds/Camera.mp3"), 0u);

    // A palm rests on the stage for the rest of the game.
    touch(engine::TouchPhase::Began, {480, 150}, 5);
    steps(1);
    tapNode(girlButton(0), 1);
    seconds(2.76);  // her row answers 2.66 s after she is chosen
    tapNode(categoryButton(0, DressUp::upperDresses), 1);
    // A finger slides over the grid and is cancelled.
    touch(engine::TouchPhase::Began, {400, 400}, 2);
    steps(1);
    touch(engine::TouchPhase::Moved, {600, 300}, 2);
    steps(1);
    touch(engine::TouchPhase::Cancelled, {600, 300}, 2);
    steps(1);
    EXPECT_TRUE(node("itemsGrid")->isVisible());
    tapNode(node("smallUpperDress3"), 1);
    seconds(0.6);  // the flight: 0.5 s
    EXPECT_EQ(worn(0, DressUp::upperDresses)->picturePath(), "dressUp/upperDress/3.png");
    touch(engine::TouchPhase::Ended, {480, 150}, 5);
    steps(1);
    EXPECT_TRUE(field("missing", "path").empty());
}

}  // namespace
