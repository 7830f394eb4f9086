// Level 5, shopping: two girls walk into a shop and talk; then the shelf fades in with
// a basket, and the child fills the basket with twelve goods, one at a time and in a
// fixed order: three swim rings, three caps, then tops and bottoms taken in turn.
// Twice the shelf changes (the basket slides out to the right with what it holds, the
// next goods fade in, the basket slides back). After the twelfth the level-complete
// popup opens. Built on the activity frame (ActivityScene): this class is its tables
// (the frame row, the goods, the two page changes, the timelines) and one script per
// step.
//
// Every node pointer below is owned by the scene graph, every timeline by the action
// manager of the node it runs on; the members only point at them.
#pragma once

#include <array>
#include <initializer_list>

#include "activities/ActivityScene.h"

namespace engine {
class Node;
}  // namespace engine

namespace shopping {
// A good's row: carried centred under the finger with its timeline on the lifted frame,
// the hand showing where the basket is (it waits there from the entry, the frame row's
// place); let go, it jumps back to its shelf place (its corner, anchor (0, 0)) and
// every sound stops, the previous good's line included.
constexpr Tool goodOnShelf(const char* node, const char* idle, float x, float y) {
    return {.node = node, .target = "basket", .idle = idle, .liftedFrame = 20, .liftedAnchor = {0.5f, 0.5f},
            .showsHand = true, .home = {x, y}, .letGoSilences = true, .restAnchor = {0, 0}};
}
}  // namespace shopping

