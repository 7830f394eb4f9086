// Level 6, dress-up: two girls stand on a stage; the child picks one with a girl
// button, opens one of her four wardrobe categories (caps, upper dresses, lower
// dresses, swim rings), pages through the category's twelve items four at a time and
// taps one to put it on her, at once or carried there by a flying copy. There is no
// last step and no popup: the camera pulses after every item worn and saves a photo
// of the stage, and the scene stays. Built on the activity frame (ActivityScene): this
// class is its tables (the frame row, the girls, the wardrobe, the tools, the
// timelines) and one script per step.
//
// Every node pointer below is owned by the scene graph, every timeline by the action
// manager of the node it runs on; the members only point at them.
#pragma once

#include <array>
#include <string>

#include "activities/ActivityScene.h"
#include "activities/PrincessRig.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class GamePlaySceneDressUp : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneDressUp* create(engine::PhysicsWorld* world);
    GamePlaySceneDressUp() : ActivityScene(frameRow, frameVariant) {}

    static constexpr ActivityFrame frameRow{
        .level = 6,
        .sceneFile = "dressUp1.csb",
        .soundButtonAt = {726.6f, 577.81f},
        // Said once, when the entrance has finished (not also at the entry: the same
        // line twice, 0.4 s apart, talks over itself).
        .openingSpeech = "sounds/dress-up/speaking/start.mp3",
        .clickOnNext = true,
        .popup = noPopup,  // the camera saves a photo and the scene stays
        .sparkFollowsFinger = true,
    };
    // Where it differs from every other level.
    static constexpr FrameVariant frameVariant{
        .backAt = {69.37f, 574.17f},
        .nextAt = {823.36f, 574.16f},
        .sparkOnlyWhenClaimed = true,  // a page arrow lets its touch go, without a spark
        .handUsed = false,
        .exitMenuZ = 100,
        .explosionFile = "explosion.plist",
        .backKeepsSounds = true,
        .buttonsOverSet = true,  // the set lies at z 1 like back, camera and next
    };
    static constexpr engine::Vec2 cameraAt{647.15f, 576.94f};
    static constexpr int cameraZ = 1;

    static constexpr int girlCount = 2;
    static constexpr int categoryCount = 4;
    static constexpr int itemCount = 12;  // per category, numbered 1..12
    static constexpr int pageSize = 4;
    static constexpr int pageCount = itemCount / pageSize;

    // --- the girls --------------------------------------------------------------------
    // One girl: her rig, her button and her row of category buttons. The labels name
    // timelines of the table below.
    struct GirlRow {
        const char* node;           // her rig in "dressUp1.csb"
        const char* eyes;           // timeline label: looping `blinkAnimation` from `blinkAfter` s
        const char* blinkAnimation;
        float blinkAfter;
        const char* lips;           // timeline label: `lipsAnimation` once, `lipsAfter` s after entry
        const char* lipsAnimation;
        float lipsAfter;
        const char* button;         // her girl button, a child of the file's root
        const char* categoryRow;    // her row of category buttons in "dressUp1.csb"
        const char* row;            // timeline label of her row
        const char* rowMovesIn;     // she is chosen
        const char* rowMovesOut;    // the other girl is chosen
        const char* rowArmed;       // looping once her categories answer
        const char* rowDressed;     // looping again once an item is on
        engine::Vec2 chosenAt;      // centre stage
        engine::Vec2 awayAt;        // below the screen while the other girl is chosen
    };
    static constexpr std::array<GirlRow, girlCount> girlRows{{
        {"girl4", "girl4EyesTimeline", "eyeBlinkAni", 4.0f, "girl4LipsTimeline", "lipsAni", 3.0f, "btn0", "girlBtns",
         "girlBtnsTimeline", "girBtnMovesIn", "girlBtnMovesOut", "girlsBtnAnimation", "girlsBtnAnimation",
         {510.79f, 30}, {510.79f, -630}},
        {"girl5", "girl5EyesTimeline", "eyeBlinkAni1", 2.5f, "girl5LipsTimeline", "lipsAni1", 2.5f, "btn1", "girlBtns1",
         "girlBtns1Timeline", "girlBtnMovesIn1", "girlBtnMovesOut1", "girlBtnAnimation1", "girlsBtnAnimation1",
         {500, 50}, {500, -550}},
    }};
    static constexpr TimelineRow timelineTable[] = {
        {"girl4EyesTimeline", "girl4.csb", "girl4"},
        {"girl4LipsTimeline", "girl4.csb", "girl4"},
        {"girl5EyesTimeline", "girl5.csb", "girl5"},
        {"girl5LipsTimeline", "girl5.csb", "girl5"},
        {"girlBtnsTimeline", "girlBtns.csb", "girlBtns"},
        {"girlBtns1Timeline", "girlBtns1.csb", "girlBtns1"},
    };
    // The row holds this frame (a rest pose) while an item flies.
    static constexpr int rowRestFrame = 90;

    // --- the tools ---------------------------------------------------------------------
    // The girl buttons are children of the file's root ("root"), the category buttons
    // children of each row, with the same names "btn0".."btn3": each is named by its
    // path, found at its own level.
    static constexpr std::array<Tool, girlCount> girlButtonTools{{
        {.node = "root/btn0", .grip = Grip::Tap},
        {.node = "root/btn1", .grip = Grip::Tap},
    }};
    // The category click comes after the grid has hushed every sound, so it is heard.
    static constexpr std::array<std::array<Tool, 4>, girlCount> categoryTools{{
        {{{.node = "girlBtns/btn0", .grip = Grip::Tap, .tapOnce = false, .click = false},
          {.node = "girlBtns/btn1", .grip = Grip::Tap, .tapOnce = false, .click = false},
          {.node = "girlBtns/btn2", .grip = Grip::Tap, .tapOnce = false, .click = false},
          {.node = "girlBtns/btn3", .grip = Grip::Tap, .tapOnce = false, .click = false}}},
        {{{.node = "girlBtns1/btn0", .grip = Grip::Tap, .tapOnce = false, .click = false},
          {.node = "girlBtns1/btn1", .grip = Grip::Tap, .tapOnce = false, .click = false},
          {.node = "girlBtns1/btn2", .grip = Grip::Tap, .tapOnce = false, .click = false},
          {.node = "girlBtns1/btn3", .grip = Grip::Tap, .tapOnce = false, .click = false}}},
    }};
    // After a girl is chosen: her row slides in and her categories answer this late.
    static constexpr float categoriesArmAfter = 2.66f;
    static constexpr float girlMoveSeconds = 0.5f;

    // --- the wardrobe ------------------------------------------------------------------
    // One category, numbered as the category buttons "btn0" .. "btn3".
    enum Category { caps, upperDresses, lowerDresses, swimRings };
    struct CategoryRow {
        const char* thumbnailFolder;  // "<folder><N>.png" in the grid
        const char* itemFolder;       // "<folder><N>.png" worn
        const char* wornNode;         // under the girl's rig; nullptr: the shared "tire"
        const char* speech;           // said when the item is on
    };
    static constexpr auto capPath = PrincessRig::joinPath(PrincessRig::hairPath, "cap");
    static constexpr std::array<CategoryRow, categoryCount> categoryRows{{
        {"dressUp/smallCaps/", "dressUp/caps/", capPath.data(), "dress-up/speaking/1.mp3"},
        {"dressUp/smallUpperDress/", "dressUp/upperDress/", "centerBone/upperdressBone/upperDress1",
         "dress-up/speaking/2.mp3"},
        {"dressUp/smallLowerDress/", "dressUp/lowerDress/", "centerBone/lowerDress1", "dress-up/speaking/3.mp3"},
        {"dressUp/smallTire/", "dressUp/tires/", nullptr, "dress-up/speaking/4.mp3"},
    }};

    // How an item of one category reaches one girl. The copies are swapped on purpose:
    // the first girl's upper dress flies as "selecLowerDress", her lower dress as
    // "selecUpperDress".
    struct WearingRow {
        const char* flyingCopy;     // flies from the grid to `flightTarget`; nullptr: put on at once
        engine::Vec2 flightTarget;
        bool showsWorn;             // the worn node is shown (else only its picture changes)
        bool restartsRowAnimation;  // her row loops `rowDressed` again once it is on
    };
    static constexpr std::array<std::array<WearingRow, categoryCount>, girlCount> wearingRows{{
        {{
            // flying copy, target, shows the worn node, restarts her row's animation
            {nullptr, {}, true, false},
            {"selecLowerDress", {507, 213}, true, true},
            {"selecUpperDress", {514, 92}, false, true},
            {"selecTire", {267, 167}, true, true},
        }},
        {{
            {nullptr, {}, false, false},
            {nullptr, {}, true, true},
            {"selecLowerDress", {514, 92}, false, true},
            {"selecTire", {267, 167}, true, true},
        }},
    }};
    static constexpr float flightSeconds = 0.5f;
    // Where a copy waits between flights.
    static constexpr engine::Vec2 copyHome{913.97f, 345.79f};

    // The grid column at the right edge, slot 0 at the top; item N sits in slot
    // (N - 1) mod 4 of page (N - 1) div 4.
    static constexpr std::array<engine::Vec2, pageSize> gridSlots{{
        {918, 477.92f},
        {913.97f, 345.79f},
        {914.43f, 224.03f},
        {918.62f, 107.4f},
    }};

    // The picture of item `number` (1..12) of `category`, worn or in the grid.
    static std::string itemPicture(Category category, int number);
    static std::string thumbnailPicture(Category category, int number);
    // The name of a thumbnail node: its folder's last part and the number ("smallCaps3").
    static std::string thumbnailName(Category category, int number);

    // The grid for the first / second girl: open (or refresh) and close.
    void gridFun();
    void gridFun1();
    void gridFunOut();
    void GridFunOut1();

