// Level 2, hair colouring: the child sets six rollers in the princess's hair, rinses
// it with the hand shower, dries it with the dryer and taps the colour brush; the new
// colour fades in and the level-complete popup opens ten seconds later. Built on the
// activity frame (ActivityScene): this class is its tables (the frame row, the tools,
// the timelines) and one script per step.
//
// Every node pointer below is owned by the scene graph, every timeline by the action
// manager of the node it runs on; the members only point at them.
#pragma once

#include <array>

#include "activities/ActivityScene.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class GamePlaySceneMakeUp : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneMakeUp* create(engine::PhysicsWorld* world);
    GamePlaySceneMakeUp() : ActivityScene(frameRow) {}

    static constexpr ActivityFrame frameRow{
        .level = 2,
        .sceneFile = "makeUp.csb",
        .soundButtonAt = {900, 45},
        .openingSpeech = nullptr,  // two lines of its own
        // The popup is there at once; back and next still work until it shows.
        .popup = {.delay = 10.0f, .buttons = ButtonsGo::WhenShown},
        .handAt = {365, 369},
        .handZ = 7,
        .sparkFollowsFinger = true,
    };

    // --- the tools ------------------------------------------------------------------
    // A free roller dragged onto the head (the roller's box, not the finger, has to meet
    // it), and its flight into the hair: 0.4 s to the waypoint, 0.4 s to the seat.
    struct Roller {
        Tool tool;
        engine::Vec2 start;  // where it waits for its turn (off the left edge but roller 1)
        engine::Vec2 waypoint, seat;
        const char* inHair;  // the roller of the princess's hair shown once it is in
        const char* dropSound;
    };
    static constexpr std::array<Roller, 6> rollers{{
        {{.node = "freeRoller1", .target = "head", .idle = "rollAni1", .liftedFrame = 20, .handAt = {365, 369},
          .showsHand = true, .home = {17, 135}, .letGoSilences = true},
         {17, 135}, {444, 500}, {344, 325}, "roll1", "sounds/hair-colouring/addRol1.mp3"},
        {{.node = "freeRoller2", .target = "head", .idle = "rollAni2", .liftedFrame = 20, .handAt = {327, 299},
          .showsHand = true, .home = {28, 144}, .letGoSilences = true},
         {-228, 144}, {440, 400}, {323, 251}, "roll2", "sounds/hair-colouring/addRol2.mp3"},
        {{.node = "freeRoller3", .target = "head", .idle = "rollAni3", .liftedFrame = 20, .handAt = {370, 284},
          .showsHand = true, .home = {17, 144}, .letGoSilences = true},
         {-217, 144}, {440, 400}, {351, 228}, "roll3", "sounds/hair-colouring/addRol2.mp3"},
        {{.node = "freeRoller4", .target = "head", .idle = "rollAni4", .liftedFrame = 20, .handAt = {584, 357},
          .showsHand = true, .spark = Spark::OnArrival, .home = {15, 142}, .letGoSilences = true},
         {-215, 142}, {640, 440}, {567, 307}, "roll4", "sounds/hair-colouring/addRol3.mp3"},
        {{.node = "freeRoller5", .target = "head", .idle = "rollAni5", .liftedFrame = 20, .handAt = {581, 294},
          .showsHand = true, .spark = Spark::OnArrival, .home = {26, 147}, .letGoSilences = true},
         {-226, 147}, {640, 340}, {559, 222}, "roll5", "sounds/hair-colouring/addRol4.mp3"},
        {{.node = "freeRoller6", .target = "head", .idle = "rollAni6", .liftedFrame = 20, .handAt = {581, 294},
          .showsHand = true, .spark = Spark::Never, .home = {17, 134}, .letGoSilences = true},
         {-217, 134}, {640, 340}, {533, 243}, "roll6", "sounds/hair-colouring/addRol4.mp3"},
    }};
    // The shower in the hand is hidden over its stand, yet its box is the shower's zone.
    static constexpr Tool showerTool{.node = "showerPicture", .target = "head", .answersHidden = true,
                                     .idle = "showerAni", .liftedFrame = 20, .atRest = "shower",
                                     .handAt = {488, 447}, .showsHand = true, .handZ = 7,
                                     .sound = "sounds/hair-colouring/hand-shower.wav", .home = {828, 216},
                                     .letGoSilences = true};
    static constexpr Tool dryerTool{.node = "dryer", .grip = Grip::Tap, .idle = "dryAni", .liftedFrame = 20,
                                    .inUse = "dryerInUse", .sound = "sounds/hair-colouring/dryer.mp3"};
    static constexpr Tool brushTool{.node = "brush", .grip = Grip::Tap, .idle = "brushAni", .liftedFrame = 20,
                                    .inUse = "brushInUse"};

    // --- the timelines: each plays the animation it is named for --------------------------
    static constexpr TimelineRow timelineTable[] = {
        // label (= the animation it plays), file, node
        {"lipsAni", "girl2.csb", "princess"},
        {"eyeBlinkAni", "girl2.csb", "princess"},
        {"rollAni1", "roll1.csb", "freeRoller1"},
        {"rollAni2", "roll2.csb", "freeRoller2"},
        {"rollAni3", "roll3.csb", "freeRoller3"},
        {"rollAni4", "roll4.csb", "freeRoller4"},
        {"rollAni5", "roll5.csb", "freeRoller5"},
        {"rollAni6", "roll6.csb", "freeRoller6"},
        {"showerAni1", "shower1.csb", "showerInUse"},
        {"showerAni", "shower.csb", "shower"},
        {"dryAni1", "dryer1.csb", "dryerInUse"},
        {"dryAni", "dryer.csb", "dryer"},
        {"brushAni1", "dBrush1.csb", "brushInUse"},
        {"brushAni", "dBrush.csb", "brush"},
    };

protected:
    void buildActivity() override;
    void placeActivity() override;
    std::span<const TimelineRow> timelineRows() const override { return timelineTable; }
    void startActivity() override;
    void sayOpeningLines() override;

private:
    // The steps, in the order the child meets them; each arms the next.
    void setRoller(int index);  // rollers 1 to 5 in the hair: the next roller slides in
    void rollersDone();         // roller 6 in: the dryer comes into view, the shower calls
    void rinseWithShower();     // the hair is wet: the dryer
    void useDryer();            // the hair is dry: the brush
    void useBrush();            // the new colour: the popup

    // A roller's flight onto the head and into the hair.
    Storyboard flyIntoHair(const Roller& roller);

    engine::Node* showerStand = nullptr;  // "shower" of "makeUp.csb"
    engine::Node* dryer = nullptr;
    engine::Node* brush = nullptr;
    engine::Node* princess = nullptr;
    std::array<engine::Node*, 5> colourLayers{};  // color1, color1_0, color2, color3, color4
    engine::Node* waterDrops = nullptr;
    engine::Sprite* showerPicture = nullptr;  // the shower in the child's hand
    engine::Node* showerInUse = nullptr;
    engine::Node* dryerInUse = nullptr;
    engine::Node* brushInUse = nullptr;
};
