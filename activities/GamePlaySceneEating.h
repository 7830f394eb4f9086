// Level 4, the fruit shake: two girls in a kitchen. The child drags each of four fruits
// onto the cutting board, taps the knife to cut it in two and drags both pieces into
// the blender's jar (the lid comes off before the first piece); then pours the milk,
// adds the sugar, puts the lid back, blends, pours the shake into the glass and feeds
// three fruit treats to the friend. The level-complete popup follows.
//
// Built on the activity frame (ActivityScene): this class is its tables (the frame
// row, the tools, the fruits, the pieces, the treats, the timelines) and one script
// per step. Every node pointer below is owned by the scene graph; the members only
// point at them.
#pragma once

#include <array>
#include <functional>

#include "activities/ActivityScene.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

class GamePlaySceneEating : public ActivityScene {
public:
    static engine::Scene* createScene();
    static GamePlaySceneEating* create(engine::PhysicsWorld* world);
    GamePlaySceneEating() : ActivityScene(frameRow) {}

    static constexpr ActivityFrame frameRow{
        .level = 4,
        .sceneFile = "eating.csb",
        .spriteButtons = false,
        .soundButtonAt = {900, 45},
        .openingSpeech = "sounds/eating-scene/speaking/start.mp3",
        .popup = {.delay = 2.2f},
        .handAt = {320, 135},
        .handZ = 7,
        .sparkFollowsFinger = true,
    };

    // Every dragged thing pulses while it waits and again when let go (the usual beat),
    // and letting it go anywhere but its target silences everything, speech included.

    // --- the four fruits: onto the board, cut, both pieces into the jar -------------
    struct Piece {
        Tool tool;
        engine::Vec2 landing;        // where it comes to lie in the jar
        float spinSeconds;           // its turn as it lands
        float settleSeconds;         // then a short move (0: none) ...
        engine::Vec2 settleAt;       // ... to here
    };
    struct Fruit {
        Tool tool;                   // dragged onto the board ("table")
        float moveSeconds;           // each of the two moves onto the board
        bool settlesBeforeSpin;      // z 2 before its spin (else after)
        std::array<Piece, 2> pieces;
    };
    // The fruits in the order they are cut, the mango's home where "eating.csb" puts it.
    static const std::array<Fruit, 4> fruits;

    // --- the taps ------------------------------------------------------------------------
    // The knife answers where it lay even once it is hidden (the cutting knife, "knife1",
    // does the cutting); the lid is lifted off and put back by the same tap; the blender
    // answers anywhere on its base, not only on its pulsing button; the jug answers on
    // its hidden box, where the hand points.
    static constexpr Tool knifeTool{.node = "knife", .grip = Grip::Tap, .answersHidden = true};
    static constexpr Tool lidTool{.node = "cap", .grip = Grip::Tap, .stopsActions = true};
    static constexpr Tool milkTool{.node = "milkPack", .grip = Grip::Tap, .stopsActions = true};
    static constexpr Tool sugarTool{.node = "sugarBowl", .grip = Grip::Tap, .stopsActions = true};
    static constexpr Tool blenderTool{.node = "grinder", .grip = Grip::Tap};
    static constexpr Tool jugTool{.node = "jug", .grip = Grip::Tap, .answersHidden = true};

    // --- the treats fed to the friend: dropped on the hand at her mouth ----------------------
    struct Treat {
        Tool tool;
        const char* picture;
        const char* soundAtDrop;      // nullptr: none
        const char* soundAfterMove;   // when it reaches the mouth; nullptr: none
    };
    static constexpr engine::Vec2 treatStart{-118, 255};   // off the left edge
    static constexpr engine::Vec2 treatArrives{118, 255};
    static const std::array<Treat, 3> treats;

    // --- the timelines: label = the animation it plays --------------------------------------
    static constexpr TimelineRow timelineTable[] = {
        {"eyeBlinkAni", "girl2.csb", "girl"},   // also held on frame 80 while she reacts
        {"lipsAni", "girl2.csb", "girl"},
        {"expressAni", "girl2.csb", "girl"},    // rests on frame 210
        {"expressAni1", "girl2.csb", "girl"},   // rests on frame 270
        {"eyeBlinkAni1", "girl3.csb", "girl2"},
        {"lipsAni1", "girl3.csb", "girl2"},
        {"fruitAni", "eating.csb"},
        {"knifeAni1", "knife.csb", "knife1"},
        {"dropAni", "milkDrop.csb", "milkcsb"},
        {"sugarAni", "sugar.csb", "sugarCsb"},
        {"mixAni", "mixFruit.csb", "mixture"},  // rests on frame 20
        {"jugAni", "jug.csb", "jug"},
    };

protected:
    void buildActivity() override;
    void placeActivity() override;
    std::span<const TimelineRow> timelineRows() const override { return timelineTable; }
    void startActivity() override;

private:
    // The steps, in the order the child meets them; each arms the next.
    void landFruit(int fruit);             // a fruit lies on the board: the knife
    void cutFruit(int fruit);              // cut in two: the lid (the apple), or its first piece
    void liftLid();                        // the lid is off: the apple's first piece
    void dropPiece(int fruit, int piece);  // a piece is in the jar: the next piece, the next
                                           // fruit, or (the last one) the milk
    void pourMilk();                       // the milk is in: the sugar
    void addSugar();                       // the sugar is in: the lid
    void putLidBack();                     // the lid is on: the blender
    void blend();                          // the shake is made: the jug
    void pourShake();                      // the glass is full: the apple treat
    void feedTreat(int treat);             // eaten: the next treat; after the last, the popup
    void offerTreat(int treat);            // a treat held out to her, opening her mouth when taken

    // The first girl's face as the knife cuts and as her friend eats.
    void girlWatchesCut();
    void girlWatchesTreat();
    // A script beat: the hand moves to `point` (design space) and shows.
    std::function<void()> showHandAt(engine::Vec2 point);
    void openMouth(bool open);

    // --- nodes of "eating.csb" the steps move (the tools are found by their rows) ----------
    engine::Node* girl = nullptr;
    engine::Node* friendGirl = nullptr;   // "girl2"
    engine::Node* closedMouth = nullptr;  // "lips1" of girl2
    engine::Node* openedMouth = nullptr;  // "lips3" of girl2
    engine::Node* knife = nullptr;
    engine::Node* cuttingKnife = nullptr;  // "knife1"
    engine::Node* lid = nullptr;           // "cap"
    engine::Node* blender = nullptr;       // "grinder"
    engine::Node* blenderButton = nullptr;  // "btn"
    engine::Node* jarBack = nullptr;       // "upperPart"
    engine::Node* jarFront = nullptr;      // "upperPart1"
    engine::Node* milkPack = nullptr;
    engine::Node* pouringMilk = nullptr;   // "milkcsb"
    engine::Node* milkInJar = nullptr;     // "milkDrop"
    engine::Node* shakeInJar = nullptr;    // "milkDrop1"
    engine::Node* sugarBowl = nullptr;
    engine::Node* pouringSugar = nullptr;  // "sugarCsb"
    engine::Node* mixture = nullptr;
    engine::Node* jug = nullptr;
    engine::Node* glass = nullptr;
    engine::Node* shakeInGlass = nullptr;  // "glassShake" of the glass
    engine::Node* popUp = nullptr;
    std::array<engine::Node*, 4> fruitNodes{};
    std::array<std::array<engine::Node*, 2>, 4> pieceNodes{};
    std::array<engine::Sprite*, 3> treatNodes{};  // appleTreat, mangoTreat, peachTreat
    engine::ParticleSystem* bubbleEffect = nullptr;  // made and never shown
};
