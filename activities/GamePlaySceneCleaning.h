// Level 7, pool cleaning: the child drags three pieces of rubbish into the dustbin,
// taps the duster that skims the dirt off the water and the net that fishes out the
// floating toys in two goes; the princess swims across, and then two girls squirt
// their water pistols in turn, each when tapped, for as long as the child likes. No
// popup: the camera takes the photo and leads to the photo scene. Built on the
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
class ParticleSystem;
class Sprite;
}  // namespace engine

class GamePlaySceneCleaning : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneCleaning* create(engine::PhysicsWorld* world);
    GamePlaySceneCleaning() : ActivityScene(frameRow) {}

    // Back and next are the scene file's; next starts a fresh pool cleaning.
    static constexpr ActivityFrame frameRow{
        .level = 7,
        .sceneFile = "cleaning.csb",
        .spriteButtons = false,
        .soundButtonAt = {158, 569},
        .openingSpeech = "sounds/cleaning-scene/speaking/start.mp3",
        .clickOnNext = true,
        .popup = noPopup,
        .handAt = {351, 334},
        .handZ = 6,
    };

    // --- the tools ------------------------------------------------------------------
    // Where the pointing hand shows the bin, and the girl whose turn it is.
    static constexpr Place handAtBin{684, 476};
    static constexpr engine::Vec2 handAtRightGirl{601, 470};
    static constexpr engine::Vec2 handAtLeftGirl{250, 210};
    // The pulse of the piece waiting to be taken (not the frame's usual one).
    static constexpr Pulse rubbishPulse{0.5f, 1.4f, 1.0f};

    // A piece of rubbish floating on the water, dragged into the bin; let go short of
    // it, it floats home and pulses again.
    struct Rubbish {
        Tool tool;
        engine::Vec2 inBin;  // where it comes to rest inside the bin
    };
    static constexpr std::array<Rubbish, 3> rubbishRows{{
        {{.node = "g1", .target = "dustbin", .stopsActions = true, .handAt = handAtBin, .showsHand = true,
          .home = {487.93f, 365.72f}, .letGoPulse = rubbishPulse},
         {673, 325}},
        {{.node = "g2", .target = "dustbin", .stopsActions = true, .handAt = handAtBin, .showsHand = true,
          .home = {313.21f, 441.63f}, .letGoPulse = rubbishPulse},
         {693, 325}},
        {{.node = "g3", .target = "dustbin", .stopsActions = true, .handAt = handAtBin, .showsHand = true,
          .home = {424.6f, 447}, .letGoPulse = rubbishPulse},
         {683, 325}},
    }};
    // The button timelines show the tool lifted on frame 20.
    static constexpr Tool dusterTool{.node = "duster", .grip = Grip::Tap, .idle = "dusterAni", .liftedFrame = 20,
                                     .inUse = "duster1"};
    // The same button twice: the first catch, then the second.
    static constexpr Tool netTool{.node = "netBtn", .grip = Grip::Tap, .idle = "netBtnAni", .liftedFrame = 20,
                                  .inUse = "net"};
    static constexpr Tool swimmerTool{.node = "girl6", .grip = Grip::Tap};
    // The girls' pistols; the hand waits at the bin, hidden, while the water flies.
    // The left pistol makes no click. They squirt on and on: the camera leads on.
    static constexpr Tool rightPistolTool{.node = "girl7", .grip = Grip::Tap, .handAt = handAtBin};
    static constexpr Tool leftPistolTool{.node = "girl8", .grip = Grip::Tap, .click = false, .handAt = handAtBin};

    // --- the timelines ----------------------------------------------------------------
    // Each girl has three of her file side by side: A blinks, B speaks, C holds a pose;
    // the squirting girls have a fourth, D, for their expression and the pose they keep.
    // The princess (girl6) has no D: she neither squirts nor pulls a face.
    static constexpr TimelineRow timelineTable[] = {
        // label, file, node
        {"dusterAni", "dustRemover.csb", "duster"},
        {"dustAnimation", "dustRemover1.csb", "duster1"},
        {"netBtnAni", "netButton.csb", "netBtn"},
        {"net", "net.csb", "net"},
        {"swimmer A", "girl6.csb", "girl6"},
        {"swimmer B", "girl6.csb", "girl6"},
        {"swimmer C", "girl6.csb", "girl6"},
        {"rightGirl A", "girl7.csb", "girl7"},
        {"rightGirl B", "girl7.csb", "girl7"},
        {"rightGirl C", "girl7.csb", "girl7"},
        {"rightGirl D", "girl7.csb", "girl7"},
        {"leftGirl A", "girl8.csb", "girl8"},
        {"leftGirl B", "girl8.csb", "girl8"},
        {"leftGirl C", "girl8.csb", "girl8"},
        {"leftGirl D", "girl8.csb", "girl8"},
    };

    // --- the swimmer --------------------------------------------------------------------
    // One picture of the princess swimming across: it waits right of the screen.
    struct SwimmerPart {
        const char* picture;
        engine::Vec2 start;
        const char* strokes;  // its stroke pictures, "<prefix><n>.png"; nullptr: none
        int strokeCount;
    };
    // All at z 1, under the water overlay (z 2).
    static constexpr std::array<SwimmerPart, 6> swimmerParts{{
        {"play/lowerArm/0.png", {1000.75f, 103.31f}, "play/lowerArm/", 4},
        {"play/lowerLeg/0.png", {1439.1f, 155.6f}, "play/lowerLeg/", 3},
        {"play/upperLeg/0.png", {1419.45f, 278.15f}, "play/upperLeg/", 3},
        {"play/body.png", {1178.39f, 206.59f}, nullptr, 0},
        {"play/head.png", {1030.2f, 193.33f}, nullptr, 0},
        {"play/upperArm/0.png", {1149.59f, 297.08f}, "play/upperArm/", 4},
    }};
    static constexpr float swimSeconds = 12, swimDistance = 1650;

    // A girl of the pistol game: her timelines (A blinks, B speaks, D her face), where
    // she stands at the pool, and where the hand goes when she has squirted (to the
    // other girl).
    struct PistolGirl {
        const char* blinkTimeline;
        const char* blink;
        const char* lipsTimeline;
        const char* lips;
        const char* faceTimeline;
        const char* expression;
        engine::Vec2 poolside;
        engine::Vec2 handNext;
    };
    static constexpr PistolGirl rightGirlRow{"rightGirl A", "eyeBlinkAni", "rightGirl B", "lipsAni", "rightGirl D",
                                             "expressAni", {581, -160}, handAtLeftGirl};
    static constexpr PistolGirl leftGirlRow{"leftGirl A", "eyeBlinkAni1", "leftGirl B", "lipsAni1", "leftGirl D",
                                            "expressAni1", {220, -170}, handAtRightGirl};
    // The swim lasts this long in the water; then the girls step up in 1.0 s.
    static constexpr float inTheWaterSeconds = 13.5f;
    static constexpr float squirtSeconds = 2.5f, faceSeconds = 2.0f;
    // Eyes squeezed while the water flies; the face she keeps after.
    static constexpr int squintFrame = 80, afterSquirtFrame = 210;
    static constexpr float strokeSeconds = 0.5f;
    static constexpr int strokePasses = 35;

