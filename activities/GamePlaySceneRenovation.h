// Level 1, pool repair: the child lays three floor tiles and three glass tiles into the
// broken terrace, glues and hammers the broken chair in a close-up, then scrubs the
// dirt away with the duster and wipes the puddle with the wiper; the level-complete
// popup follows. Built on the activity frame (ActivityScene): this class is its tables
// (the frame row, the tools, the timelines) and one script per step.
//
// Every node pointer below is owned by the scene graph, every timeline by the action
// manager of the node it runs on; the members only point at them.
#pragma once

#include <array>

#include "activities/ActivityScene.h"

namespace engine {
class Node;
}  // namespace engine

class GamePlaySceneRenovation : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneRenovation* create(engine::PhysicsWorld* world);
    GamePlaySceneRenovation() : ActivityScene(frameRow) {}

    static constexpr ActivityFrame frameRow{
        .level = 1,
        .sceneFile = "renovation.csb",
        .soundButtonAt = {661, 576},
        .openingSpeech = "sounds/pool-repairing/speaking/start.mp3",
        .clickOnNext = true,
        .popup = {.delay = 1.2f},
        .handAt = {351, 334},
        .handZ = 6,
    };

    // --- the tools ------------------------------------------------------------------
    // A tile (floor or glass) dragged onto the broken floor, and its way into place.
    struct Tile {
        Tool tool;
        const char* arrival;   // the animation that brings it in (nullptr: there from the start)
        const char* laid;      // the floor piece shown once it is in (nullptr: the tile itself stays)
        engine::Vec2 firstPoint, secondPoint;  // its path when laid, 0.4 s each
    };
    static constexpr std::array<Tile, 3> floorTiles{{
        {{.node = "tile1", .target = "brokenfloor", .idle = "tile1Ani", .liftedFrame = 70, .liftedZ = 9,
          .liftedAnchor = {0.5f, 0.5f}, .showsHand = true, .home = {812.93f, 243.72f}, .restAnchor = {0, 0}},
         nullptr, "tile11", {236, 230}, {328.31f, 292.6f}},
        {{.node = "tile2", .target = "brokenfloor", .idle = "tile2Ani", .liftedFrame = 135, .liftedZ = 9,
          .liftedAnchor = {0.5f, 0.5f}, .handAt = {440, 339}, .showsHand = true, .home = {824.9f, 156.92f},
          .restAnchor = {0, 0}},
         nullptr, "tile22", {326, 210}, {420.42f, 293.92f}},
        {{.node = "tile3", .target = "brokenfloor", .idle = "tile3Ani", .liftedFrame = 200, .liftedZ = 9,
          .liftedAnchor = {0.5f, 0.5f}, .handAt = {506, 325}, .showsHand = true, .home = {817.18f, 64.21f},
          .restAnchor = {0, 0}},
         nullptr, "tile33", {436, 210}, {520.48f, 292.33f}},
    }};
    static constexpr std::array<Tile, 3> glassTiles{{
        {{.node = "glass1", .target = "brokenfloor", .idle = "glass1Ani", .liftedFrame = 410, .liftedZ = 9,
          .handAt = {324, 351}, .showsHand = true, .home = {880.28f, 313.07f}},
         "glass1MoveAni", nullptr, {213, 276}, {343, 346}},
        {{.node = "glass2", .target = "brokenfloor", .idle = "glass2Ani", .liftedFrame = 490, .liftedZ = 9,
          .handAt = {406, 320}, .showsHand = true, .home = {878.18f, 302.56f}},
         "glass2MoveAni", nullptr, {313, 276}, {437, 349}},
        {{.node = "glass3", .target = "brokenfloor", .idle = "glass3Ani", .liftedFrame = 570, .liftedZ = 9,
          .handAt = {517, 318}, .showsHand = true, .home = {871.88f, 294.16f}},
         "glass3MoveAni", nullptr, {413, 276}, {537, 340}},
    }};
    static constexpr Tool glueTool{.node = "gillow", .grip = Grip::Tap, .idle = "gilloAni", .liftedFrame = 700,
                                   .liftedZ = 9, .handAt = {517, 318}};
    // The loose leg goes onto the hand; let go early it stays where it is, still held.
    static constexpr Tool chairLegTool{.node = "leg", .target = "pointingHand", .stopsActions = true, .liftedZ = 9,
                                       .handAt = {421, 172}, .showsHand = true, .handZ = 9};
    static constexpr Tool hammerTool{.node = "hammer", .grip = Grip::Tap, .stopsActions = true, .liftedZ = 9};
    // Cleaning is done on the stroke whose opacity, read before it, is 50 or less.
    static constexpr Tool dusterTool{.node = "duster", .grip = Grip::Scrub, .target = "dust",
                                     .strokes = {"dust", -1, 50}, .stopsActions = true,
                                     .liftedZ = 8, .handAt = {736, 437}, .showsHand = true,
                                     .sound = "sounds/pool-repairing/dust-clean.mp3", .spark = Spark::OverTarget,
                                     .home = {871, 318}, .letGoSilences = true, .letGoPulse = {0.6f, 0.6f, 0.5f}};
    static constexpr Tool wiperTool{.node = "wiper", .grip = Grip::Scrub, .target = "water",
                                    .strokes = {"water", -1, 50}, .stopsActions = true,
                                    .liftedZ = 8, .handAt = {242, 550}, .showsHand = true,
                                    .sound = "sounds/pool-repairing/dust-clean.mp3", .spark = Spark::OverTarget,
                                    .home = {848, 280}, .letGoSilences = true, .letGoPulse = {0.5f, 0.8f, 0.6f}};

    // --- the timelines: one per animation of "renovation.csb", all on sceneRoot -------------
    static constexpr TimelineRow timelineTable[] = {
        // label (= the animation it plays), file, node, loops from the entry
        {"tileMoveAni", "renovation.csb"},
        {"tile1Ani", "renovation.csb"},
        {"tile2Ani", "renovation.csb"},
        {"tile3Ani", "renovation.csb"},
        {"glass1MoveAni", "renovation.csb"},
        {"glass2MoveAni", "renovation.csb"},
        {"glass3MoveAni", "renovation.csb"},
        {"glass1Ani", "renovation.csb"},
        {"glass2Ani", "renovation.csb"},
        {"glass3Ani", "renovation.csb"},
        {"gilloMoveAni", "renovation.csb"},
        {"gilloAni", "renovation.csb"},
        {"giloAni1", "renovation.csb"},
        {"hammerAni", "renovation.csb"},
        {"ballAni", "renovation.csb"},
        {"lipsAni", "girl.csb", "princess"},
        {"eyeBlinkAni", "girl.csb", "princess"},
        {"armAni", "girl.csb", "princess"},
        {"ballAni1", "ball.csb", "ball1", true},
        {"lightsAni", "lights.csb", "light", true},
    };

