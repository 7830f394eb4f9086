// Level 1, pool repair: the child lays three floor tiles and three glass tiles into the
// broken terrace, glues and hammers the broken chair in a close-up, then scrubs the
// dirt away with the duster and wipes the puddle with the wiper; the level-complete
// popup follows. Built on the activity frame (ActivityScene); this class holds the
// table of items, the step flags and one script per step.
//
// Every node pointer below is owned by the scene graph, every timeline by the action
// manager of the node it runs on; the members only point at them.
#pragma once

#include <array>
#include <optional>

#include "activities/ActivityScene.h"

namespace engine {
class Node;
class Timeline;
}  // namespace engine

class GamePlaySceneRenovation : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneRenovation* create(engine::PhysicsWorld* world);
    GamePlaySceneRenovation() : ActivityScene(frameRow) {}

    static const ActivityFrame frameRow;

    // A tile (floor or glass) the child drags onto the broken floor.
    struct TileRow {
        const char* node;           // in "renovation.csb"
        const char* idleAnimation;  // looping while it waits
        int liftedFrame;            // the idle animation holds here while it is dragged
        engine::Vec2 home;          // where it waits, and jumps back to when let go
        std::optional<engine::Vec2> handAt;  // where the hand shows the drop (none: stays)
        engine::Vec2 firstPoint, secondPoint;  // the path when laid
    };
    static const std::array<TileRow, 3> floorTileRows;
    static const std::array<TileRow, 3> glassTileRows;

    // Where a tile stands in its step: may be picked up / follows the finger.
    struct TileState {
        engine::Node* node = nullptr;
        engine::Timeline* idle = nullptr;
        bool ready = false;
        bool dragged = false;
    };

    // The two wiping tools: the duster on the dirt, the wiper on the puddle.
    static constexpr engine::Vec2 dusterHome{871, 318};
    static constexpr engine::Vec2 wiperHome{848, 280};
    // Cleaning is done when the opacity read before a stroke is this or less.
    static constexpr int cleanOpacity = 50;

protected:
    void buildActivity() override;
    void placeActivity() override;
    void startActivity() override;
    bool touchBeganOnSet(engine::Vec2 point) override;
    void touchMovedOnSet(engine::Vec2 point) override;
    void touchEndedOnSet(engine::Vec2 point) override;

private:
    // The steps' scripts, in the order the child meets them.
    void layFloorTile(int index);
    void layGlassTile(int index);
    void useGlue();
    void fitChairLeg();
    void useHammer();
    void finishDusting();
    void finishWiping();

    void pickUpTile(const TileRow& row, TileState& tile);
    void dropTile(const TileRow& row, TileState& tile);
    void startToolSound();

    // --- nodes of "renovation.csb" and the princess ---------------------------------
    std::array<TileState, 3> tiles;
    std::array<engine::Node*, 3> laidTiles{};
    engine::Node* brokenFloor = nullptr;
    std::array<TileState, 3> glassTiles;
    engine::Node* glueTube = nullptr;
    engine::Node* chairLeg = nullptr;
    engine::Node* hammer = nullptr;
    engine::Node* brokenChair = nullptr;
    engine::Node* mendedChair = nullptr;
    engine::Node* umbrella = nullptr;
    std::array<engine::Node*, 2> shelves{};
    engine::Node* beachBall = nullptr;
    engine::Node* terraceLights = nullptr;
    engine::Node* chairCloseUp = nullptr;
    engine::Node* dirt = nullptr;
    engine::Node* puddle = nullptr;
    engine::Node* duster = nullptr;
    engine::Node* wiper = nullptr;
    engine::Node* princess = nullptr;

    // --- timelines of "renovation.csb", one per animation, all on sceneRoot -------------
    engine::Timeline* tilesArrive = nullptr;
    std::array<engine::Timeline*, 3> glassArrives{};
    engine::Timeline* glueArrives = nullptr;
    engine::Timeline* glueIdle = nullptr;
    engine::Timeline* glueDrops = nullptr;
    engine::Timeline* hammering = nullptr;
    engine::Timeline* ballBounce = nullptr;
    // The princess's three.
    engine::Timeline* princessLips = nullptr;
    engine::Timeline* princessBlink = nullptr;
    engine::Timeline* princessArm = nullptr;

    // --- step flags (tiles and glass tiles keep theirs in TileState) ---------------------
    bool glueReady = false;
    bool chairLegReady = false, chairLegDragged = false;
    bool hammerReady = false;
    bool dusterReady = false, dusterDragged = false;
    bool wiperReady = false, wiperDragged = false;
    bool toolSoundLooping = false;
};