protected:
    void buildActivity() override;
    void placeActivity() override;
    std::span<const TimelineRow> timelineRows() const override { return timelineTable; }
    void startActivity() override;

private:
    // The steps, in the order the child meets them; each arms the next.
    void slideInDustbin();       // entry: the bin slides in, rubbish 1 waits
    void binRubbish(int index);  // pieces 1 and 2 in the bin: the next piece
    void binDone();              // piece 3 in: the bin goes, the duster comes
    void skimDust();             // the dirt is skimmed off: the net
    void catchFirstToy();        // the boat is caught: the net again
    void catchLastToys();        // the ball and the duck: the princess steps up
    void swimAcross();           // she swims across: the girls come, the right pistol
    void squirtRight();          // the right girl squirts: the left pistol
    void squirtLeft();           // the left girl squirts: the right pistol, and so on

    // A piece's way into the bin: up, once around, behind the bin's front, in.
    Storyboard intoBin(int index);
    // A girl steps up to the pool when the swim is over and says hello.
    Storyboard stepUp(const PistolGirl& row);
    // One squirt of the pistol game: the water for 2.5 s, her face, then the hand shows
    // the other girl, whose pistol is armed with `next`.
    void squirt(const PistolGirl& row, engine::Node* girl, engine::ParticleSystem* jet, const Tool& nextPistol,
                void (GamePlaySceneCleaning::*next)());

    // --- nodes the steps move ------------------------------------------------------------
    engine::Node* dustbinBack = nullptr;   // "dustbin"
    engine::Node* dustbinFront = nullptr;  // "dustbin1"
    std::array<engine::Node*, 3> rubbish{};
    engine::Node* duster = nullptr;
    engine::Node* dustLayer = nullptr;     // "dust"
    engine::Node* dusterInUse = nullptr;   // "duster1"
    engine::Node* netButton = nullptr;     // "netBtn"
    engine::Node* netInUse = nullptr;      // "net"
    std::array<engine::Node*, 3> floatingToys{};
    engine::Node* swimmerGirl = nullptr;   // "girl6"
    engine::Node* rightGirl = nullptr;     // "girl7"
    engine::Node* leftGirl = nullptr;      // "girl8"
    std::array<engine::Sprite*, 6> swimmer{};
    engine::Sprite* poolWaterOverlay = nullptr;
    engine::ParticleSystem* waterJetRight = nullptr;
    engine::ParticleSystem* waterJetLeft = nullptr;
};
