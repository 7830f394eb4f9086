// The frame every activity shares, written once: a physics scene with the screen edge
// box, the contact / acceleration / touch listeners, back and next chaining the levels,
// background music and the sound button, the two particle bursts, the pointing hand,
// the black mask over the top edge, the interstitial request and the exit menu, the
// eye-follow of the princess on every touch that passes the gate, the grammar of
// touching tools (Tool.h), the level's timelines, the level-complete popup and the
// camera (ActivityCamera.h).
//
// A level is its tables and one named script per step: its row of the frame table
// (ActivityFrame), its tool rows, its timeline table, and the steps, each armed by the
// step before. activities/README.md shows a level written this way.
//
// The scene graph owns every node; the members here only point at them. The
// dispatcher owns the listeners, the action managers the running scripts and timelines.
// The physics world belongs to the PhysicsScene the layer is added to.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "activities/ActivityCamera.h"
#include "activities/ArmedTool.h"
#include "activities/HintHand.h"
#include "activities/Storyboard.h"
#include "activities/Tool.h"
#include "bridge/loadAd.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {
class Action;
class Node;
class ParticleSystem;
class PhysicsWorld;
class PhysicsContact;
class PhysicsContactPreSolve;
class Scene;
class Sprite;
class Timeline;
struct Acceleration;
struct PhysicsContactPostSolve;
struct Touch;
}  // namespace engine

class LevelUp;
class PoolCamera;
class SavingCamera;

// How the level-complete popup comes: shown `delay` seconds after the last step, with
// back and next shrunk to nothing at once or only when it shows.
enum class ButtonsGo { AtOnce, WhenShown };
struct Popup {
    float delay = -1;  // < 0: the level ends without a popup (the camera levels)
    ButtonsGo buttons = ButtonsGo::AtOnce;
    constexpr bool exists() const { return delay >= 0; }
};
inline constexpr Popup noPopup{};

// One activity's row of the frame table, written with designated initialisers.
// Positions in the 960 x 640 design space. The class name, back and next come from the
// level's row of the level table (app/LevelTable.h).
struct ActivityFrame {
    unsigned level = 0;                   // its row of app/LevelTable.h: 1 for the first level
    const char* sceneFile = nullptr;      // what the level loads into sceneRoot
    bool spriteButtons = true;            // back/next are sprites (else "back_btn"/"next_btn" of the file)
    engine::Vec2 soundButtonAt{900, 45};
    const char* openingSpeech = nullptr;  // when the entrance finished; nullptr: sayOpeningLines
    bool clickOnNext = false;             // next plays the click
    Popup popup = noPopup;
    engine::Vec2 handAt{351, 334};        // where the pointing hand waits, hidden, at entry
    int handZ = 6;
    bool sparkFollowsFinger = false;      // the spark moves with every move of a finger
};

// What a level may do otherwise than the frame does for all: a small row of its own,
// handed to the frame beside its ActivityFrame row (only dress-up has one).
struct FrameVariant {
    engine::Vec2 backAt{60, 580};         // the sprite buttons
    engine::Vec2 nextAt{900, 580};
    bool sparkOnlyWhenClaimed = false;    // the spark bursts after the level's own tests, for a
                                          // touch it claims (else first, for every touch)
    bool handUsed = true;                 // false: the hand is made but neither nudged nor added
                                          // (and gone once the scene has entered)
    int exitMenuZ = 30;
    const char* explosionFile = "particles/explosion.plist";
    bool backKeepsSounds = false;         // back lets the sounds that play go on
    bool buttonsOverSet = false;          // back and next are added after the set (same z, drawn over it)
};
inline constexpr FrameVariant usualFrame{};

// One row of a level's timeline table: a timeline loaded from `file` and run on `node`
// when the scene enters, so that its animations can be played by name. The label is
// how steps name it: the one animation it plays ("tile1Ani"), or a letter ("A", "B")
// when several timelines of one file play side by side on one node ("leftGirl A" when
// several nodes have their A, B, C). Labels are unique within a level.
struct TimelineRow {
    const char* label = nullptr;
    const char* file = nullptr;
    const char* node = nullptr;  // nullptr: sceneRoot
    bool loopsAtOnce = false;    // plays the animation of its label, looping, from the entry
};

class ActivityScene : public loadAd {
public:
    explicit ActivityScene(const ActivityFrame& frame, const FrameVariant& variant = usualFrame);
    ~ActivityScene() override;

