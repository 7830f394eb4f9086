#include "activities/GamePlaySceneMakeUp.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Sprite.h"
#include "services/LevelUp.h"

namespace {

constexpr const char* sceneFileName = "makeUp.csb";
constexpr const char* princessFile = "girl2.csb";
constexpr const char* hairPath = "centerBone/headBone/hairBone/";
constexpr const char* showerSound = "sounds/hair-colouring/hand-shower.wav";
constexpr const char* dryerSound = "sounds/hair-colouring/dryer.mp3";
constexpr const char* colouringSound = "sounds/hair-colouring/doing-colouring.mp3";
constexpr const char* atLastSpeech = "sounds/hair-colouring/speaking/at-last.mp3";
// Every tool's timeline shows the tool lifted on this frame.
constexpr int liftedFrame = 20;
constexpr float popupDelay = 10.0f;

std::string numbered(const char* prefix, size_t index, const char* suffix = "") {
    return prefix + std::to_string(index + 1) + suffix;
}

}  // namespace

const ActivityFrame GamePlaySceneMakeUp::frameRow{
    "GamePlaySceneMakeUp",
    2,
    sceneFileName,
    true,
    {60, 580},
    {900, 580},
    {900, 45},
    nullptr,  // two lines of its own
    1,        // back: pool repair
    3,        // next: spa
    false,
    popupDelay,
    {365, 369},
    7,
};

const std::array<GamePlaySceneMakeUp::RollerRow, 6> GamePlaySceneMakeUp::rollerRows{{
    // start, home, hand, waypoint, seat, sound, spark
    {{17, 135}, {17, 135}, {365, 369}, {444, 500}, {344, 325}, "sounds/hair-colouring/addRol1.mp3", SparkStop::EveryMove},
    {{-228, 144}, {28, 144}, {327, 299}, {440, 400}, {323, 251}, "sounds/hair-colouring/addRol2.mp3", SparkStop::EveryMove},
    {{-217, 144}, {17, 144}, {370, 284}, {440, 400}, {351, 228}, "sounds/hair-colouring/addRol2.mp3", SparkStop::EveryMove},
    {{-215, 142}, {15, 142}, {584, 357}, {640, 440}, {567, 307}, "sounds/hair-colouring/addRol3.mp3", SparkStop::OnArrival},
    {{-226, 147}, {26, 147}, {581, 294}, {640, 340}, {559, 222}, "sounds/hair-colouring/addRol4.mp3", SparkStop::OnArrival},
    {{-217, 134}, {17, 134}, {581, 294}, {640, 340}, {533, 243}, "sounds/hair-colouring/addRol4.mp3", SparkStop::Never},
}};

engine::Scene* GamePlaySceneMakeUp::createScene() { return createActivityScene<GamePlaySceneMakeUp>(); }