protected:
    void buildActivity() override;
    void placeActivity() override;
    std::span<const TimelineRow> timelineRows() const override { return timelineTable; }
    void startActivity() override;

private:
    // The steps, in the order the child meets them; each arms the next.
    void layFloorTile(int index);  // tiles 1 and 2 laid: the next tile
    void floorDone();              // tile 3 laid: the glass comes
    void layGlassTile(int index);  // glass 1 and 2 laid: the next glass
    void glassDone();              // glass 3 laid: the view closes in on the broken chair, the glue waits
    void useGlue();                // the glue drops: the leg
    void fitChairLeg();            // the leg is on: the hammer
    void useHammer();              // the leg is hammered in, the close-up closes: the duster
    void finishDusting();          // the dirt is gone: the wiper
    void finishWiping();           // the water is gone: the popup
    // The duster and the wiper are held at `lifted` scale and laid down at `atRest`
    // (0: as they are).
    static void scaledInHand(ArmedTool& tool, float lifted, float atRest);

    // A tile's way into the floor (the moves, and the laid piece for a floor tile).
    Storyboard layTile(const Tile& tile);

    // --- nodes of "renovation.csb" and the princess the steps move -----------------------
    engine::Node* glueTube = nullptr;
    engine::Node* chairLeg = nullptr;
    engine::Node* hammer = nullptr;
    engine::Node* brokenChair = nullptr;
    engine::Node* mendedChair = nullptr;
    engine::Node* umbrella = nullptr;
    std::array<engine::Node*, 2> shelves{};
    engine::Node* chairCloseUp = nullptr;
    engine::Node* dirt = nullptr;
    engine::Node* puddle = nullptr;
    engine::Node* duster = nullptr;
    engine::Node* wiper = nullptr;
    engine::Node* princess = nullptr;
};