class GamePlaySceneShoping : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneShoping* create(engine::PhysicsWorld* world);
    GamePlaySceneShoping() : ActivityScene(frameRow) {}

    static constexpr ActivityFrame frameRow{
        .level = 5,
        .sceneFile = "dressUp.csb",  // the shop (dress-up's own is "dressUp1.csb")
        .spriteButtons = false,      // "back_btn" and "next_btn" of the scene file
        .openingSpeech = "sounds/shopping-scene/speaking/start.mp3",
        .popup = {.delay = 2.2f},
        .handAt = {781, 328},  // at the basket, whatever the good
        .handZ = 7,  // over the shelf, the basket and the two bursts; under the popup (20)
        .sparkFollowsFinger = true,
    };

    // The shop opens this long after the entry, when the girls have talked.
    static constexpr float shopOpensAt = 5.0f;

    // --- the goods --------------------------------------------------------------------
    // What comes after a good's line: the next good after a breath, a page change first,
    // or nothing (the popup came when it touched the basket).
    enum class Then { NextGood, TurnToCaps, TurnToClothes, Done };

    // A good to buy, in the order the child takes them. Positions in the design space
    // (the scene file's root covers it exactly).
    struct Good {
        Tool tool;
        engine::Vec2 aboveBasket, inBasket;  // its flight once it touched the basket, 0.4 s each
        bool spinsIn;                        // a second turn while it drops in
        const char* speech;                  // said when it lands
        Then then;
    };
    static constexpr std::array<Good, 12> goods{{
        {shopping::goodOnShelf("tire1", "tireAni1", 19.51f, 291.51f), {789.91f, 450.56f}, {789.91f, 295.56f}, false,
         "sounds/shopping-scene/speaking/3.mp3", Then::NextGood},
        {shopping::goodOnShelf("tire2", "tireAni2", 123.74f, 284.78f), {789.91f, 450.56f}, {789.66f, 307.59f}, false,
         "sounds/shopping-scene/speaking/2.mp3", Then::NextGood},
        {shopping::goodOnShelf("tire3", "tireAni3", 218.52f, 280.22f), {789.91f, 450.56f}, {785.32f, 318.13f}, false,
         "sounds/shopping-scene/speaking/1.mp3", Then::TurnToCaps},
        {shopping::goodOnShelf("cap1", "capAni1", -2.62f, 376.24f), {807, 424}, {807, 224}, true,
         "sounds/shopping-scene/speaking/4.mp3", Then::NextGood},
        {shopping::goodOnShelf("cap2", "capAni2", 401.26f, 370.48f), {747, 434}, {747, 236}, true,
         "sounds/shopping-scene/speaking/4.mp3", Then::NextGood},
        {shopping::goodOnShelf("cap3", "capAni3", 273.82f, 355.03f), {768, 461}, {768, 261}, true,
         "sounds/shopping-scene/speaking/3.mp3", Then::TurnToClothes},
        {shopping::goodOnShelf("upperDress1", "BAni1", 371.78f, 328.97f), {777, 368}, {777, 268}, true,
         "sounds/shopping-scene/speaking/2.mp3", Then::NextGood},
        {shopping::goodOnShelf("lowerDress1", "lowerDressAni1", 328.19f, 103.91f), {804, 403}, {804, 303}, true,
         "sounds/shopping-scene/speaking/1.mp3", Then::NextGood},
        {shopping::goodOnShelf("upperDress2", "BAni2", 40.14f, 346.6f), {784, 405}, {784, 305}, true,
         "sounds/shopping-scene/speaking/4.mp3", Then::NextGood},
        {shopping::goodOnShelf("lowerDress2", "lowerDressAni2", 39.58f, 90.53f), {795, 389}, {795, 289}, true,
         "sounds/shopping-scene/speaking/3.mp3", Then::NextGood},
        {shopping::goodOnShelf("upperDress3", "BAni3", 153.77f, 338.34f), {756, 388}, {756, 288}, true,
         "sounds/shopping-scene/speaking/2.mp3", Then::NextGood},
        {shopping::goodOnShelf("lowerDress3", "lowerDressAni3", 114.87f, 95.55f), {788, 437}, {788.78f, 337.84f}, true,
         "sounds/shopping-scene/speaking/1.mp3", Then::Done},
    }};

    // --- the page changes ----------------------------------------------------------------
    // What rides out to the right and back with the basket, what fades out, what fades in.
    struct Page {
        std::initializer_list<const char*> riders, fadingOut, fadingIn;
    };
    static constexpr Page capsPage{
        .riders = {"tire1", "tire2", "tire3", "basket", "basketPart"},
        .fadingOut = {"bg2", "tire4"},
        .fadingIn = {"bg3", "dress1", "dress2", "dress3", "dress4", "cap1", "cap2", "cap3", "cap4"},
    };
    static constexpr Page clothesPage{
        .riders = {"tire1", "tire2", "tire3", "basket", "basketPart", "cap1", "cap2", "cap3"},
        .fadingOut = {"cap4", "dress1", "dress2", "dress3", "dress4"},
        .fadingIn = {"upperDress1", "upperDress2", "upperDress3", "upperDress4", "lowerDress1", "lowerDress2",
                     "lowerDress3", "lowerDress4"},
    };

    // --- the timelines: each good's file on its node, the girls' two each --------------------
    static constexpr TimelineRow timelineTable[] = {
        // label (= the animation it plays), file, node
        {"lipsAni", "girl2.csb", "girl"},
        {"eyeBlinkAni", "girl2.csb", "girl"},
        {"lipsAni1", "girl3.csb", "girl2"},
        {"eyeBlinkAni1", "girl3.csb", "girl2"},
        {"tireAni1", "tire1.csb", "tire1"},
        {"tireAni2", "tire2.csb", "tire2"},
        {"tireAni3", "tire3.csb", "tire3"},
        {"tireAni4", "tire4.csb", "tire4"},
        {"capAni1", "cap1.csb", "cap1"},
        {"capAni2", "cap2.csb", "cap2"},
        {"capAni3", "cap3.csb", "cap3"},
        {"BAni1", "upperDress1.csb", "upperDress1"},
        {"BAni2", "upperDress2.csb", "upperDress2"},
        {"BAni3", "upperDress3.csb", "upperDress3"},
        {"BAni4", "upperDress4.csb", "upperDress4"},
        {"lowerDressAni1", "lowerDress1.csb", "lowerDress1"},
        {"lowerDressAni2", "lowerDress2.csb", "lowerDress2"},
        {"lowerDressAni3", "lowerDress3.csb", "lowerDress3"},
        {"lowerDressAni4", "lowerDress4.csb", "lowerDress4"},
    };

protected:
    void buildActivity() override;
    void placeActivity() override;
    std::span<const TimelineRow> timelineRows() const override { return timelineTable; }
    void startActivity() override;

private:
    // The steps, in the order the child meets them; each offers the next good.
    void walkIn();                      // the girls walk in and talk
    void openShop();                    // the shelf, the basket and the rings fade in: tire1
    void offerGood(size_t index);       // a good waits, bobbing, to be taken
    void putInBasket(size_t index);     // it touched the basket: its flight and its line
    void turnPage(const Page& page, size_t next);  // rings or caps bought: the next shelf
    void finishShopping();              // the last good touched the basket: the popup

    engine::Node* princess = nullptr;    // "girl"
    engine::Node* friendGirl = nullptr;  // "girl2"
};
