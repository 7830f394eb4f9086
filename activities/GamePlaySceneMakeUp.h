// Level 2, hair colouring: the child sets six rollers in the princess's hair, rinses
// it with the hand shower, dries it with the dryer and taps the colour brush; the new
// colour fades in and the level-complete popup opens ten seconds later. Built on the
// activity frame (ActivityScene); this class holds the table of rollers, the step
// flags and one script per step.
//
// Every node pointer below is owned by the scene graph, every timeline by the action
// manager of the node it runs on; the members only point at them.
#pragma once

#include <array>

#include "activities/ActivityScene.h"

namespace engine {
class Node;
class Sprite;
class Timeline;
}  // namespace engine

class GamePlaySceneMakeUp : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneMakeUp* create(engine::PhysicsWorld* world);
    GamePlaySceneMakeUp() : ActivityScene(frameRow) {}

    static const ActivityFrame frameRow;

    // When the spark that follows the finger goes out while a roller is carried.
    enum class SparkStop { EveryMove, OnArrival, Never };

    // A free roller the child drags onto the head.
    struct RollerRow {
        engine::Vec2 start;     // where it waits for its turn (off the left edge but roller 1)
        engine::Vec2 home;      // where it slides in, and jumps back to when let go
        engine::Vec2 handAt;    // the hand shows where it goes
        engine::Vec2 waypoint;  // its flight once it touched the head: 0.4 s each
        engine::Vec2 seat;
        const char* dropSound;
        SparkStop spark;
    };
    static const std::array<RollerRow, 6> rollerRows;

    static constexpr engine::Vec2 showerPictureHome{828, 216};

protected:
    void buildActivity() override;
    void placeActivity() override;
    void startActivity() override;
    void sayOpeningLines() override;
    bool touchBeganOnSet(engine::Vec2 point) override;
    void touchMovedOnSet(engine::Vec2 point) override;
    void touchEndedOnSet(engine::Vec2 point) override;

private:
    struct Roller {
        engine::Node* node = nullptr;      // root of "rollN.csb"
        engine::Timeline* idle = nullptr;  // its "rollAniN"
        engine::Node* inHair = nullptr;    // "rollN" under the princess's hair bone
        bool rollerReady = false;
        bool rollerHeld = false;
    };

    // The steps' scripts, in the order the child meets them.
    void flyRollerOntoHead(int index);
    void rinseWithShower();
    void useDryer();
    void useBrush();

    void startToolSound(const char* path);

    std::array<Roller, 6> rollers;
    engine::Node* headZone = nullptr;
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

    engine::Timeline* showerIdle = nullptr;  // "shower.csb" on the stand
    engine::Timeline* dryerIdle = nullptr;
    engine::Timeline* brushIdle = nullptr;
    engine::Timeline* showerSpray = nullptr;  // "shower1.csb"
    engine::Timeline* dryerBlow = nullptr;
    engine::Timeline* brushPaint = nullptr;
    engine::Timeline* princessLips = nullptr;
    engine::Timeline* princessBlink = nullptr;

    bool showerReady = false, showerHeld = false;
    bool dryerReady = false;
    bool brushReady = false;
    bool toolSoundLooping = false;
};