    // Whether any tool is armed now (the monkey's watch asks: a level that offers none
    // for long, and no other way on than back and next, is stuck).
    bool hasArmedTool() const;

    // A physics scene holding a new activity layer T built with that scene's world.
    template <class T>
    static engine::Scene* createActivityScene() {
        engine::PhysicsScene* scene = engine::PhysicsScene::create();
        if (T* layer = createLayer<T>(scene->physicsWorld())) scene->addChild(layer);
        return scene;
    }
    // Allocates T and runs its setup with `world`; autoreleased, or nothing on failure.
    template <class T>
    static T* createLayer(engine::PhysicsWorld* world) {
        T* layer = new T();
        if (!layer->initWithPhysicsWorld(world)) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // The class name of the level's row of the level table, as in the trace.
    const char* className() const override;
    const ActivityFrame& frame() const { return frame_; }
    const FrameVariant& variant() const { return variant_; }

    // --- the layer's slots ---------------------------------------------------------
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // Every finger that passes the gate gets the prologue (eyes, back, next), then the
    // taps and pick-ups of the armed tools; a carried tool follows only its finger.
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    // A cancelled touch is an ended one.
    virtual void onTouchCancelled(engine::Touch* touch);
    // The accelerometer is listened to but moves nothing.
    virtual void onAcceleration(const engine::Acceleration& acceleration);
    // The setup: plain layer, empty texture cache, world and edge box, listeners, the
    // frame's nodes and then the activity's (buildActivity). Fails only when the plain
    // layer setup fails.
    virtual bool initWithPhysicsWorld(engine::PhysicsWorld* world);

    // Stores the world and adds the edge box the size of the visible area (edge 3).
    void setPhyWorld(engine::PhysicsWorld* world);
    bool onContactBegin(engine::PhysicsContact& contact);
    bool onContactPreSolve(engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve);
    void onContactPostSolve(engine::PhysicsContact& contact, const engine::PhysicsContactPostSolve& solve);

    // The sound service, remembering the loops this scene starts so that they can be
    // stopped when it leaves (a hammer loop must not sound on in the next scene).
    // Hides Music's two calls of the same names on purpose: the frame and its parts
    // (tools, cameras, scripts) play through these only. Returns the audio id (-1
    // when nothing plays).
    int playEffect(std::string_view path, bool loop = false);
    // Ends every sound, the tool loop included.
    void stopAllEffect();

    // Leaving: to the previous or the next activity of the chain (the level table's
    // back and next of this level).
    void leaveBack();
    void leaveNext();
    // The end of the level: the popup of the row (created now, shown after its delay),
    // or nothing for a level without one.
    LevelUp* finishActivity();

    // Screen capture completion of the camera; a scene that has begun to leave has
    // nothing more to do with its photo.
    virtual void onScreenShot(bool succeeded, const std::string& path);

    static constexpr const char* completionSound = "sounds/completion.mp3";

    // --- what the frame offers its own parts and the steps ---------------------------------
    // (ArmedTool, HintHand, the cameras and Storyboard reach the scene through these.)
    // Arms `tool`: from now on it answers the finger, and `arrived` runs once when it
    // arrives (a tap, a drag meeting its target, the last stroke of a scrub). Traced as
    // `arm`. Arming a row that is armed already gives it the new callback.
    ArmedTool& arm(const Tool& tool, std::function<void()> arrived);
    void disarm(const Tool& tool);
    bool isArmed(const Tool& tool) const { return armedTool(tool) != nullptr; }
    // The armed use of that row, or nullptr when it is not armed.
    const ArmedTool* armedTool(const Tool& tool) const;
    // Every armed use, in the order they were armed (one disarmed during this touch
    // goes when the touch has been handled).
    const std::vector<std::unique_ptr<ArmedTool>>& armedTools() const { return armed_; }
    // The timeline of that label in the level's table (nullptr, logged once, if none).
    engine::Timeline* timeline(std::string_view label);
    // Plays `animation` once / looping on the timeline `label` at this very moment (a
    // script's `play` and `loop` wait for their beat); one name: the timeline named for it.
    void playNow(std::string_view label, std::string_view animation);
    void playNow(std::string_view animation) { playNow(animation, animation); }
    void loopNow(std::string_view label, std::string_view animation);
    void loopNow(std::string_view animation) { loopNow(animation, animation); }
    // A node of the level by name or a/b path: sceneRoot's children first, then
    // anywhere under the layer; nullptr when there is none.
    engine::Node* findNode(std::string_view name);
    // The pointing hand (nullptr where the row leaves it out) and the spark under the finger.
    engine::Sprite* hand() const { return pointingHand; }
    engine::ParticleSystem* spark() const { return sparkEffect; }
    // Puts the pointing hand at `point` (layer space), nudging from there.
    void placeHand(engine::Vec2 point);
    // The one tool loop: whether one plays, starting one (its audio id, -1 with the
    // effects off; nothing new while one plays), stopping it if `id` is the one playing.
    bool toolSoundPlays() const { return toolSoundLooping_; }
    int startToolSound(std::string_view path);
    void stopToolSound(int id);
    // Help when stuck (HintHand.h).
    HintHand& hints() { return hint; }
    // The camera of a level that ends with a photo; nullptr in the others.
    ActivityCamera* camera() const { return camera_.get(); }
    // The frame's own nodes, which a photo leaves out (any may be nullptr).
    struct FrameNodes {
        engine::Node* back;
        engine::Node* next;
        engine::Node* explosion;
        engine::Node* spark;
        engine::Node* hand;
        engine::Node* soundMenu;
    };
    FrameNodes frameNodes() const;
    // What the level leaves out of a photo besides the frame's nodes (leftOutOfPhoto).
    std::vector<engine::Node*> leftOutOfPhotoByLevel() { return leftOutOfPhoto(); }
    // The sound button back and answering after a photo hid it (hideSoundBtn).
    void showSoundButton();
    // The scene has begun to leave / its level-complete popup has been made.
    bool isLeaving() const { return leaving_; }
    bool isFinished() const { return finished_; }
    // The level's steps are done and what is armed now plays over and over (the pool
    // party's squirts): the hint hand shows the camera instead.
    bool inEndlessPlay() const { return endlessPlay_; }

    // The waiting pulse of what the child touches next (Animations::scaleUpDown), the
    // usual beat unless the level has its own; nothing for a missing node.
    static void pulse(engine::Node* node, const Pulse& beat = kUsualPulse);
    // Makes `node` transparent for a later fade in (an instant fade out: it is
    // transparent from the next step on). Returns the node.
    static engine::Node* startHidden(engine::Node* node);
    // True when `node` exists and its box in its parent's space, not empty, contains `point`.
    static bool hits(const engine::Node* node, engine::Vec2 point);
    // True when both exist and their boxes (each in its parent's space) meet.
    static bool overlaps(const engine::Node* a, const engine::Node* b);
    // True when `node` and all its ancestors are visible (opacity does not count).
    static bool isShown(const engine::Node* node);
    // The first of `items` whose node (`item.*node`) is shown and holds `point` (layer
    // space), in the order of `items`; nullptr when none does.
    template <class Item, class N>
    static const Item* firstShownAt(std::span<const Item> items, N* Item::*node, engine::Vec2 point) {
        for (const Item& item : items) {
            if (isShown(item.*node) && hits(item.*node, point)) return &item;
        }
        return nullptr;
    }

protected:
    // --- what an activity supplies -----------------------------------------------------
    // Setup: load the scene file into sceneRoot and make the activity's own nodes (the
    // frame has made the buttons, music, sound button, bursts and hand).
    virtual void buildActivity() = 0;
    // Entry: add sceneRoot and the activity's nodes (between the bursts and the hand).
    virtual void placeActivity() = 0;
    // The timeline table, created and run on their nodes right after placeActivity.
    virtual std::span<const TimelineRow> timelineRows() const { return {}; }
    // Entry, once the frame and the timelines are in place: the entry scripts, arming
    // the first tool.
    virtual void startActivity() {}
    // Entrance finished: the opening speech of the row, unless the activity says more.
    virtual void sayOpeningLines();
    // What a photo of the level leaves out besides the frame's buttons, the hand and the
    // bursts (dress-up: its girl and category buttons, the wardrobe grid).
    virtual std::vector<engine::Node*> leftOutOfPhoto() { return {}; }
    // After the frame's share of a touch (`point` in the layer's space), for what is not
    // a tool row. Began returns whether the touch is claimed.
    virtual bool touchBeganOnSet(engine::Vec2 point);
    virtual void touchMovedOnSet(engine::Vec2 point);
    virtual void touchEndedOnSet(engine::Vec2 point);

    // --- what the frame offers the steps ---------------------------------------------------
    Storyboard script() { return Storyboard(this); }
    // The touch in the layer's space.
    engine::Vec2 layerPoint(const engine::Touch* touch) const;
    // Follows the bone path of the eye lens (PrincessRig.h) under `princess` and keeps
    // the lens with its rest position; a princess without a lens adds nothing.
    void addEyeLens(engine::Node* princess);
    // Every lens shifts toward `point` / goes back to its rest.
    void followWithEyes(engine::Vec2 point);
    void restEyes();
    // Moves a particle burst to `point` and restarts it.
    static void burstAt(engine::ParticleSystem* effect, engine::Vec2 point);

    // A sprite of the level by name or a/b path (as findNode); nullptr when there is
    // none or it is no sprite.
    engine::Sprite* findSprite(std::string_view name);
    // A script that stands on its own, stopped alone or replaced: running one under
    // `name` first stops the one still running under that name. Returns the running
    // action (nullptr without a node).
    engine::Action* runNamed(std::string_view name, engine::Node* node, engine::Action* script);
    engine::Action* runNamed(std::string_view name, engine::Node* node, const Storyboard& script) {
        return runNamed(name, node, script.build());
    }
    void stopNamed(std::string_view name);
    // True for the first press a level answers in this step, false for the others:
    // fingers that land together (both hands, a palm) press once.
    bool firstPressThisStep();
    // From now on the level plays on without end (inEndlessPlay).
    void beginEndlessPlay() { endlessPlay_ = true; }
    // Keeps a node made in the setup alive until the entry adds it.
    void holdUntilEntry(engine::Node* node);

    // --- the camera of the levels that end with a photo -----------------------------------
    // Pool cleaning's (PoolCamera.h: armed at once, it leads to the photo scene) or
    // dress-up's (SavingCamera.h: armed by the level). Touches reach it right after back
    // and next. One per level.
    PoolCamera& addPoolCamera();
    SavingCamera& addSavingCamera(engine::Vec2 at, int z);
    // Help when stuck (HintHand.h): a hand after a while without a touch, a wiggle for a
    // tool tapped before its step armed it.
    HintHand hint{*this};

    // --- members every activity holds (none owns its node) -------------------------------
    engine::PhysicsWorld* physicsWorld = nullptr;  // the scene's
    engine::Node* sceneRoot = nullptr;
    engine::Node* backButton = nullptr;
    engine::Node* nextButton = nullptr;
    engine::Node* exitMenuLayer = nullptr;
    engine::ParticleSystem* explosionEffect = nullptr;
    engine::ParticleSystem* sparkEffect = nullptr;
    engine::Sprite* pointingHand = nullptr;  // nullptr from the entry on where the row leaves it out

private:
    // A princess's eye lens and the rest position it returns to (its parent's space).
    struct EyeLens {
        engine::Node* lens = nullptr;  // not owned
        engine::Vec2 lensHome;
    };

    // The setup's steps.
    void addListeners();
    void makeFrameNodes();
    engine::Scene* sceneOfLevel(unsigned level) const;
    void leaveTo(unsigned level, bool stopScripts, bool stopSounds, bool click);
    void stopOwnLoops();
    void runTimelines();
    void forgetDisarmedTools();

    const ActivityFrame& frame_;
    const FrameVariant& variant_;
    std::vector<engine::RefPtr<engine::Node>> heldUntilEntry_;  // made in the setup, added at entry
    std::vector<EyeLens> eyeLenses_;
    std::vector<std::unique_ptr<ArmedTool>> armed_;  // in the order they were armed
    std::unique_ptr<ActivityCamera> camera_;
    std::unordered_map<std::string, engine::RefPtr<engine::Timeline>> timelines_;
    std::vector<std::string> toldMissingTimelines_;
    std::vector<int> ownLoops_;  // audio ids of the loops this scene started
    bool toolSoundLooping_ = false;  // a tool loop plays: no other tool starts one
    int toolLoop_ = -1;              // its audio id (-1 with the effects off)
    bool leaving_ = false;       // the scene has begun to leave
    bool finished_ = false;      // the level-complete popup has been made
    bool endlessPlay_ = false;
    long long pressedAtStep_ = -1;  // the step of the last press firstPressThisStep let through
    // The scripts run by name: the node each runs on and the running action.
    struct NamedScript {
        engine::WeakHandle<engine::Node> node;
        engine::WeakHandle<engine::Action> action;
    };
    std::unordered_map<std::string, NamedScript> namedScripts_;
};
