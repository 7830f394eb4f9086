#include "activities/ActivityScene.h"

#include <algorithm>

#include "app/LevelTable.h"
#include "bridge/NDKHelper.h"
#include "bridge/exitMenu.h"
#include "engine/actions/Action.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/Texture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "services/LevelUp.h"

#include "frontend/GamePlaySceneSelection.h"
#include "frontend/GamePlaySceneSnapShot.h"

namespace {

constexpr const char* lensPath = "centerBone/headBone/lensBone/lenz";
constexpr float eyeAmplitude = 3.0f;
constexpr float snapshotFadeSeconds = 0.8f;

// The ads work brings loadAd::loadInterAd and exitMenu::createExitMenu; until then the
// frame asks for what is there. (Templates, so that a call that does not exist yet is
// simply not made.)
template <class Ad>
void requestInterstitial(Ad* scene) {
    if constexpr (requires(Ad* ad) { ad->loadInterAd(ad, nullptr); }) scene->loadInterAd(scene, nullptr);
}

template <class Menu = exitMenu>
engine::Node* makeExitMenu(engine::Node* layer) {
    if constexpr (requires { Menu::createExitMenu(nullptr, layer); }) {
        return Menu::createExitMenu(nullptr, layer);
    } else {
        return Menu::create();
    }
}

}  // namespace

ActivityScene::~ActivityScene() = default;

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

    auto& dispatcher = engine::EventDispatcher::instance();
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

    if (frame_.spriteButtons) {
        backButton = engine::Sprite::create("back_btn.png");
        backButton->setName("backButton");
        nextButton = engine::Sprite::create("next_btn.png");
        nextButton->setName("nextButton");
        holdUntilEntry(backButton);
        holdUntilEntry(nextButton);
    }
    playbackGroundMusic("sounds/bg.mp3");
    addSoundButton(frame_.soundButtonAt, this);
    explosionEffect = engine::ParticleSystem::create("particles/explosion.plist");
    explosionEffect->setName("explosionEffect");
    sparkEffect = engine::ParticleSystem::create("particles/tinyExp.plist");
    sparkEffect->setName("sparkEffect");
    pointingHand = engine::Sprite::create("hand-XS.png");
    pointingHand->setName("pointingHand");
    holdUntilEntry(explosionEffect);
    holdUntilEntry(sparkEffect);
    holdUntilEntry(pointingHand);

    buildActivity();
    if (!frame_.spriteButtons && sceneRoot) {
        backButton = sceneRoot->findDescendant("back_btn");
        nextButton = sceneRoot->findDescendant("next_btn");
    }
    return true;
}

