/*
 * Runs the part of a level that is the same for each activity, from setup to exit. Setup makes the
 * listeners and the frame's nodes; entry puts the nodes in the tree, starts the table's timelines
 * and hands over to startActivity. A touch that passes the gate is offered in turn to back, next,
 * the camera, the tools in armed_ and the level's own hook, and a tool that arrives runs the
 * callback given to arm. Leaving goes through leaveTo, and once the exit transition starts,
 * leaving_ keeps new loops and late photos out.
 */
#include "activities/ActivityScene.h"

#include "activities/PoolCamera.h"
#include "activities/PrincessRig.h"
#include "activities/SavingCamera.h"

#include <algorithm>

#include "app/LevelTable.h"
#include "bridge/exitMenu.h"
#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/content/Texture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "services/LevelUp.h"

#include "frontend/GamePlaySceneSelection.h"

namespace {

constexpr float eyeAmplitude = 3.0f;

}  // namespace

// Both rows are kept by reference, so they must outlive the scene; pass table entries or other
// lasting objects, not temporaries.
ActivityScene::ActivityScene(const ActivityFrame& frame, const FrameVariant& variant)
    : frame_(frame), variant_(variant) {}
ActivityScene::~ActivityScene() = default;

const char* ActivityScene::className() const {
    // The result is printed with %s, so sceneClass must end in a null character. A level without a
    // row falls back to the generic name.
    const app::LevelInfo* row = app::levelInfo(frame_.level);
    return row ? row->sceneClass.data() : "ActivityScene";
}

void ActivityScene::holdUntilEntry(engine::Node* node) {
    // Made in the setup, added at entry: autoreleased nodes would not live that long.
    if (node) heldUntilEntry_.emplace_back(node);
}

// --- setup -------------------------------------------------------------------------

bool ActivityScene::initWithPhysicsWorld(engine::PhysicsWorld* world) {
    if (!loadAd::init()) return false;
    // Only one activity's pictures are held at a time: the previous scene's go now
    // (its sprites keep their own while it fades out).
    engine::TextureCache::instance().removeAllTextures();
    setPhyWorld(world);
    addListeners();
    makeFrameNodes();
    // Runs after makeFrameNodes, so the level can count on the frame's nodes being there, and
    // before the lookup below, which needs the sceneRoot it sets.
    buildActivity();
    // Without sprite buttons, back and next are nodes of the level's own scene file. Either may
    // stay null: the touch and popup code tests for that before using them.
    if (!frame_.spriteButtons && sceneRoot) {
        backButton = sceneRoot->findDescendant("back_btn");
        nextButton = sceneRoot->findDescendant("next_btn");
    }
    return true;
}

