/*
 * Chains the steps of the pool repair so that one tool's finished work leads to the next. The
 * nodes are looked up first and put into the layer after that, then tile 1 is armed; every later
 * tool is armed by the step before it, mostly from inside that step's storyboard, so the animation
 * also sets when the child may go on. Floor and glass tiles share one flight that the callers
 * extend, while the chair and cleaning steps work on nodes kept in members. The last step hands
 * over to the frame, which ends the activity.
 */
#include "activities/GamePlaySceneRenovation.h"

#include "engine/actions/Action.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* tilesSound = "sounds/pool-repairing/put-tiles-on-place.mp3";
constexpr const char* glassSound = "sounds/pool-repairing/put-glasses-on-place.mp3";
constexpr const char* glueSound = "sounds/pool-repairing/glue-drop.mp3";
constexpr const char* hammerSound = "sounds/HammerSound.mp3";
constexpr const char* tilesDoneSpeech = "sounds/pool-repairing/speaking/when-tiles-pacing-done.mp3";
constexpr const char* glassDoneSpeech = "sounds/pool-repairing/speaking/when-arranged-glass.mp3";
constexpr const char* chairFineSpeech = "sounds/pool-repairing/speaking/chair-is-fine.mp3";
constexpr const char* cleaningDoneSpeech = "sounds/pool-repairing/speaking/when-cleaning-done.mp3";

}  // namespace

engine::Scene* GamePlaySceneRenovation::createScene() { return createActivityScene<GamePlaySceneRenovation>(); }

GamePlaySceneRenovation* GamePlaySceneRenovation::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneRenovation>(world);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneRenovation::buildActivity() {
    sceneRoot = engine::SceneFile::createNode(frameRow.sceneFile);
    auto child = [this](const char* name) { return sceneRoot->childByName(name); };
    // The laid pieces are separate nodes of the scene, hidden until layTile swaps them for the
    // dragged tile.
    for (const Tile& tile : floorTiles) {
        if (engine::Node* laid = child(tile.laid)) laid->setVisible(false);
    }
    glueTube = child("gillow");
    chairLeg = child("leg");
    hammer = child("hammer");
    brokenChair = child("chair");
    mendedChair = child("chair1");
    // Stays out of sight until useHammer shows it in place of the broken chair.
    if (mendedChair) mendedChair->setVisible(false);
    umbrella = child("umbrella");
    shelves = {child("shelf2"), child("shelf3")};
    chairCloseUp = child("bg1");
    startHidden(chairCloseUp);
    dirt = child("dust");
    puddle = child("water");
    duster = child("duster");
    wiper = child("wiper");
}

void GamePlaySceneRenovation::placeActivity() {
    // Needs the sceneRoot that buildActivity loaded, so it can only run after it.
    sceneRoot->setPosition(0, 0);
    addChild(sceneRoot, 0);
    princess = engine::SceneFile::createNode("girl.csb");
    // The "girl.csb" rows of timelineTable look for their node under this name; change both
    // together.
    princess->setName("princess");
    princess->setPosition(180, -140);
    princess->setScale(0.4f);
    addChild(princess, 5);
    addEyeLens(princess);
}

void GamePlaySceneRenovation::startActivity() {
    // Tile 1 may be taken at once, while the tiles still slide in: they settle when it
    // is picked up, so the arrival no longer pulls the held tile back.
    arm(floorTiles[0].tool, [this] { layFloorTile(0); }).onPickUp([this] {
        engine::Timeline* arriving = timeline("tileMoveAni");
        if (arriving && arriving->isPlaying()) arriving->gotoFrameAndPause(arriving->endFrame());
    });
    // The slide starts at 0.9 s and the idle loop is due at 1.9 s. Tile 1 has been armed all that
    // time, so its state has to be checked again before the loop starts.
    script()
        .wait(0.9f)
        .play("tileMoveAni")
        .wait(1.0f)
        .then([this] {
            // A tile held or laid by now keeps its lifted or laid look.
            const ArmedTool* tile = armedTool(floorTiles[0].tool);
            engine::Timeline* idle = timeline("tile1Ani");
            if (tile && !tile->isHeld() && idle) idle->play("tile1Ani", true);
        })
        .runOn(this);
    // The princess says hello and comes alive.
    script()
        .wait(0.9f)
        .play("lipsAni")
        .wait(1.5f)
        .loop("eyeBlinkAni")
        .loop("ballAni")
        .loop("armAni")
        .wait(1.0f)
        .runOn(this);
}

// --- steps 1 to 6: tiles onto the broken floor ----------------------------------------------

Storyboard GamePlaySceneRenovation::layTile(const Tile& tile) {
    // Returns a storyboard that has not started yet: the caller adds its own steps and runs it.
    // The two moves name no node, so it has to be run on the tile's own node.
    engine::Node* node = findNode(tile.tool.node);
    // Drops the tile from its lifted order, 9, so that later tiles in the hand pass above it.
    if (node) node->setLocalZOrder(2);
    Storyboard laying = script();
    laying.moveTo(0.4f, tile.firstPoint).moveTo(0.4f, tile.secondPoint);
    // Only floor tiles have a laid piece. Tile 1 flies to (236, 230), then to (328.31, 292.6), and
    // after 0.8 s "tile1" gives way to "tile11". A glass tile has nullptr here and stays visible
    // where it landed.
    if (tile.laid) {
        laying.then([node] { node->setAnchorPoint(engine::Vec2(0, 0)); }).hide(node).show(findNode(tile.laid));
    }
    return laying;
}