GamePlaySceneMakeUp* GamePlaySceneMakeUp::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneMakeUp>(world);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneMakeUp::buildActivity() {
    rollers[0].rollerReady = true;

    sceneRoot = engine::SceneFile::createNode(sceneFileName);
    headZone = sceneRoot->childByName("head");
    // An invisible drop target: only its box counts.
    if (headZone) headZone->setOpacity(0);
    showerStand = sceneRoot->childByName("shower");
    dryer = sceneRoot->childByName("dryer");
    brush = sceneRoot->childByName("brush");
    showerIdle = engine::SceneFile::createTimeline("shower.csb");
    dryerIdle = engine::SceneFile::createTimeline("dryer.csb");
    brushIdle = engine::SceneFile::createTimeline("dBrush.csb");

    princess = engine::SceneFile::createNode(princessFile);
    princess->setName("princess");
    princessLips = engine::SceneFile::createTimeline(princessFile);
    princessBlink = engine::SceneFile::createTimeline(princessFile);
    addEyeLens(princess);
    for (size_t i = 0; i < rollers.size(); ++i) {
        rollers[i].inHair = princess->childByPath(std::string(hairPath) + numbered("roll", i));
        if (rollers[i].inHair) rollers[i].inHair->setVisible(false);
    }
    const char* colours[] = {"color1", "color1_0", "color2", "color3", "color4"};
    for (size_t i = 0; i < colourLayers.size(); ++i) {
        colourLayers[i] = princess->childByPath(std::string(hairPath) + colours[i]);
        if (colourLayers[i]) colourLayers[i]->runAction(engine::fadeOut(0.001f));
    }
    waterDrops = princess->childByPath(std::string(hairPath) + "waterDrops");
    if (waterDrops) waterDrops->setVisible(false);

    for (size_t i = 0; i < rollers.size(); ++i) {
        std::string file = numbered("roll", i, ".csb");
        rollers[i].node = engine::SceneFile::createNode(file);
        rollers[i].node->setName(numbered("freeRoller", i));
        rollers[i].idle = engine::SceneFile::createTimeline(file);
    }
    showerInUse = engine::SceneFile::createNode("shower1.csb");
    showerInUse->setName("showerInUse");
    showerSpray = engine::SceneFile::createTimeline("shower1.csb");
    showerPicture = engine::Sprite::create("spaw/shower1.png");
    showerPicture->setName("showerPicture");
    dryerInUse = engine::SceneFile::createNode("dryer1.csb");
    dryerInUse->setName("dryerInUse");
    dryerBlow = engine::SceneFile::createTimeline("dryer1.csb");
    brushInUse = engine::SceneFile::createNode("dBrush1.csb");
    brushInUse->setName("brushInUse");
    brushPaint = engine::SceneFile::createTimeline("dBrush1.csb");

    // Not part of this scene's steps: the bubbles wait, stopped, in the middle.
    engine::ParticleSystem* bubbleEffect = engine::ParticleSystem::create("particles/bubble.plist");
    bubbleEffect->setName("bubbleEffect");
    bubbleEffect->setPosition(480, 320);
    addChild(bubbleEffect, 10);
    bubbleEffect->stop();
}

void GamePlaySceneMakeUp::placeActivity() {
    sceneRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sceneRoot->setPosition(480, 320);
    addChild(sceneRoot, 0);

    princess->setPosition(480, -160);
    princess->setScale(0.5f);
    addChild(princess, 2);
    princess->runAction(princessLips);
    princess->runAction(princessBlink);

    for (size_t i = 0; i < rollers.size(); ++i) {
        rollers[i].node->setPosition(rollerRows[i].start);
        addChild(rollers[i].node, 6);
        rollers[i].node->runAction(rollers[i].idle);
    }
    showerPicture->setPosition(showerPictureHome);
    showerPicture->setVisible(false);
    addChild(showerPicture, 7);

    auto placeInUse = [this](engine::Node* tool, engine::Vec2 at, engine::Timeline* timeline) {
        tool->setPosition(at);
        tool->setVisible(false);
        addChild(tool, 7);
        tool->runAction(timeline);
    };
    placeInUse(showerInUse, {38.11f, -14.29f}, showerSpray);
    if (showerStand) showerStand->runAction(showerIdle);
    placeInUse(dryerInUse, {4.59f, -4.59f}, dryerBlow);
    if (dryer) dryer->runAction(dryerIdle);
    placeInUse(brushInUse, {0, 4.07f}, brushPaint);
    if (brush) brush->runAction(brushIdle);
}

void GamePlaySceneMakeUp::startActivity() {
    script()
        .wait(0.9f)
        .play(princessLips, "lipsAni")
        .wait(1.0f)
        .loop(princessBlink, "eyeBlinkAni")
        .loop(rollers[0].idle, "rollAni1")
        .wait(1.0f)
        .runOn(this);
}

void GamePlaySceneMakeUp::sayOpeningLines() {
    script()
        .sound("sounds/hair-colouring/speaking/start.mp3")
        .wait(3.1f)
        .sound("sounds/hair-colouring/speaking/rollers-apply.mp3")
        .runOn(this);
}

// --- steps 1 to 6: rollers -------------------------------------------------------------------