void ActivityScene::addListeners() {
    auto& dispatcher = engine::EventDispatcher::instance();
    // The dispatcher owns the listeners, so their callbacks hold a weak handle and look the scene
    // up at each call. Once it is gone, the contact and touch-began callbacks answer false and the
    // others do nothing.
    engine::WeakHandle<ActivityScene> self(this);

    engine::PhysicsContactListener* contacts = engine::PhysicsContactListener::create();
    contacts->onContactBegin = [self](engine::PhysicsContact& contact) {
        ActivityScene* scene = self.get();
        return scene ? scene->onContactBegin(contact) : false;
    };
    contacts->onContactPreSolve = [self](engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve) {
        ActivityScene* scene = self.get();
        return scene ? scene->onContactPreSolve(contact, solve) : false;
    };
    contacts->onContactPostSolve = [self](engine::PhysicsContact& contact,
                                          const engine::PhysicsContactPostSolve& solve) {
        if (ActivityScene* scene = self.get()) scene->onContactPostSolve(contact, solve);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(contacts, this);

    // The desktop has no accelerometer to switch on; the listener is there all the same.
    dispatcher.addEventListenerWithSceneGraphPriority(
        engine::AccelerationListener::create([self](const engine::Acceleration& acceleration) {
            if (ActivityScene* scene = self.get()) scene->onAcceleration(acceleration);
        }),
        this);

    engine::TouchListener* touches = engine::TouchListener::create();
    touches->swallowTouches = true;
    touches->onTouchBegan = [self](engine::Touch* touch) {
        ActivityScene* scene = self.get();
        return scene ? scene->onTouchBegan(touch) : false;
    };
    touches->onTouchMoved = [self](engine::Touch* touch) {
        if (ActivityScene* scene = self.get()) scene->onTouchMoved(touch);
    };
    touches->onTouchEnded = [self](engine::Touch* touch) {
        if (ActivityScene* scene = self.get()) scene->onTouchEnded(touch);
    };
    touches->onTouchCancelled = [self](engine::Touch* touch) {
        if (ActivityScene* scene = self.get()) scene->onTouchCancelled(touch);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
}

void ActivityScene::makeFrameNodes() {
    if (frame_.spriteButtons) {
        backButton = engine::Sprite::create("back_btn.png");
        backButton->setName("backButton");
        nextButton = engine::Sprite::create("next_btn.png");
        nextButton->setName("nextButton");
        holdUntilEntry(backButton);
        holdUntilEntry(nextButton);
    }
    playbackGroundMusic(backgroundMusic);
    addSoundButton(frame_.soundButtonAt, this);
    explosionEffect = engine::ParticleSystem::create(variant_.explosionFile);
    explosionEffect->setName("explosionEffect");
    sparkEffect = engine::ParticleSystem::create("particles/tinyExp.plist");
    sparkEffect->setName("sparkEffect");
    pointingHand = engine::Sprite::create("hand-XS.png");
    pointingHand->setName("pointingHand");
    holdUntilEntry(explosionEffect);
    holdUntilEntry(sparkEffect);
    holdUntilEntry(pointingHand);
}

void ActivityScene::setPhyWorld(engine::PhysicsWorld* world) {
    physicsWorld = world;
    engine::Size visible = engine::WindowMetrics::visibleSize();
    engine::PhysicsBody* edges = engine::PhysicsBody::createEdgeBox(visible, engine::PhysicsMaterial{}, 3);
    engine::Node* holder = engine::Node::create();
    holder->setName("edgeBox");
    // The box is centred on its holder, so half the visible size puts its edges on the visible
    // border: for 960 x 640 the holder stands at (480, 320).
    holder->setPosition(visible.width / 2, visible.height / 2);
    edges->attachTo(holder);
    addChild(holder);
}

bool ActivityScene::onContactBegin(engine::PhysicsContact&) { return false; }
bool ActivityScene::onContactPreSolve(engine::PhysicsContact&, engine::PhysicsContactPreSolve&) { return false; }
void ActivityScene::onContactPostSolve(engine::PhysicsContact&, const engine::PhysicsContactPostSolve&) {}
void ActivityScene::onAcceleration(const engine::Acceleration&) {}

// --- entry -------------------------------------------------------------------------

void ActivityScene::onEnter() {
    // The parent test keeps a node that is already in the tree from being added a second time.
    auto adopt = [this](engine::Node* node, int z) {
        if (node && !node->parent()) addChild(node, z);
    };
    auto placeButtons = [&] {
        if (!frame_.spriteButtons) return;
        backButton->setPosition(variant_.backAt);
        nextButton->setPosition(variant_.nextAt);
        nextButton->setScale(1.0f);
        adopt(backButton, 1);
        adopt(nextButton, 1);
    };
    if (!variant_.buttonsOverSet) placeButtons();
    // The loading screen covers the level (and takes its touches) while the
    // interstitial is asked for.
    loadInterAd(this, nullptr);
    explosionEffect->setPosition(engine::kDesignCentre);
    sparkEffect->setPosition(engine::kDesignCentre);
    adopt(explosionEffect, 5);
    adopt(sparkEffect, 6);
    // Stopped as soon as they are placed, so that both bursts wait in the tree without emitting
    // until something restarts them.
    explosionEffect->stop();
    sparkEffect->stop();

    // placeActivity has to come before runTimelines, whose rows look their nodes up in the tree,
    // and both before startActivity, whose scripts may play those timelines by label.
    placeActivity();
    runTimelines();
    if (variant_.buttonsOverSet) placeButtons();

    pointingHand->setVisible(false);
    if (variant_.handUsed) {
        pointingHand->setPosition(frame_.handAt);
        Animations::shakeNodeEase(pointingHand, 0, -5, 0.5f);
        adopt(pointingHand, frame_.handZ);
    } else {
        // Never added, it goes with the frame's other nodes held until now: nothing may
        // point at it any more.
        pointingHand = nullptr;
    }

    exitMenuLayer = exitMenu::createExitMenu(nullptr, this);
    if (exitMenuLayer) {
        exitMenuLayer->setName("exitMenuLayer");
        exitMenuLayer->setGlobalZOrder(10.0f);
        addChild(exitMenuLayer, variant_.exitMenuZ);
    }

    // Covers whatever lies above the 640-high design area (the banner squeeze).
    addBlackMask(this);
    hint.start();

    // The tree holds the frame's nodes from here on.
    heldUntilEntry_.clear();
    // The base class enters once the frame and the set are in the tree, and startActivity follows,
    // so the level's first scripts and tools begin on a scene that has entered.
    loadAd::onEnter();
    startActivity();
}

void ActivityScene::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    sayOpeningLines();
}

void ActivityScene::sayOpeningLines() {
    if (frame_.openingSpeech) playEffect(frame_.openingSpeech);
}

void ActivityScene::onExitTransitionDidStart() {
    // Whichever way the scene leaves (back, next, the popup), its looping sounds stop
    // with it; scripts still running through the fade start no new loop.
    leaving_ = true;
    stopOwnLoops();
    loadAd::onExitTransitionDidStart();
}

// --- sound ---------------------------------------------------------------------------

int ActivityScene::playEffect(std::string_view path, bool loop) {
    // Gives -1 with the effects off, or for a loop asked for after leaving_ is set; a one-shot may
    // still play then. Only loops are remembered in ownLoops_, since a one-shot ends by itself.
    if (!effectsOn) return -1;
    if (loop && leaving_) return -1;
    int id = Music::playEffect(path, loop);
    if (loop) ownLoops_.push_back(id);
    return id;
}

void ActivityScene::stopAllEffect() {
    // The records go together with the sounds. If toolSoundLooping_ stayed true, startToolSound
    // would keep returning the id of a loop that has ended and start no new one.
    ownLoops_.clear();
    toolSoundLooping_ = false;
    toolLoop_ = -1;
    Music::stopAllEffect();
}

int ActivityScene::startToolSound(std::string_view path) {
    // The flag, not the id, says whether the tool loop is taken. With the effects off playEffect
    // gives -1 but the flag is set, so further calls return -1 until stopToolSound(-1) frees it.
    if (toolSoundLooping_) return toolLoop_;
    toolSoundLooping_ = true;
    toolLoop_ = playEffect(path, true);
    return toolLoop_;
}

void ActivityScene::stopToolSound(int id) {
    // A tool can end only the loop whose id it holds: while loop 7 plays, stopToolSound(5) returns
    // and 7 goes on. The id stays in ownLoops_, which lists the loops started, not those still
    // playing.
    if (!toolSoundLooping_ || toolLoop_ != id) return;
    engine::Audio::instance().stopEffect(id);
    toolSoundLooping_ = false;
    toolLoop_ = -1;
}

void ActivityScene::stopOwnLoops() {
    // Stops by id instead of calling stopAllEffect, so one-shot sounds such as the click of a
    // button can ring out over the transition.
    if (ownLoops_.empty()) return;
    engine::logLine("%s: leaving, %zu looping sound(s) stopped", className(), ownLoops_.size());
    for (int id : ownLoops_) engine::Audio::instance().stopEffect(id);
    ownLoops_.clear();
}

// --- touches ---------------------------------------------------------------------------

engine::Vec2 ActivityScene::layerPoint(const engine::Touch* touch) const {
    // The dispatcher hands design coordinates; the layer may be moved by the banner.
    return convertToNodeSpace(touch->location);
}

// The steps share one touch and none returns early: a hit on back still reaches the tools, though
// leaveTo has closed the gate for the next touch. What a tool answers does not decide the claim;
// that comes from touchBeganOnSet alone.
bool ActivityScene::onTouchBegan(engine::Touch* touch) {
    if (!isSceneTouchEnable()) return false;
    hint.childActed();
    engine::Vec2 point = layerPoint(touch);
    followWithEyes(point);
    // Hidden (the pool camera hides them while it takes the picture), back and next do
    // not answer: a tap where they were must not leave the level under the camera.
    if (backButton && backButton->isVisible() && hits(backButton, point)) leaveBack();
    if (nextButton && nextButton->isVisible() && hits(nextButton, point)) leaveNext();
    if (camera_) camera_->touched(point);
    if (!variant_.sparkOnlyWhenClaimed) burstAt(sparkEffect, point);
    // Only the tools armed before this touch answer it; each test runs for the same
    // touch (at most one tool is ready in most steps).
    size_t count = armed_.size();
    bool taken = false;
    // Walks by index up to the count taken before, because a tool that arrives may run its
    // callback and arm the next one, and push_back can move the vector's storage. With two tools
    // armed and a third added on the way, the count stays 2 and the third waits for the next touch
    // event.
    for (size_t i = 0; i < count; ++i) {
        if (armed_[i]->fingerDown(touch->id, point)) taken = true;
    }
    forgetDisarmedTools();
    // Too early for a tool that is still on its way: it wiggles, the tap was heard.
    if (!taken) hint.tappedComingTool(point);
    bool claimed = touchBeganOnSet(point);
    if (claimed && variant_.sparkOnlyWhenClaimed) burstAt(sparkEffect, point);
    return claimed;
}

void ActivityScene::onTouchMoved(engine::Touch* touch) {
    // A finger held still is not a move: it neither drags nor scrubs.
    if (touch->location == touch->previousLocation) return;
    hint.childActed();
    engine::Vec2 point = layerPoint(touch);
    if (frame_.sparkFollowsFinger && sparkEffect) sparkEffect->setPosition(point);
    followWithEyes(point);
    // As in onTouchBegan, the count is fixed first: a tool armed by an arrival during this move
    // does not get the same move.
    size_t count = armed_.size();
    for (size_t i = 0; i < count; ++i) armed_[i]->fingerMoved(touch->id, point);
    forgetDisarmedTools();
    touchMovedOnSet(point);
}

// There is no gate test here, so a finger that went down before disableSceneTouch still reaches
// the tools' fingerUp when it lifts.
void ActivityScene::onTouchEnded(engine::Touch* touch) {
    engine::Vec2 point = layerPoint(touch);
    // Any finger that lifts sends the eyes home and stops the spark, even while another is down.
    // The other's next move makes the eyes follow again, but the spark stays off until its next
    // burst.
    restEyes();
    if (sparkEffect) sparkEffect->stop();
    size_t count = armed_.size();
    for (size_t i = 0; i < count; ++i) armed_[i]->fingerUp(touch->id);
    forgetDisarmedTools();
    touchEndedOnSet(point);
}

void ActivityScene::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

// Unless a level overrides this, a touch that passes the gate is claimed.
bool ActivityScene::touchBeganOnSet(engine::Vec2) { return true; }
void ActivityScene::touchMovedOnSet(engine::Vec2) {}
void ActivityScene::touchEndedOnSet(engine::Vec2) {}

// --- tools and timelines -------------------------------------------------------------------

ArmedTool& ActivityScene::arm(const Tool& tool, std::function<void()> arrived) {
    engine::traceEvent("arm").str("node", tool.node ? tool.node : "");
    hint.toolArmed(tool);
    const double now = engine::Stage::instance().time();
    // Rows are compared by address, not by content, so pass the same lasting Tool object each
    // time; a copy with equal fields counts as another tool.
    for (auto& armed : armed_) {
        if (&armed->row() == &tool && armed->isArmed()) {
            armed->rearm(std::move(arrived), now);
            return *armed;
        }
    }
    // Also reached when the row is present but disarmed, as when a callback arms its own tool
    // again: a new entry is added and the old one is swept later. The returned reference holds
    // only until this entry is disarmed and swept.
    armed_.push_back(std::make_unique<ArmedTool>(*this, tool, std::move(arrived), now));
    return *armed_.back();
}

// Marks the entry and leaves it in armed_, which makes this usable from a tool's own callback.
// Code that walks armed_ must therefore test isArmed, as hasArmedTool and armedTool do.
void ActivityScene::disarm(const Tool& tool) {
    for (auto& armed : armed_) {
        if (&armed->row() == &tool) armed->disarm();
    }
}

const ArmedTool* ActivityScene::armedTool(const Tool& tool) const {
    for (const auto& armed : armed_) {
        if (&armed->row() == &tool && armed->isArmed()) return armed.get();
    }
    return nullptr;
}

bool ActivityScene::hasArmedTool() const {
    return std::any_of(armed_.begin(), armed_.end(), [](const auto& armed) { return armed->isArmed(); });
}

// Call this only after a loop over armed_ has ended. Erasing inside it would shift the indices and
// could destroy the tool whose finger method is still running.
void ActivityScene::forgetDisarmedTools() {
    std::erase_if(armed_, [](const std::unique_ptr<ArmedTool>& tool) { return !tool->isArmed(); });
}

void ActivityScene::playNow(std::string_view label, std::string_view animation) {
    // A label that is not in the table is logged by timeline and nothing plays, so a step goes on
    // without its animation.
    if (engine::Timeline* played = timeline(label)) played->play(animation, false);
}

void ActivityScene::loopNow(std::string_view label, std::string_view animation) {
    if (engine::Timeline* played = timeline(label)) played->play(animation, true);
}

void ActivityScene::pulse(engine::Node* node, const Pulse& beat) {
    Animations::scaleUpDown(node, beat.seconds, beat.peak, beat.rest);
}

engine::Node* ActivityScene::startHidden(engine::Node* node) {
    if (node) node->runAction(engine::fadeOut(0.001f));
    return node;
}

engine::Sprite* ActivityScene::findSprite(std::string_view name) {
    return dynamic_cast<engine::Sprite*>(findNode(name));
}

engine::Action* ActivityScene::runNamed(std::string_view name, engine::Node* node, engine::Action* script) {
    // Stopping comes before the null test, so a call without a node still ends the script that
    // runs under this name.
    stopNamed(name);
    if (!node) return nullptr;
    engine::Action* running = node->runAction(script);
    namedScripts_[std::string(name)] = NamedScript{node, running};
    return running;
}

void ActivityScene::stopNamed(std::string_view name) {
    auto found = namedScripts_.find(std::string(name));
    if (found == namedScripts_.end()) return;
    // Both handles are weak: if the script has run out or its node has gone, there is nothing to
    // stop and only the entry is erased.
    engine::Node* node = found->second.node.get();
    engine::Action* action = found->second.action.get();
    if (node && action) node->stopAction(action);
    namedScripts_.erase(found);
}

bool ActivityScene::firstPressThisStep() {
    // Two fingers landing in step 120: the first finds another number stored, writes 120 and gets
    // true; the second finds 120 and gets false. A press in step 121 counts again. Asking uses up
    // the step, so call this only once a press is really going to be answered.
    long long step = engine::Stage::instance().stepCount();
    if (step == pressedAtStep_) return false;
    pressedAtStep_ = step;
    return true;
}

engine::Node* ActivityScene::findNode(std::string_view name) {
    if (name.empty()) return nullptr;
    // Only the first slash splits the name: for "a/b/c", "a" is looked up by the plain rules below
    // and "b/c" is followed as a path from there. A leading slash leaves an empty first part,
    // which gives nullptr.
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        engine::Node* first = findNode(name.substr(0, slash));
        return first ? first->childByPath(name.substr(slash + 1)) : nullptr;
    }
    if (sceneRoot) {
        if (engine::Node* child = sceneRoot->childByName(name)) return child;
    }
    return findDescendant(name);
}

