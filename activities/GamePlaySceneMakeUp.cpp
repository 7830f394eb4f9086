/*
 * Plays the hair-colouring level as a chain: rollers are set in the hair one after another, then
 * come the shower, the dryer and the brush. Each step runs a timed script that arms the tool for
 * the next one. A tool can have separate nodes for lying ready and for being used, and the steps
 * swap them by visibility. The hair's own rollers, water drops and colour layers start hidden and
 * are revealed as the steps are done. The brush step ends the level.
 */
#include "activities/GamePlaySceneMakeUp.h"

#include <string>

#include "activities/PrincessRig.h"
#include "engine/actions/Action.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* princessFile = "girl2.csb";
constexpr const char* colouringSound = "sounds/hair-colouring/doing-colouring.mp3";
// Used twice: after the shower and as the closing line after the brush.
constexpr const char* atLastSpeech = "sounds/hair-colouring/speaking/at-last.mp3";
constexpr const char* dryerDoneSpeech = "sounds/hair-colouring/speaking/when-dryer-use.mp3";
// The giggle at the dryer's end has this long before the dryer's line (its slot).
constexpr float giggleSeconds = 0.8f;

}  // namespace

engine::Scene* GamePlaySceneMakeUp::createScene() { return createActivityScene<GamePlaySceneMakeUp>(); }

GamePlaySceneMakeUp* GamePlaySceneMakeUp::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneMakeUp>(world);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneMakeUp::buildActivity() {
    sceneRoot = engine::SceneFile::createNode(frameRow.sceneFile);
    // An invisible drop target: only its box counts.
    if (engine::Node* headZone = sceneRoot->childByName("head")) headZone->setOpacity(0);
    showerStand = sceneRoot->childByName("shower");
    dryer = sceneRoot->childByName("dryer");
    brush = sceneRoot->childByName("brush");

    princess = engine::SceneFile::createNode(princessFile);
    princess->setName("princess");
    addEyeLens(princess);
    // Finds a part of the princess's hair by name. Callers check the result, as a part may not be
    // found.
    auto hair = [this](const char* name) { return PrincessRig::hairPart(princess, name); };
    // Each roller exists twice: a free one to drag and one already in the hair. The latter is
    // hidden until flyIntoHair() swaps them.
    for (const Roller& roller : rollers) {
        if (engine::Node* inHair = hair(roller.inHair)) inHair->setVisible(false);
    }
    // The order matters: useBrush() unpacks colourLayers by position into variables with these
    // names, so both lists must be changed together.
    const char* colours[] = {"color1", "color1_0", "color2", "color3", "color4"};
    for (size_t i = 0; i < colourLayers.size(); ++i) {
        colourLayers[i] = hair(colours[i]);
        startHidden(colourLayers[i]);
    }
    waterDrops = hair("waterDrops");
    if (waterDrops) waterDrops->setVisible(false);

    // The versions seen while a tool is working. They are made here, placed hidden by
    // placeActivity(), and shown in exchange for the resting ones.
    showerInUse = engine::SceneFile::createNode("shower1.csb");
    showerInUse->setName("showerInUse");
    showerPicture = engine::Sprite::create("spaw/shower1.png");
    showerPicture->setName("showerPicture");
    dryerInUse = engine::SceneFile::createNode("dryer1.csb");
    dryerInUse->setName("dryerInUse");
    brushInUse = engine::SceneFile::createNode("dBrush1.csb");
    brushInUse->setName("brushInUse");

    // Not part of this scene's steps: the bubbles wait, stopped, in the middle.
    engine::ParticleSystem* bubbleEffect = engine::ParticleSystem::create("particles/bubble.plist");
    bubbleEffect->setName("bubbleEffect");
    bubbleEffect->setPosition(engine::kDesignCentre);
    addChild(bubbleEffect, 10);
    bubbleEffect->stop();
}