void GamePlaySceneRenovation::layFloorTile(int index) {
    // Valid for index 0 and 1 only, because the entry after it is read; the last tile goes to
    // floorDone instead.
    const Tile& next = floorTiles[size_t(index) + 1];
    layTile(floorTiles[size_t(index)])
        .sound(tilesSound)
        .loop(next.tool.idle)
        .burst(explosionEffect)
        .arm(next.tool,
             [this, index] {
                 // Runs when tile index + 1 has been dropped. With index 0, 2 < 3 holds and tile 2
                 // is laid by layFloorTile(1); with index 1, 3 < 3 fails and tile 3 goes to
                 // floorDone.
                 if (index + 2 < int(floorTiles.size())) layFloorTile(index + 1);
                 else floorDone();
             })
        .runOn(findNode(floorTiles[size_t(index)].tool.node));
}

void GamePlaySceneRenovation::floorDone() {
    const Tile& last = floorTiles.back();
    // Outside the storyboard, so the shelves vanish as tile 3 starts its flight, not when it
    // lands.
    for (engine::Node* shelf : shelves) {
        if (shelf) shelf->setVisible(false);
    }
    const Tile& glass = glassTiles[0];
    // After the 0.8 s flight the first glass slides in, and it is armed 1 s later, once its
    // arrival has had time to play.
    layTile(last)
        .burst(explosionEffect)
        .sound(tilesSound)
        .sound(tilesDoneSpeech)
        .burst(explosionEffect)
        .play(glass.arrival)
        .wait(1.0f)
        .loop(glass.tool.idle)
        .arm(glass.tool, [this] { layGlassTile(0); })
        .wait(0.5f)
        .sound("sounds/expressions/1.mp3")
        .runOn(findNode(last.tool.node));
}

void GamePlaySceneRenovation::layGlassTile(int index) {
    // The same index rule as in layFloorTile: 0 or 1. Unlike the floor tiles, which slide in
    // together at the start, each glass has its own arrival animation, so a 1 s wait comes before
    // the next one is armed.
    const Tile& next = glassTiles[size_t(index) + 1];
    layTile(glassTiles[size_t(index)])
        .play(next.arrival)
        .burst(explosionEffect)
        .sound(glassSound)
        .wait(1.0f)
        .loop(next.tool.idle)
        .arm(next.tool,
             [this, index] {
                 if (index + 2 < int(glassTiles.size())) layGlassTile(index + 1);
                 else glassDone();
             })
        .runOn(findNode(glassTiles[size_t(index)].tool.node));
}

void GamePlaySceneRenovation::glassDone() {
    const Tile& last = glassTiles.back();
    // Raised at once, above the princess's order of 5, before the close-up fades in.
    for (engine::Node* node : {chairCloseUp, brokenChair, chairLeg}) {
        if (node) node->setLocalZOrder(8);
    }
    layTile(last)
        .play("gilloMoveAni")
        .burst(explosionEffect)
        .sound(glassDoneSpeech)
        .sound(glassSound)
        .wait(1.8f)
        .loop("gilloAni")
        .arm(glueTool, [this] { useGlue(); })
        // The close-up of the chair: the princess steps out of the picture.
        .hide(princess)
        .start(chairCloseUp, engine::fadeIn(1.0f))
        .hide(umbrella)
        .wait(1.0f)
        .then([this] {
            // Moved once the 1 s fade has run. The glue is already armed by then, but useGlue
            // takes 3.5 s before it arms the leg, so even after a quick tap the leg is in place
            // before it can be picked up.
            chairLeg->setPosition(173, 80);
            brokenChair->setPosition(458, 194);
        })
        .wait(0.5f)
        .sound("sounds/expressions/2.mp3")
        .runOn(findNode(last.tool.node));
}

// --- steps 7 to 9: the chair -----------------------------------------------------------------

void GamePlaySceneRenovation::useGlue() {
    playNow("giloAni1");
    // The glue sound loops, so it has to be stopped explicitly; that happens before the completion
    // chime, which would otherwise be cut off too. The leg is armed after 0.5 + 2.0 + 1.0 = 3.5 s.
    script()
        .play("giloAni1")
        .wait(0.5f)
        .loopSound(glueSound)
        .wait(2.0f)
        .stopSounds()
        .wait(1.0f)
        .sound(completionSound)
        .burst(explosionEffect)
        .start(glueTube, engine::moveTo(0.5f, engine::Vec2(1190, 270)))
        .then([this] { pulse(chairLeg); })
        .arm(chairLegTool, [this] { fitChairLeg(); })
        .runOn(this);
}