void ActivityScene::runTimelines() {
    for (const TimelineRow& row : timelineRows()) {
        engine::Node* node = row.node ? findNode(row.node) : sceneRoot;
        if (!node) {
            engine::logLine("%s: no node %s for the timeline %s", className(), row.node, row.label);
            continue;
        }
        // Each row gets a timeline of its own, even when rows share a file or a node, so their
        // animations can run side by side.
        engine::Timeline* timeline = engine::SceneFile::createTimeline(row.file);
        node->runAction(timeline);
        // Here the label doubles as the animation's name, so a row with loopsAtOnce must be
        // labelled after an animation in its file, not with a free letter.
        if (row.loopsAtOnce) timeline->play(row.label, true);
        // A label used twice would overwrite the earlier entry, and that timeline could no longer
        // be reached by name.
        timelines_[row.label] = timeline;
    }
}

engine::Timeline* ActivityScene::timeline(std::string_view label) {
    auto found = timelines_.find(std::string(label));
    if (found != timelines_.end()) return found->second.get();
    if (std::find(toldMissingTimelines_.begin(), toldMissingTimelines_.end(), label) == toldMissingTimelines_.end()) {
        toldMissingTimelines_.emplace_back(label);
        // A string_view need not end in a null character, so the length is passed along; %.*s
        // takes it as an int.
        engine::logLine("%s: no timeline %.*s in the table", className(), int(label.size()), label.data());
    }
    return nullptr;
}

