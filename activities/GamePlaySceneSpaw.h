// Level 3, the spa: the child washes the princess's hair with shampoo and the sponge,
// puts a soap mask on with the sponge, rinses with the hand shower and dries with the
// towel; then a close-up of her legs opens, two coats of wax are brushed on and four
// wax strips are placed and pulled off; the close-up fades, the princess comes back and
// the level-complete popup opens. Built on the activity frame (ActivityScene): this
// class is its tables (the frame row, the tools, the strips, the timelines) and one
// script per step.
//
// Every node pointer below is owned by the scene graph, every timeline by the action
// manager of the node it runs on; the members only point at them.
#pragma once

#include <array>

#include "activities/ActivityScene.h"
#include "activities/PrincessRig.h"

namespace engine {
class Node;
class ParticleSystem;
class Sprite;
}  // namespace engine

class GamePlaySceneSpaw : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneSpaw* create(engine::PhysicsWorld* world);
    GamePlaySceneSpaw() : ActivityScene(frameRow) {}

    static constexpr ActivityFrame frameRow{
        .level = 3,
        .sceneFile = "spaw.csb",
        .openingSpeech = "sounds/spa-scene/speaking/start.mp3",
        .popup = {.delay = 4.2f},
        .handAt = {476, 520},
        .handZ = 7,
        .sparkFollowsFinger = true,
    };

    // Scrubbing raises a foam by one per move over the head and is done on the move
    // that reads it above 229; drying lowers the drops and is done on the move that
    // reads them below 61. The progress is the node's opacity, so it stays between drags.
    static constexpr int foamFullAbove = 229;
    static constexpr int dropsGoneBelow = 61;

    static constexpr engine::Vec2 spongeStart{145, 153};
    static constexpr Place spongeHome{152.13f, 147.48f};  // where a let-go sponge returns
    static constexpr Place stripInTray{878, 210};
    static constexpr engine::Vec2 stripWaiting{1078, 210};  // off the right edge
    // How long a placed strip sets before it can be pulled.
    static constexpr float stripSetSeconds = 2.0f;

    // --- the tools ------------------------------------------------------------------
    static constexpr Tool shampooTool{.node = "shampooBottle", .grip = Grip::Tap, .idle = "shampooAni",
                                      .liftedFrame = 20, .inUse = "shampooBottle1"};
    static constexpr Tool soapTool{.node = "soapBottle", .grip = Grip::Tap, .idle = "soapAni", .liftedFrame = 20,
                                   .inUse = "soapBottle1"};
    // What the scrubs change, in the princess's hair.
    static constexpr auto shampooFoamPath = PrincessRig::joinPath("girl/", PrincessRig::hairPath, "foam");
    static constexpr auto soapFoamPath = PrincessRig::joinPath("girl/", PrincessRig::hairPath, "foam1");
    static constexpr auto waterDropsPath = PrincessRig::joinPath("girl/", PrincessRig::hairPath, "waterDrops");
    // The sponge rubs the shampoo into foam, then the soap into a mask.
    static constexpr Tool spongeShampooTool{
        .node = "sponge", .grip = Grip::Scrub, .target = "foam2",
        .strokes = {shampooFoamPath.data(), +1, foamFullAbove + 1}, .stopsActions = true,
        .liftedZ = 9, .handAt = {476, 520}, .showsHand = true, .handZ = 4, .sound = "sounds/spa-scene/soap.mp3",
        .home = spongeHome, .letGoSilences = true, .letGoPulse = kUsualPulse};
    static constexpr Tool spongeSoapTool{
        .node = "sponge", .grip = Grip::Scrub, .target = "foam2",
        .strokes = {soapFoamPath.data(), +1, foamFullAbove + 1}, .stopsActions = true,
        .liftedZ = 9, .handAt = {460, 375}, .showsHand = true, .handZ = 4, .sound = "sounds/spa-scene/soap.mp3",
        .home = spongeHome, .letGoSilences = true, .letGoPulse = kUsualPulse};
    // The shower and the towel in the hand are hidden over their stand and rail, yet
    // their boxes are where the child takes them.
    static constexpr Tool showerTool{.node = "showerInHand", .target = "foam2", .answersHidden = true,
                                     .idle = "showerAni", .liftedFrame = 20, .atRest = "shower",
                                     .handAt = {460, 475}, .showsHand = true, .handZ = 4,
                                     .sound = "sounds/spa-scene/shower.mp3", .home = {811, 161},
                                     .letGoSilences = true};
    static constexpr Tool towelTool{
        .node = "towelInHand", .grip = Grip::Scrub, .target = "foam2",
        .strokes = {waterDropsPath.data(), -1, dropsGoneBelow - 1}, .answersHidden = true,
        .idle = "towelAni", .liftedFrame = 20, .atRest = "towel", .handAt = {460, 475}, .showsHand = true,
        .handZ = 4, .sound = "sounds/spa-scene/towel.mp3", .home = {873, 182}, .letGoSilences = true};
    // Tapped twice, once for each coat.
    static constexpr Tool brushTool{.node = "brush", .grip = Grip::Tap, .idle = "brushAni", .liftedFrame = 20,
                                    .inUse = "brush1"};

    // A wax strip is dragged from the tray onto its target, which the hand shows while
    // the strip is held (the strip arrives when it meets the hand); it lies on the leg
    // and is tapped off.
    static constexpr Tool stripTool{.node = "waxStrip", .target = "pointingHand", .stopsActions = true,
                                    .showsHand = true, .handZ = 8, .home = stripInTray, .letGoSilences = true,
                                    .letGoPulse = kUsualPulse};
    struct Strip {
        engine::Vec2 target;
        engine::Vec2 onLeg;
        engine::Vec2 scaleOnLeg;  // (x, y)
    };
    static constexpr std::array<Strip, 4> strips{{
        // target, on the leg, scale there
        {{393, 446}, {400, 419}, {1.4f, 1.2f}},
        {{400, 272}, {415, 223}, {1.3f, 1.1f}},
        {{558, 444}, {555, 432}, {1.6f, 1.1f}},
        {{558, 300}, {541, 240}, {1.3f, 1.1f}},
    }};
    static constexpr Tool stripPullTool{.node = "waxStrip", .grip = Grip::Tap, .stopsActions = true};

    // --- the timelines: each plays the animation it is named for --------------------------
    static constexpr TimelineRow timelineTable[] = {
        // label (= the animation it plays), file, node
        {"eyeBlinkAni", "girl1.csb", "girl"},
        {"lipsAni", "girl1.csb", "girl"},
        {"armAni", "girl1.csb", "girl"},
        {"foamAni1", "girl1.csb", "girl"},
        {"shampooAni", "shampooBottle_1.csb", "shampooBottle"},
        {"shampooAni1", "shampooBottle.csb", "shampooBottle1"},
        {"soapAni", "soapBottle_1.csb", "soapBottle"},
        {"soapAni1", "soapBottle.csb", "soapBottle1"},
        {"toyAni", "toy.csb", "toy"},
        {"showerAni", "shower.csb", "shower"},
        {"showerAni1", "shower1.csb", "showerSpray"},
        {"towelAni", "towel.csb", "towel"},
        {"brushAni", "brush.csb", "brush"},
        {"brushAni1", "spaw.csb", nullptr},
        {"brushAni2", "spaw.csb", nullptr},
    };