void GamePlaySceneRenovation::fitChairLeg() {
    // Gives the leg a fixed size for the flight, whatever scale it had when it was dropped.
    chairLeg->setScale(0.7f);
    // Run on chairLeg because the two moves name no node; the hammer's move names its own.
    script()
        .moveTo(0.4f, engine::Vec2(367, 120))
        .moveTo(0.4f, engine::Vec2(397, 93))
        .burst(explosionEffect)
        .wait(0.8f)
        .start(hammer, engine::moveTo(0.5f, engine::Vec2(950, 286)))
        .then([this] { pulse(hammer); })
        .arm(hammerTool, [this] { useHammer(); })
        .wait(0.5f)
        .sound("sounds/expressions/3.mp3")
        .runOn(chairLeg);
}

void GamePlaySceneRenovation::useHammer() {
    // The knocking sound starts at 1.1 s and stops at 3.3 s, as the leg begins to turn. The three
    // fade-outs start together and the 1 s wait after them covers their length, so the mended
    // chair and the princess appear only once the close-up is gone.
    script()
        // The hammer knocks the leg in.
        .wait(0.3f)
        .play("hammerAni")
        .wait(0.8f)
        .loopSound(hammerSound)
        .wait(2.2f)
        // The leg turns into place.
        .start(chairLeg, engine::rotateTo(0.3f, -32.23f))
        .stopSounds()
        .start(chairLeg, engine::moveTo(0.5f, engine::Vec2(392.47f, 102.05f)))
        .burst(explosionEffect)
        .sound(completionSound)
        // The close-up closes.
        .wait(1.0f)
        .start(chairCloseUp, engine::fadeOut(1.0f))
        .start(brokenChair, engine::fadeOut(1.0f))
        .start(chairLeg, engine::fadeOut(1.0f))
        .wait(1.0f)
        // The mended chair is back on the terrace; the duster comes.
        .sound(chairFineSpeech)
        .show(mendedChair)
        .show(princess)
        .start(mendedChair, engine::moveTo(0.5f, engine::Vec2(511, 495)))
        .start(hammer, engine::moveTo(0.5f, engine::Vec2(1190, 301)))
        .then([this] { pulse(duster, {0.6f, 0.5f, 0.6f}); })
        .arm(dusterTool, [this] { finishDusting(); }, [](ArmedTool& tool) { scaledInHand(tool, 0.7f, 0.5f); })
        .start(duster, engine::moveTo(0.5f, dusterTool.home.at))
        .runOn(this);
}

// --- steps 10 and 11: cleaning ----------------------------------------------------------------

void GamePlaySceneRenovation::scaledInHand(ArmedTool& tool, float lifted, float atRest) {
    // The callbacks outlive this call and may run after the node is gone, so they hold a weak
    // handle and check it each time.
    engine::WeakHandle<engine::Node> node(tool.node());
    tool.onPickUp([node, lifted] {
        if (engine::Node* held = node.get()) held->setScale(lifted);
    });
    // With 0 no let-go callback is added. The duster passes 0.5 and shrinks back from 0.7; the
    // wiper passes 0 and only gets its 0.6 on pick-up.
    if (atRest <= 0) return;
    tool.onLetGo([node, atRest] {
        if (engine::Node* laid = node.get()) laid->setScale(atRest);
    });
}

void GamePlaySceneRenovation::finishDusting() {
    duster->setLocalZOrder(2);
    // The cleaning loop stops first, so the chime is heard.
    stopAllEffect();
    playEffect(completionSound);
    // The scrubbing ends while up to 50 of the dirt's opacity may remain; this clears the rest.
    dirt->setOpacity(0);
    // Puts the duster back beside the pool from wherever the last stroke left it, at its resting
    // size, ready to slide out.
    duster->setPosition(871, 322);
    duster->setScale(0.5f);
    // The wiper answers at once, while it still slides in.
    scaledInHand(arm(wiperTool, [this] { finishWiping(); }), 0.6f, 0);
    explosionEffect->restart();
    playEffect(cleaningDoneSpeech);
    // The duster leaves at 0.9 s and the wiper slides in at 1.4 s.
    script()
        .wait(0.9f)
        .start(duster, engine::moveTo(0.4f, engine::Vec2(1066, 326)))
        .wait(0.5f)
        .start(wiper, engine::moveTo(0.4f, wiperTool.home.at))
        .then([this] { pulse(wiper, {0.5f, 0.8f, 0.6f}); })
        .runOn(this);
}

void GamePlaySceneRenovation::finishWiping() {
    wiper->setLocalZOrder(2);
    // The cleaning loop stops first, so the chime is heard.
    stopAllEffect();
    playEffect(completionSound);
    puddle->setOpacity(0);
    wiper->setPosition(wiperTool.home.at);
    explosionEffect->restart();
    playEffect(cleaningDoneSpeech);
    // The wiper slides out from 0.9 s to 1.3 s.
    script().wait(0.9f).start(wiper, engine::moveTo(0.4f, engine::Vec2(1148, 280))).runOn(this);
    // Called at once rather than from the script: the popup has its own delay of 1.2 s in
    // frameRow.
    finishActivity();
}