void ActivityScene::addEyeLens(engine::Node* princess) {
    if (!princess) return;
    engine::Node* lens = princess->childByPath(PrincessRig::lensPath);
    if (!lens) {
        engine::logLine("%s: the princess has no eye lens at %s", className(), PrincessRig::lensPath);
        return;
    }
    // The rest position is read once, here, so add the lens before the eyes have followed a
    // finger; otherwise restEyes would return it to a shifted place.
    eyeLenses_.push_back(EyeLens{lens, lens->position()});
}

void ActivityScene::followWithEyes(engine::Vec2 point) {
    for (const EyeLens& eye : eyeLenses_) Animations::iMover(eyeAmplitude, eye.lens, eye.lensHome, point);
}

void ActivityScene::placeHand(engine::Vec2 point) {
    // The nudge moves from where it started, so it starts again at the new place
    // (else it would pull the hand back to the old one).
    if (!pointingHand) return;
    // Ends whatever runs on the hand, not just the nudge, so any other script for it has to be
    // started after placeHand.
    pointingHand->stopAllActions();
    pointingHand->setPosition(point);
    Animations::shakeNodeEase(pointingHand, 0, -5, 0.5f);
}

void ActivityScene::restEyes() {
    for (const EyeLens& eye : eyeLenses_) eye.lens->setPosition(eye.lensHome);
}