void GamePlaySceneMakeUp::placeActivity() {
    sceneRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sceneRoot->setPosition(engine::kDesignCentre);
    addChild(sceneRoot, 0);

    // The layers build up from here: the princess at 2, the free rollers at 6 and the tools at 7,
    // so whatever is being used passes in front of her.
    princess->setPosition(480, -160);
    princess->setScale(0.5f);
    addChild(princess, 2);

    for (size_t i = 0; i < rollers.size(); ++i) {
        // Each free roller is the root of its own file, named after its row.
        engine::Node* roller = engine::SceneFile::createNode("roll" + std::to_string(i + 1) + ".csb");
        // The name from the row is what flyIntoHair() and setRoller() later search for, so it has
        // to be set before any step runs. Files count from 1: rollers[0] comes from "roll1.csb".
        roller->setName(rollers[i].tool.node);
        roller->setPosition(rollers[i].start);
        addChild(roller, 6);
    }
    showerPicture->setPosition(showerTool.home.at);
    showerPicture->setVisible(false);
    addChild(showerPicture, 7);

    // Positions a working tool and keeps it hidden until its step shows it.
    auto placeInUse = [this](engine::Node* tool, engine::Vec2 at) {
        tool->setPosition(at);
        tool->setVisible(false);
        addChild(tool, 7);
    };
    placeInUse(showerInUse, {38.11f, -14.29f});
    placeInUse(dryerInUse, {4.59f, -4.59f});
    placeInUse(brushInUse, {0, 4.07f});
}

void GamePlaySceneMakeUp::startActivity() {
    // The first roller is armed before the greeting script starts, so it does not depend on that
    // script. Its idle animation joins after 1.9 s of waiting.
    arm(rollers[0].tool, [this] { setRoller(0); });
    script()
        .wait(0.9f)
        .play("lipsAni")
        .wait(1.0f)
        .loop("eyeBlinkAni")
        .loop(rollers[0].tool.idle)
        .wait(1.0f)
        .runOn(this);
}

void GamePlaySceneMakeUp::sayOpeningLines() {
    // The second line follows 3.1 s after the first, which leaves the first that long to be heard.
    script()
        .sound("sounds/hair-colouring/speaking/start.mp3")
        .wait(3.1f)
        .sound("sounds/hair-colouring/speaking/rollers-apply.mp3")
        .runOn(this);
}

// --- steps 1 to 6: rollers -------------------------------------------------------------------

Storyboard GamePlaySceneMakeUp::flyIntoHair(const Roller& roller) {
    // Returns the script unfinished and not yet running, so the caller can add what comes next. It
    // must be run on the free roller, because the moves and the turn act on the node it runs on.
    // The flight takes 1.2 s; then the free roller is hidden and its twin in the hair shown in the
    // same place in the script, so the roller seems to stay put.
    engine::Node* free = findNode(roller.tool.node);
    Storyboard flight = script();
    flight.moveTo(0.4f, roller.waypoint)
        .moveTo(0.4f, roller.seat)
        .act(engine::rotateTo(0.4f, 180))
        // Set in the hair.
        .hide(free)
        .show(PrincessRig::hairPart(princess, roller.inHair))
        .burst(explosionEffect)
        .sound(roller.dropSound)
        .wait(0.5f);
    return flight;
}

void GamePlaySceneMakeUp::setRoller(int index) {
    // Needs a following roller, so this is not called for the last one; rollersDone() seats that
    // instead.
    const Roller& next = rollers[size_t(index) + 1];
    flyIntoHair(rollers[size_t(index)])
        .start(findNode(next.tool.node), engine::moveTo(0.4f, next.tool.home.at))
        .wait(0.5f)
        .loop(next.tool.idle)
        .arm(next.tool,
             [this, index] {
                 // With three rollers, setRoller(0) finds 0 + 2 < 3 and leads to setRoller(1);
                 // there 1 + 2 < 3 fails, so dropping the third roller calls rollersDone().
                 if (index + 2 < int(rollers.size())) setRoller(index + 1);
                 else rollersDone();
             })
        .runOn(findNode(rollers[size_t(index)].tool.node));
}