void ActivityScene::setPhyWorld(engine::PhysicsWorld* world) {
    physicsWorld = world;
    engine::Size visible = engine::WindowMetrics::visibleSize();
    engine::PhysicsBody* edges = engine::PhysicsBody::createEdgeBox(visible, engine::PhysicsMaterial{}, 3);
    engine::Node* holder = engine::Node::create();
    holder->setName("edgeBox");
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
    auto adopt = [this](engine::Node* node, int z) {
        if (node && !node->parent()) addChild(node, z);
    };
    if (frame_.spriteButtons) {
        backButton->setPosition(frame_.backAt);
        nextButton->setPosition(frame_.nextAt);
        nextButton->setScale(1.0f);
        adopt(backButton, 1);
        adopt(nextButton, 1);
    }
    requestInterstitial(this);
    explosionEffect->setPosition(480, 320);
    sparkEffect->setPosition(480, 320);
    adopt(explosionEffect, 5);
    adopt(sparkEffect, 6);
    explosionEffect->stop();
    sparkEffect->stop();

    placeActivity();

    pointingHand->setPosition(frame_.handAt);
    Animations::shakeNodeEase(pointingHand, 0, -5, 0.5f);
    pointingHand->setVisible(false);
    adopt(pointingHand, frame_.handZ);

    exitMenuLayer = makeExitMenu(this);
    if (exitMenuLayer) {
        exitMenuLayer->setName("exitMenuLayer");
        exitMenuLayer->setGlobalZOrder(10.0f);
        addChild(exitMenuLayer, 30);
    }

    // Covers whatever lies above the 640-high design area (the banner squeeze).
    addBlackMask(this);

    // The tree holds the frame's nodes from here on.
    heldUntilEntry_.clear();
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

void ActivityScene::playEffect(std::string_view path, bool loop) {
    if (!effectsOn) return;
    if (loop && leaving_) return;
    int id = Music::playEffect(path, loop);
    if (loop) ownLoops_.push_back(id);
}

void ActivityScene::stopAllEffect() {
    ownLoops_.clear();
    Music::stopAllEffect();
}

void ActivityScene::stopOwnLoops() {
    if (ownLoops_.empty()) return;
    engine::logLine("%s: leaving, %zu looping sound(s) stopped", frame_.sceneClass, ownLoops_.size());
    for (int id : ownLoops_) engine::Audio::instance().stopEffect(id);
    ownLoops_.clear();
}

// --- touches ---------------------------------------------------------------------------

engine::Vec2 ActivityScene::layerPoint(const engine::Touch* touch) const {
    // The dispatcher hands design coordinates; the layer may be moved by the banner.
    return convertToNodeSpace(touch->location);
}

bool ActivityScene::onTouchBegan(engine::Touch* touch) {
    if (!isSceneTouchEnable()) return false;
    // One finger plays at a time: a second finger put down meanwhile is not claimed,
    // so it can neither drag the held item nor drop it.
    if (activeFinger_ >= 0) return false;
    engine::Vec2 point = layerPoint(touch);
    followWithEyes(point);
    if (hits(backButton, point)) leaveBack();
    if (hits(nextButton, point)) leaveNext();
    bool claimed = touchBeganOnSet(point);
    if (claimed) activeFinger_ = touch->id;
    return claimed;
}

void ActivityScene::onTouchMoved(engine::Touch* touch) {
    if (touch->id != activeFinger_) return;
    // A finger held still is not a move: it neither drags nor scrubs.
    if (touch->location == touch->previousLocation) return;
    touchMovedOnSet(layerPoint(touch));
}

void ActivityScene::onTouchEnded(engine::Touch* touch) {
    if (touch->id != activeFinger_) return;
    activeFinger_ = -1;
    touchEndedOnSet(layerPoint(touch));
}

void ActivityScene::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

void ActivityScene::addEyeLens(engine::Node* princess) {
    if (!princess) return;
    engine::Node* lens = princess->childByPath(lensPath);
    if (!lens) {
        engine::logLine("%s: the princess has no eye lens at %s", frame_.sceneClass, lensPath);
        return;
    }
    eyeLenses.push_back(EyeLens{lens, lens->position()});
}

void ActivityScene::followWithEyes(engine::Vec2 point) {
    for (const EyeLens& eye : eyeLenses) Animations::iMover(eyeAmplitude, eye.lens, eye.lensHome, point);
}

void ActivityScene::placeHand(engine::Vec2 point) {
    // The nudge moves from where it started, so it starts again at the new place
    // (else it would pull the hand back to the old one).
    pointingHand->stopAllActions();
    pointingHand->setPosition(point);
    Animations::shakeNodeEase(pointingHand, 0, -5, 0.5f);
}

void ActivityScene::restEyes() {
    for (const EyeLens& eye : eyeLenses) eye.lens->setPosition(eye.lensHome);
}

bool ActivityScene::hits(const engine::Node* node, engine::Vec2 point) {
    return node && node->boundingBox().containsPoint(point);
}

bool ActivityScene::overlaps(const engine::Node* a, const engine::Node* b) {
    return a && b && a->boundingBox().intersectsRect(b->boundingBox());
}

void ActivityScene::burstAt(engine::ParticleSystem* effect, engine::Vec2 point) {
    if (!effect) return;
    effect->setPosition(point);
    effect->restart();
}

// --- leaving ----------------------------------------------------------------------------

engine::Scene* ActivityScene::sceneOfLevel(unsigned level) const {
    return level == 0 ? GamePlaySceneSelection::createScene() : app::createLevelScene(level);
}

void ActivityScene::leaveBack() {
    // Back stops the scene where it is (scripts and sounds) before the click.
    leaveTo(frame_.backLevel, true, true);
}

void ActivityScene::leaveNext() { leaveTo(frame_.nextLevel, false, frame_.clickOnNext); }

void ActivityScene::leaveTo(unsigned level, bool stopEverything, bool click) {
    bool known = level == 0 || app::levelHasScene(level);
    if (!known) {
        bool& told = level == frame_.backLevel ? toldMissingBack_ : toldMissingNext_;
        if (!told) {
            if (level == 0) {
                engine::logLine("%s: the hub is not in the game yet", frame_.sceneClass);
            } else {
                engine::logLine("%s: level %u is not in the game yet", frame_.sceneClass, level);
            }
        }
        told = true;
        return;
    }
    disableSceneTouch();
    if (stopEverything) {
        stopAllActions();
        stopAllEffect();
    }
    if (click) Music::playEffect(clickSound);
    // The new scene registers its own listeners when it is built, after this.
    engine::EventDispatcher::instance().removeAllEventListeners();
    runWithInterScene(sceneOfLevel(level));
}

// --- end of the activity --------------------------------------------------------------------

LevelUp* ActivityScene::addLevelUp() {
    LevelUp* popup = LevelUp::createLevelUp(nullptr, this, int(frame_.level));
    if (popup) {
        popup->setName("levelUp");
        addChild(popup, 20);
    }
    return popup;
}

void ActivityScene::shrinkBackAndNext() {
    if (backButton) backButton->setScale(0);
    if (nextButton) nextButton->setScale(0);
}

LevelUp* ActivityScene::finishActivity() {
    LevelUp* popup = addLevelUp();
    shrinkBackAndNext();
    if (popup) {
        engine::WeakHandle<LevelUp> shown(popup);
        popup->runAction(engine::sequence({engine::wait(std::max(frame_.levelUpDelay, 0.0f)), engine::call([shown] {
                                               if (LevelUp* p = shown.get()) p->showLevel();
                                           })}));
    }
    return popup;
}

// --- cameras ---------------------------------------------------------------------------------

void ActivityScene::addPoolCamera() {
    cameraButton = engine::Sprite::create("camera.png");
    cameraButton->setName("cameraButton");
    cameraButton->setPosition(740, 568);
    addChild(cameraButton, 3);
    Animations::scaleUpDown(cameraButton, 0.3f, 1.1f, 1.0f);
    photoFrame = engine::Sprite::create("frame.png");
    photoFrame->setName("photoFrame");
    photoFrame->setPosition(480, 480);
    photoFrame->setVisible(false);
    addChild(photoFrame, 10);
    cameraArmed = true;
}

void ActivityScene::addPhotoCamera(engine::Vec2 at) {
    cameraButton = engine::Sprite::create("camera.png");
    cameraButton->setName("cameraButton");
    cameraButton->setPosition(at);
    addChild(cameraButton, 3);
}

void ActivityScene::takePoolPhoto() {
    if (!cameraArmed) return;
    cameraArmed = false;
    captureIsForSnapshot_ = true;
    Music::playEffect("sounds/camera.mp3");
    if (photoFrame) photoFrame->setVisible(true);
    for (engine::Node* node : {static_cast<engine::Node*>(cameraButton), backButton, nextButton,
                               static_cast<engine::Node*>(explosionEffect), static_cast<engine::Node*>(sparkEffect)}) {
        if (node) node->setVisible(false);
    }
    hideSoundBtn();
    engine::WeakHandle<ActivityScene> self(this);
    engine::ScreenCapture::captureScreen(
        photoFile,
        [self](bool ok, const std::string& path) {
            if (ActivityScene* scene = self.get()) scene->onScreenShot(ok, path);
        },
        this);
}

void ActivityScene::takeSavedPhoto() {
    if (!cameraArmed) return;
    cameraArmed = false;
    captureIsForSnapshot_ = false;
    if (cameraButton) cameraButton->setScale(1.0f);
    Music::playEffect("sounds/Camera.mp3");
    engine::WeakHandle<ActivityScene> self(this);
    engine::ScreenCapture::captureScreen(
        photoFile,
        [self](bool ok, const std::string& path) {
            if (ActivityScene* scene = self.get()) scene->onScreenShot(ok, path);
        },
        this);
}

void ActivityScene::onScreenShot(bool succeeded, const std::string& path) {
    // A scene that has begun to leave has nothing more to do with its photo.
    if (leaving_ || !isRunning()) return;
    if (!succeeded) {
        engine::logLine("%s: the photo could not be taken (%s)", frame_.sceneClass, path.c_str());
        restoreAfterFailedCapture();
        return;
    }
    if (!captureIsForSnapshot_) {
        bridge::NDKHelper::sendMessage("savePhoto");
        return;
    }
    engine::Scene* snapshot = GamePlaySceneSnapShot::createScene();
    if (!snapshot) {
        engine::logLine("%s: the photo scene is not in the game yet", frame_.sceneClass);
        restoreAfterFailedCapture();
        return;
    }
    engine::EventDispatcher::instance().removeAllEventListeners();
    engine::Stage::instance().replaceScene(snapshot, snapshotFadeSeconds);
}

void ActivityScene::restoreAfterFailedCapture() {
    // The child gets the way out back, and the camera for another try.
    if (photoFrame) photoFrame->setVisible(false);
    for (engine::Node* node : {static_cast<engine::Node*>(cameraButton), backButton, nextButton}) {
        if (node) node->setVisible(true);
    }
    if (soundMenu) {
        soundMenu->setVisible(true);
        soundMenu->setEnabled(true);
    }
    cameraArmed = true;
}