// The box is in the space of the node's parent and onTouchBegan passes a point in layer space, so
// the test fits nodes whose parent shares the layer's coordinates.
bool ActivityScene::hits(const engine::Node* node, engine::Vec2 point) {
    if (!node) return false;
    // A button shrunk to nothing (back and next under the popup) is a box of no size at
    // its centre; a finger right on that point must not find it.
    engine::Rect box = node->boundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}

// The two boxes are compared as they are, so the parents of both nodes must share one coordinate
// space for the answer to mean anything.
bool ActivityScene::overlaps(const engine::Node* a, const engine::Node* b) {
    return a && b && a->boundingBox().intersectsRect(b->boundingBox());
}

bool ActivityScene::isShown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->parent()) {
        if (!n->isVisible()) return false;
    }
    // A null node skips the loop and must not count as shown, hence this test in place of a plain
    // true.
    return node != nullptr;
}

void ActivityScene::burstAt(engine::ParticleSystem* effect, engine::Vec2 point) {
    if (!effect) return;
    // Moved first, so that the restarted burst gives off its first particles at the new point.
    effect->setPosition(point);
    effect->restart();
}

// --- leaving ----------------------------------------------------------------------------

engine::Scene* ActivityScene::sceneOfLevel(unsigned level) const {
    // Level numbers begin at 1, which leaves 0 in a row's back or next free to mean the level
    // selection.
    return level == 0 ? GamePlaySceneSelection::createScene() : app::createLevelScene(level);
}