protected:
    void buildActivity() override;
    void placeActivity() override;
    std::span<const TimelineRow> timelineRows() const override { return timelineTable; }
    void startActivity() override;
    // The page arrows and the thumbnails, which answer while they are shown.
    bool touchBeganOnSet(engine::Vec2 point) override;
    void onExitTransitionDidStart() override;
    // The photo is the girls as dressed: their buttons and the wardrobe stay out of it.
    std::vector<engine::Node*> leftOutOfPhoto() override;

private:
    // The steps, in the order the child meets them.
    void sayRandomLines();                      // every 13 s, from 3 s on
    void chooseGirl(int girl);                  // a girl button
    void armCategories(int girl);               // 2.66 s after she was chosen
    void openCategory(int girl, int category);  // a category button
    void turnPage(int by);                      // an arrow
    void wearItem(int girl, int category, int number);  // a thumbnail
    void putOn(int girl, int category, int number);     // at the touch, or when the copy lands

    void openGrid(int girl);
    void closeGrid(int girl);
    void armGirlButtons();
    void disarmGirlButtons();
    void armCategoryRow(int girl);
    void disarmCategoryRows();
    void pulseGirlButtons();
    void stopGirlButtons();
    engine::Sprite* wornNode(int girl, int category) const;

    struct Girl {
        engine::Node* button = nullptr;
        std::array<engine::Sprite*, 3> worn{};  // cap, upper dress, lower dress
        // 48 thumbnails, one set per girl so each can be shown on its own.
        std::array<std::array<engine::Sprite*, itemCount>, categoryCount> thumbnails{};
    };
    std::array<Girl, girlCount> girls;
    engine::Sprite* tire = nullptr;  // the swim ring on the floor, shared by both girls
    SavingCamera* savingCamera = nullptr;  // the frame's, made at entry
    engine::Node* itemsGrid = nullptr;
    engine::Node* upArrow = nullptr;    // "up"
    engine::Node* downArrow = nullptr;  // "down"

    int selectedGirl = 0;
    int selectedCategory = caps;
    int gridPage = 0;  // kept across categories and girls
    int speechNumber = 1;
    // Every thumbnail with what it puts on, in the order a touch tries them: by number,
    // then girl, then category (the pages of both girls may be open at once).
    struct Thumbnail {
        engine::Sprite* sprite = nullptr;
        int girl = 0, category = 0, number = 0;
    };
    std::array<Thumbnail, girlCount * categoryCount * itemCount> thumbnailsInHitOrder{};
};