protected:
    void buildActivity() override;
    void placeActivity() override;
    std::span<const TimelineRow> timelineRows() const override { return timelineTable; }
    void startActivity() override;

private:
    // The steps, in the order the child meets them; each arms the next.
    void pourShampoo();             // the shampoo bottle tapped: the sponge, 4.5 s later
    void shampooFoamDone();         // scrubbed until the foam is full: the soap bottle comes
    void pourSoap();                // the soap bottle tapped: the sponge again
    void soapMaskDone();            // scrubbed until the mask is full: the shower
    void rinseWithShower();         // the shower on the head: the towel
    void towelDone();               // dried: the close-up of the legs opens, the brush
    void brushFirstCoat();          // the brush tapped: the brush again
    void brushSecondCoat();         // tapped again: strip 1
    void offerStrip(size_t index);  // strip N in the tray, pulsing: it goes to its target
    void placeStrip(size_t index);  // strip N on the leg: it can be pulled 2 s later
    void pullStrip(size_t index);   // strips 1 to 3 pulled off: the next strip
    void pullLastStrip();           // strip 4 pulled off: the princess is back, the popup

    // What every pull does: the strip shows the hair it took, and flies off.
    Storyboard pullOff(size_t index);
    // What both coats do: the brush paints for 4.5 s, the colouring sound looping.
    Storyboard brushCoat(const char* animation, const char* expression);
    // What the two foam completions share: the foam shows, the sponge goes home.
    void finishFoam(engine::Node* foam, const char* speech);
    // The sponge's bubbles go where it goes and start once it is on the head.
    void armSponge(const Tool& tool, void (GamePlaySceneSpaw::*done)());
    // The close-up, every part of it: faded in together, faded out together.
    std::array<engine::Node*, 6> closeUp() const;

    // --- nodes of "spaw.csb" ------------------------------------------------------------
    engine::Node* princess = nullptr;  // "girl"
    engine::Node* shampooPouring = nullptr;
    engine::Node* soapBottle = nullptr;
    engine::Node* soapPouring = nullptr;
    engine::Node* headZone = nullptr;  // "foam2": an invisible box over her head
    engine::Node* legsBackground = nullptr;
    engine::Node* legs = nullptr;
    std::array<engine::Node*, 4> legHair{};
    std::array<engine::Node*, 4> waxGel{};
    engine::Node* waxBrush = nullptr;
    engine::Node* waxBrushInUse = nullptr;
    engine::Node* waxBottle = nullptr;
    engine::Node* showerStand = nullptr;
    engine::Node* towelOnRail = nullptr;
    // Parts of the princess's hair.
    engine::Node* hairWaterDrops = nullptr;
    engine::Node* shampooFoam = nullptr;
    engine::Node* soapFoam = nullptr;
    std::array<engine::Node*, 2> rinseFoam{};
    // Made by the scene.
    engine::Node* showerSpray = nullptr;  // root of "shower1.csb"
    engine::Sprite* sponge = nullptr;
    engine::Sprite* partPicture = nullptr;
    engine::Sprite* showerInHand = nullptr;
    engine::Sprite* towelInHand = nullptr;
    engine::Sprite* waxStrip = nullptr;
    engine::ParticleSystem* bubbleEffect = nullptr;
};