void ActivityScene::leaveBack() {
    // Back stops the scene where it is (scripts, and sounds unless the row keeps them)
    // before the click.
    const app::LevelInfo* row = app::levelInfo(frame_.level);
    // In order, the flags stop the scripts, stop the sounds unless the variant keeps them, and
    // play the click. Without a row the touch leads nowhere and the level stays.
    if (row) leaveTo(row->back, true, !variant_.backKeepsSounds, true);
}

void ActivityScene::leaveNext() {
    const app::LevelInfo* row = app::levelInfo(frame_.level);
    // Next lets scripts and sounds run on into the transition; the loops this scene started end in
    // onExitTransitionDidStart.
    if (row) leaveTo(row->next, false, false, frame_.clickOnNext);
}

void ActivityScene::leaveTo(unsigned level, bool stopScripts, bool stopSounds, bool click) {
    // The gate closes first, so a second tap cannot begin another exit. The click has to follow
    // stopAllEffect, which would cut it off.
    disableSceneTouch();
    if (stopScripts) stopAllActions();
    if (stopSounds) stopAllEffect();
    if (click) playEffect(clickSound);
    // The new scene registers its own listeners when it is built, after this.
    engine::EventDispatcher::instance().removeAllEventListeners();
    runWithInterScene(sceneOfLevel(level));
}