void GamePlaySceneMakeUp::flyRollerOntoHead(int index) {
    const RollerRow& row = rollerRows[size_t(index)];
    Roller& roller = rollers[size_t(index)];
    Storyboard flight = script();
    flight.moveTo(0.4f, row.waypoint)
        .moveTo(0.4f, row.seat)
        .act(engine::rotateTo(0.4f, 180))
        // Set in the hair.
        .hide(roller.node)
        .show(roller.inHair)
        .burst(explosionEffect)
        .sound(row.dropSound)
        .wait(0.5f);
    if (index + 1 < int(rollers.size())) {
        Roller& next = rollers[size_t(index) + 1];
        flight.start(next.node, engine::moveTo(0.4f, rollerRows[size_t(index) + 1].home))
            .wait(0.5f)
            .loop(next.idle, numbered("rollAni", size_t(index) + 1))
            .then([&next] { next.rollerReady = true; });
    } else {
        // All six set: the dryer comes into view and the shower calls.
        flight.start(dryer, engine::moveTo(0.3f, engine::Vec2(11.47f, 128.49f)))
            .wait(0.5f)
            .loop(showerIdle, "showerAni")
            .then([this] { showerReady = true; });
    }
    flight.runOn(roller.node);
}

// --- steps 7 to 9: shower, dryer, brush ---------------------------------------------------------

void GamePlaySceneMakeUp::startToolSound(const char* path) {
    if (toolSoundLooping) return;
    toolSoundLooping = true;
    playEffect(path, true);
}

void GamePlaySceneMakeUp::rinseWithShower() {
    startToolSound(showerSound);
    script()
        .wait(0.3f)
        .hide(showerPicture)
        .show(showerInUse)
        .sound("sounds/expressions/1.mp3")
        .play(showerSpray, "showerAni1")
        .wait(1.0f)
        .show(waterDrops)
        .wait(3.0f)
        .stopSounds()
        .then([this] { toolSoundLooping = false; })
        .burst(explosionEffect)
        .sound(completionSound)
        .sound(atLastSpeech)
        // The shower goes back onto its stand.
        .show(showerPicture)
        .hide(showerInUse)
        .start(showerPicture, engine::moveTo(0.4f, showerPictureHome))
        .wait(0.2f)
        .show(showerStand)
        .hide(showerPicture)
        .loop(dryerIdle, "dryAni")
        .then([this] { dryerReady = true; })
        .runOn(this);
}

void GamePlaySceneMakeUp::useDryer() {
    playEffect(clickSound);
    dryerReady = false;
    dryerIdle->gotoFrameAndPause(liftedFrame);
    dryer->setVisible(false);
    dryerInUse->setVisible(true);
    dryerBlow->play("dryAni1", false);
    startToolSound(dryerSound);
    script()
        .wait(10.5f)
        .sound("sounds/expressions/3.mp3")
        .hide(dryerInUse)
        .show(dryer)
        .burst(explosionEffect)
        .stopSounds()
        .then([this] { toolSoundLooping = false; })
        .sound(completionSound)
        .sound("sounds/hair-colouring/speaking/when-dryer-use.mp3")
        // The dryer makes way for the brush.
        .wait(0.5f)
        .start(dryer, engine::moveBy(0.3f, engine::Vec2(-200, 0)))
        .wait(0.5f)
        .start(brush, engine::moveTo(0.3f, engine::Vec2(18, 122)))
        .loop(brushIdle, "brushAni")
        .then([this] { brushReady = true; })
        .runOn(this);
    // The hair dries.
    if (waterDrops) waterDrops->runAction(engine::sequence({engine::wait(1.0f), engine::fadeOut(8.0f)}));
}

