// The frame every activity shares, written once: a physics scene with the screen edge
// box, the contact / acceleration / one-finger touch listeners, back and next chaining
// the levels, background music and the sound button, the two particle bursts, the
// pointing hand, the black mask over the top edge, the interstitial request and the
// exit menu, the eye-follow of the princess on every touch that passes the gate, the
// level-complete popup and the two camera variants. An activity supplies its row of
// the frame table (ActivityFrame) and its own steps, through the hooks below.
//
// The scene graph owns every node; the members here only point at them. The
// dispatcher owns the listeners, the action managers the running scripts. The
// physics world belongs to the PhysicsScene the layer is added to.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "activities/Storyboard.h"
#include "bridge/loadAd.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {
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

// One activity's row of the frame table. Positions in the 960 x 640 design space.
struct ActivityFrame {
    const char* sceneClass;      // the class name, as in the trace
    unsigned level;              // 1..7
    const char* sceneFile;       // loaded into sceneRoot
    bool spriteButtons;          // back/next are sprites (else "back_btn"/"next_btn" of the file)
    engine::Vec2 backAt, nextAt;
    engine::Vec2 soundButtonAt;
    const char* openingSpeech;   // played when the entrance finished; nullptr: the activity's own
    unsigned backLevel;          // where back leads; 0 = the hub
    unsigned nextLevel;          // where next leads
    bool clickOnNext;            // next plays the click
    float levelUpDelay;          // seconds before the popup shows; < 0: no popup
    engine::Vec2 handAt;         // where the pointing hand waits, hidden, at entry
    int handZ;
};

// A princess's eye lens and the rest position it returns to (its parent's space).
struct EyeLens {
    engine::Node* lens = nullptr;  // not owned
    engine::Vec2 lensHome;
};

class ActivityScene : public loadAd {
public:
    explicit ActivityScene(const ActivityFrame& frame) : frame_(frame) {}
    ~ActivityScene() override;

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

    const char* className() const override { return frame_.sceneClass; }
    const ActivityFrame& frame() const { return frame_; }

    // --- the layer's slots ---------------------------------------------------------
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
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
    // Hides Music's two calls of the same names on purpose.
    void playEffect(std::string_view path, bool loop = false);
    void stopAllEffect();

    // Leaving: to the previous or the next activity of the chain. A neighbour whose
    // scene is not in the game yet is not armed: one log line, nothing else.
    void leaveBack();
    void leaveNext();

    // Screen capture completion of the cameras.
    virtual void onScreenShot(bool succeeded, const std::string& path);

    static constexpr const char* clickSound = "sounds/selection.mp3";
    static constexpr const char* completionSound = "sounds/completion.mp3";
    static constexpr const char* photoFile = "GalleryImageName.png";

protected:
    // --- what an activity supplies -----------------------------------------------------
    // Setup: load the scene file into sceneRoot and make the activity's own nodes and
    // timelines (the frame has made the buttons, music, sound button, bursts and hand).
    virtual void buildActivity() = 0;
    // Entry: add sceneRoot and the activity's nodes (between the bursts and the hand).
    virtual void placeActivity() = 0;
    // Entry, once the frame is in place: the entry scripts.
    virtual void startActivity() {}
    // Entrance finished: the opening speech of the row, unless the activity says more.
    virtual void sayOpeningLines();
    // After the frame's prologue (gate, eyes, back, next): the activity's hit tests,
    // `point` in the layer's space. Returns whether the touch is claimed.
    virtual bool touchBeganOnSet(engine::Vec2 point) = 0;
    virtual void touchMovedOnSet(engine::Vec2 point) = 0;
    virtual void touchEndedOnSet(engine::Vec2 point) = 0;

    // --- what the frame offers the steps ---------------------------------------------------
    Storyboard script() { return Storyboard(this); }
    // The touch in the layer's space.
    engine::Vec2 layerPoint(const engine::Touch* touch) const;
    // Follows the bone path "centerBone/headBone/lensBone/lenz" under `princess` and
    // keeps the lens with its rest position; a princess without a lens adds nothing.
    void addEyeLens(engine::Node* princess);
    // Every lens shifts toward `point` / goes back to its rest.
    void followWithEyes(engine::Vec2 point);
    // Puts the pointing hand at `point` (layer space), nudging from there.
    void placeHand(engine::Vec2 point);
    void restEyes();
    // The level-complete popup: created, added at z 20, back and next shrunk to
    // nothing, shown after the row's delay.
    LevelUp* finishActivity();
    // The popup alone (created and added at z 20), for activities that time it themselves.
    LevelUp* addLevelUp();
    void shrinkBackAndNext();
    // Moves a particle burst to `point` and restarts it.
    static void burstAt(engine::ParticleSystem* effect, engine::Vec2 point);
    // True when `node` exists and its box in its parent's space contains `point`.
    static bool hits(const engine::Node* node, engine::Vec2 point);
    // True when both exist and their boxes (each in its parent's space) meet.
    static bool overlaps(const engine::Node* a, const engine::Node* b);

    // --- cameras (pool cleaning and dress-up) ---------------------------------------------
    // Pool cleaning: the pulsing camera at (740, 568) and the hidden photo frame.
    void addPoolCamera();
    // Dress-up: the camera sprite of the row's layout, armed by the scene.
    void addPhotoCamera(engine::Vec2 at);
    // One capture per arming: a hit while a capture is under way does nothing.
    void takePoolPhoto();
    void takeSavedPhoto();
    bool cameraArmed = false;

    // --- members every activity holds (none owns its node) -------------------------------
    engine::PhysicsWorld* physicsWorld = nullptr;  // the scene's
    engine::Node* sceneRoot = nullptr;
    engine::Node* backButton = nullptr;
    engine::Node* nextButton = nullptr;
    engine::Node* exitMenuLayer = nullptr;
    engine::ParticleSystem* explosionEffect = nullptr;
    engine::ParticleSystem* sparkEffect = nullptr;
    engine::Sprite* pointingHand = nullptr;
    engine::Sprite* cameraButton = nullptr;
    engine::Sprite* photoFrame = nullptr;
    std::vector<EyeLens> eyeLenses;

private:
    engine::Scene* sceneOfLevel(unsigned level) const;
    void leaveTo(unsigned level, bool stopEverything, bool click);
    void restoreAfterFailedCapture();
    void stopOwnLoops();
    void holdUntilEntry(engine::Node* node);

    const ActivityFrame& frame_;
    std::vector<engine::RefPtr<engine::Node>> heldUntilEntry_;  // made in the setup, added at entry
    std::vector<int> ownLoops_;     // audio ids of the loops this scene started
    bool leaving_ = false;
    int activeFinger_ = -1;         // the finger whose touch the scene claimed; -1: none          // the scene has begun to leave
    bool captureIsForSnapshot_ = false;
    bool toldMissingBack_ = false, toldMissingNext_ = false;
};