// --- end of the activity --------------------------------------------------------------------

LevelUp* ActivityScene::finishActivity() {
    const Popup& how = frame_.popup;
    if (!how.exists()) return nullptr;
    LevelUp* popup = LevelUp::createLevelUp(nullptr, this, int(frame_.level));
    // Leaves before anything has changed: without a popup finished_ stays false and back and next
    // keep their size, so the child still has a way on.
    if (!popup) return nullptr;
    finished_ = true;  // no more hints: the popup is the way on
    popup->setName("levelUp");
    addChild(popup, 20);
    // Shrunk to nothing, back and next can no longer be hit.
    auto shrinkButtons = [this] {
        if (backButton) backButton->setScale(0);
        if (nextButton) nextButton->setScale(0);
    };
    // With a delay of 2 and AtOnce, back and next are gone during the two seconds of waiting; with
    // WhenShown they can still be tapped until the popup appears.
    if (how.buttons == ButtonsGo::AtOnce) shrinkButtons();
    engine::WeakHandle<LevelUp> shown(popup);
    engine::WeakHandle<ActivityScene> self(this);
    // By the time the wait is over the scene may be gone, and shrinkButtons holds a plain this, so
    // the handles are tested before it is called. The popup row is captured by value, so the
    // callback does not depend on the local reference.
    popup->runAction(engine::sequence({engine::wait(how.delay), engine::call([shown, self, how, shrinkButtons] {
                                           if (!shown.alive() || !self.alive()) return;
                                           if (how.buttons == ButtonsGo::WhenShown) shrinkButtons();
                                           shown.get()->showLevel();
                                       })}));
    return popup;
}

// --- the camera ------------------------------------------------------------------------------

ActivityScene::FrameNodes ActivityScene::frameNodes() const {
    // Filled by position, so the order must match the fields of FrameNodes. All six convert to
    // Node*, and a swapped pair would still compile.
    return {backButton, nextButton, explosionEffect, sparkEffect, pointingHand, soundMenu};
}

void ActivityScene::showSoundButton() {
    if (!soundMenu) return;
    soundMenu->setVisible(true);
    soundMenu->setEnabled(true);
}

PoolCamera& ActivityScene::addPoolCamera() {
    auto camera = std::make_unique<PoolCamera>(*this);
    // Taken before the move, which leaves the local pointer empty. The object itself stays where
    // it is, so the reference is good while camera_ holds it; adding another camera destroys this
    // one.
    PoolCamera& added = *camera;
    camera_ = std::move(camera);
    return added;
}

SavingCamera& ActivityScene::addSavingCamera(engine::Vec2 at, int z) {
    auto camera = std::make_unique<SavingCamera>(*this, at, z);
    SavingCamera& added = *camera;
    camera_ = std::move(camera);
    return added;
}

void ActivityScene::onScreenShot(bool succeeded, const std::string& path) {
    // A capture finishes some time after the touch that asked for it. If the scene is leaving or
    // no longer running by then, a failure is dropped just like a success, and no camera is
    // restored.
    if (leaving_ || !isRunning()) return;
    if (camera_) camera_->onScreenShot(succeeded, path);
}