void GamePlaySceneMakeUp::useBrush() {
    playEffect(clickSound);
    brushReady = false;
    brushIdle->gotoFrameAndPause(liftedFrame);
    brush->setVisible(false);
    brushInUse->setVisible(true);
    brushPaint->play("brushAni1", false);
    script()
        .wait(0.8f)
        .loopSound(colouringSound)
        .sound("sounds/expressions/2.mp3")
        .wait(7.4f)
        .burst(explosionEffect)
        .stopSounds()
        .then([this] { toolSoundLooping = false; })
        .sound(completionSound)
        .sound("sounds/hair-colouring/speaking/when-colour-done.mp3")
        .wait(0.6f)
        .hide(brushInUse)
        .show(brush)
        .wait(0.5f)
        .sound(atLastSpeech)
        .runOn(this);

    // The new colour comes through: four layers together, the last one later.
    auto [color1, color1_0, color2, color3, color4] = colourLayers;
    if (color1) {
        Storyboard colouring = script();
        colouring.wait(1.0f);
        for (engine::Node* layer : {color1, color3, color4, color1_0}) {
            if (layer) colouring.start(layer, engine::fadeIn(5.0f));
        }
        colouring.runOn(color1);
    }
    if (color2) color2->runAction(engine::sequence({engine::wait(7.0f), engine::fadeIn(1.2f)}));

    // The popup is there at once but shows only after the delay; until then back and
    // next still work.
    if (LevelUp* popup = addLevelUp()) {
        engine::WeakHandle<LevelUp> shown(popup);
        script()
            .wait(popupDelay)
            .then([] {})
            .then([this] { shrinkBackAndNext(); })
            .then([shown] {
                if (LevelUp* p = shown.get()) p->showLevel();
            })
            .runOn(popup);
    }
}

// --- touches -------------------------------------------------------------------------------------

bool GamePlaySceneMakeUp::touchBeganOnSet(engine::Vec2 point) {
    burstAt(sparkEffect, point);
    for (size_t i = 0; i < rollers.size(); ++i) {
        Roller& roller = rollers[i];
        if (!roller.rollerReady || !hits(roller.node, point)) continue;
        playEffect(clickSound);
        roller.idle->gotoFrameAndPause(liftedFrame);
        placeHand(rollerRows[i].handAt);
        pointingHand->setVisible(true);
        roller.rollerHeld = true;
    }
    // The shower picture is hidden on the stand, but its box is the shower's zone.
    if (showerReady && hits(showerPicture, point)) {
        playEffect(clickSound);
        showerIdle->gotoFrameAndPause(liftedFrame);
        if (showerStand) showerStand->setVisible(false);
        showerPicture->setVisible(true);
        placeHand(engine::Vec2(488, 447));
        pointingHand->setLocalZOrder(7);
        pointingHand->setVisible(true);
        showerHeld = true;
    }
    if (dryerReady && hits(dryer, point)) useDryer();
    if (brushReady && hits(brush, point)) useBrush();
    return true;
}

void GamePlaySceneMakeUp::touchMovedOnSet(engine::Vec2 point) {
    sparkEffect->setPosition(point);
    followWithEyes(point);
    for (size_t i = 0; i < rollers.size(); ++i) {
        Roller& roller = rollers[i];
        if (!roller.rollerReady || !roller.rollerHeld) continue;
        SparkStop spark = rollerRows[i].spark;
        roller.node->setPosition(point);
        if (spark == SparkStop::EveryMove) sparkEffect->stop();
        // The roller's box, not the finger, has to meet the head.
        if (overlaps(roller.node, headZone)) {
            roller.rollerReady = false;
            roller.rollerHeld = false;
            pointingHand->setVisible(false);
            if (spark == SparkStop::OnArrival) sparkEffect->stop();
            flyRollerOntoHead(int(i));
        }
    }
    if (showerReady && showerHeld) {
        showerPicture->setPosition(point);
        sparkEffect->stop();
        if (overlaps(showerPicture, headZone)) {
            pointingHand->setVisible(false);
            showerReady = false;
            showerHeld = false;
            rinseWithShower();
        }
    }
}

void GamePlaySceneMakeUp::touchEndedOnSet(engine::Vec2) {
    sparkEffect->stop();
    restEyes();
    for (size_t i = 0; i < rollers.size(); ++i) {
        Roller& roller = rollers[i];
        if (!roller.rollerHeld) continue;
        stopAllEffect();
        roller.rollerHeld = false;
        pointingHand->setVisible(false);
        roller.node->setPosition(rollerRows[i].home);
        roller.idle->play(numbered("rollAni", i), true);
    }
    if (showerHeld) {
        stopAllEffect();
        pointingHand->setVisible(false);
        showerHeld = false;
        showerPicture->setPosition(showerPictureHome);
        showerPicture->setVisible(false);
        if (showerStand) showerStand->setVisible(true);
        showerIdle->play("showerAni", true);
    }
}