void GamePlaySceneMakeUp::rollersDone() {
    // Seats the last roller, then slides the dryer in early and arms the shower, which is used
    // first.
    const Roller& last = rollers.back();
    flyIntoHair(last)
        .start(dryer, engine::moveTo(0.3f, engine::Vec2(11.47f, 128.49f)))
        .wait(0.5f)
        .loop("showerAni")
        .arm(showerTool, [this] { rinseWithShower(); })
        .runOn(findNode(last.tool.node));
}

// --- steps 7 to 9: shower, dryer, brush ---------------------------------------------------------

void GamePlaySceneMakeUp::rinseWithShower() {
    // The drops appear 1.3 s in and the water runs until 4.3 s. The sounds are stopped before the
    // chime and the spoken line, which would otherwise be cut off with them. The moving picture
    // then gives way to the shower on its stand.
    script()
        .wait(0.3f)
        .hide(showerPicture)
        .show(showerInUse)
        .sound("sounds/expressions/1.mp3")
        .play("showerAni1")
        .wait(1.0f)
        .show(waterDrops)
        .wait(3.0f)
        .stopSounds()
        .burst(explosionEffect)
        .sound(completionSound)
        .sound(atLastSpeech)
        // The shower goes back onto its stand.
        .show(showerPicture)
        .hide(showerInUse)
        .start(showerPicture, engine::moveTo(0.4f, showerTool.home.at))
        .wait(0.2f)
        .show(showerStand)
        .hide(showerPicture)
        .loop("dryAni")
        .arm(dryerTool, [this] { useDryer(); })
        .runOn(this);
}

void GamePlaySceneMakeUp::useDryer() {
    playNow("dryAni1");
    // The giggle comes at 10.5 s. The dryer's line has its own small script, so it falls at 11.3 s
    // without holding up the main one, which is already moving the dryer away. The water drops
    // fade from 1 s to 9 s, so the hair is dry before the dryer stops.
    script()
        .wait(10.5f)
        // The dryer's loop stops first, so the giggle and the chime are heard; the
        // dryer's line follows the giggle.
        .stopSounds()
        .sound("sounds/expressions/3.mp3")
        .hide(dryerInUse)
        .show(dryer)
        .burst(explosionEffect)
        .sound(completionSound)
        .start(this, script().wait(giggleSeconds).sound(dryerDoneSpeech).build())
        // The dryer makes way for the brush.
        .wait(0.5f)
        .start(dryer, engine::moveBy(0.3f, engine::Vec2(-200, 0)))
        .wait(0.5f)
        .start(brush, engine::moveTo(0.3f, engine::Vec2(18, 122)))
        .loop("brushAni")
        .arm(brushTool, [this] { useBrush(); })
        .runOn(this);
    // The hair dries.
    if (waterDrops) waterDrops->runAction(engine::sequence({engine::wait(1.0f), engine::fadeOut(8.0f)}));
}

void GamePlaySceneMakeUp::useBrush() {
    playNow("brushAni1");
    // The sound of colouring loops from 0.8 s to 8.2 s, then the resting brush returns at 8.8 s.
    // The colours run in their own actions below and are timed to fit this.
    script()
        .wait(0.8f)
        .loopSound(colouringSound)
        .sound("sounds/expressions/2.mp3")
        .wait(7.4f)
        .burst(explosionEffect)
        .stopSounds()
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
    // These four layers fade in from 1 s to 6 s. One script on color1 drives them all, so without
    // color1 none of the four appears; any other missing layer is just skipped.
    if (color1) {
        Storyboard colouring = script();
        colouring.wait(1.0f);
        for (engine::Node* layer : {color1, color3, color4, color1_0}) {
            if (layer) colouring.start(layer, engine::fadeIn(5.0f));
        }
        colouring.runOn(color1);
    }
    // Starts at 7 s, after the others are full, and ends at 8.2 s, the moment the burst goes off
    // and the colouring sound stops.
    if (color2) color2->runAction(engine::sequence({engine::wait(7.0f), engine::fadeIn(1.2f)}));
    // Called right away, while the scripts above are still running; it does not wait for the brush
    // to finish.
    finishActivity();
}
