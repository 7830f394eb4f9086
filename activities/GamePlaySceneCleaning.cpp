/*
 * Plays a pool clean-up as a chain of scripts: each runs its moves and sounds, then arms the tool
 * whose callback starts the next one. Rubbish goes into the bin piece by piece, dust is skimmed,
 * toys are netted in two catches, a swimmer crosses, and two girls then squirt in turn without
 * end. buildActivity() fills the members that placeActivity() and the later steps use, so it has
 * to run first. A script's bare moves and fades act on the node given to runOn(), while start()
 * names its own node.
 */
#include "activities/GamePlaySceneCleaning.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* netSound = "sounds/cleaning-scene/picking-items-from-net.mp3";

std::string speech(const char* line) { return std::string("sounds/cleaning-scene/speaking/") + line + ".mp3"; }

}  // namespace

engine::Scene* GamePlaySceneCleaning::createScene() { return createActivityScene<GamePlaySceneCleaning>(); }

GamePlaySceneCleaning* GamePlaySceneCleaning::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneCleaning>(world);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneCleaning::buildActivity() {
    waterJetRight = engine::ParticleSystem::create("particles/waterGun.plist");
    waterJetRight->setName("waterJetRight");
    waterJetLeft = engine::ParticleSystem::create("particles/waterGun1.plist");
    waterJetLeft->setName("waterJetLeft");

    sceneRoot = engine::SceneFile::createNode(frameRow.sceneFile);
    auto child = [this](const char* name) { return sceneRoot->childByName(name); };
    dustbinBack = child("dustbin");
    dustbinFront = child("dustbin1");
    // rubbish[i] and rubbishRows[i] stand for the same piece; the binning steps index both with
    // one number.
    for (size_t i = 0; i < rubbish.size(); ++i) rubbish[i] = child(rubbishRows[i].tool.node);
    duster = child("duster");
    dustLayer = child("dust");
    dusterInUse = child("duster1");
    netButton = child("netBtn");
    netInUse = child("net");
    floatingToys = {child("t1"), child("t2"), child("t3")};
    swimmerGirl = child("girl6");
    rightGirl = child("girl7");
    leftGirl = child("girl8");
    for (engine::Node* girl : {swimmerGirl, rightGirl, leftGirl}) addEyeLens(girl);

    for (size_t i = 0; i < swimmer.size(); ++i) {
        swimmer[i] = engine::Sprite::create(swimmerParts[i].picture);
        swimmer[i]->setName("swimmer" + std::to_string(i + 1));
    }
    poolWaterOverlay = engine::Sprite::create("cleaning/poolWater.png");
    poolWaterOverlay->setName("poolWaterOverlay");
}

void GamePlaySceneCleaning::placeActivity() {
    waterJetRight->setPosition(517.7f, 126.19f);
    addChild(waterJetRight, 6);
    // Both jets are stopped as soon as they are added, so nothing sprays until squirt() restarts
    // one.
    waterJetRight->stop();
    waterJetLeft->setPosition(161.49f, 131.48f);
    addChild(waterJetLeft, 6);
    waterJetLeft->stop();

    sceneRoot->setPosition(0, 0);
    addChild(sceneRoot, 1);
    // The pieces at 3 lie in front of both bin halves; intoBin() later drops each to 1, under the
    // front half at 2.
    if (dustbinBack) dustbinBack->setLocalZOrder(1);
    if (dustbinFront) dustbinFront->setLocalZOrder(2);
    for (engine::Node* piece : rubbish) {
        if (piece) piece->setLocalZOrder(3);
    }
    if (dusterInUse) dusterInUse->setVisible(false);
    if (netInUse) netInUse->setVisible(false);

    // The swimmer waits right of the screen; the water covers her while she swims.
    for (size_t i = 0; i < swimmer.size(); ++i) {
        swimmer[i]->setPosition(swimmerParts[i].start);
        addChild(swimmer[i], 1);
    }
    poolWaterOverlay->setPosition(478.32f, 131.45f);
    poolWaterOverlay->setVisible(false);
    // Order 2 puts the water over the swimmer's parts at 1 and under the jets at 6.
    addChild(poolWaterOverlay, 2);

    for (engine::Node* toy : floatingToys) {
        if (!toy) continue;
        // Up 5 and down 5 cancel out, so a toy bobs every 0.8 seconds without drifting.
        toy->runAction(engine::repeatForever(engine::sequence(
            {engine::moveBy(0.4f, engine::Vec2(0, 5)), engine::moveBy(0.4f, engine::Vec2(0, -5))})));
    }
    addPoolCamera();
}

void GamePlaySceneCleaning::startActivity() { slideInDustbin(); }

// --- entry and the rubbish -----------------------------------------------------------------

void GamePlaySceneCleaning::slideInDustbin() {
    // Both bin halves slide together; the 0.5 second wait after them covers the slide, so the
    // speech begins with the bin in place.
    script()
        .wait(1.0f)
        .start(dustbinBack, engine::moveTo(0.5f, engine::Vec2(688, 358)))
        .start(dustbinFront, engine::moveTo(0.5f, engine::Vec2(688, 350.83f)))
        .wait(0.5f)
        .sound(speech("when-start-picking-items"))
        .then([this] { pulse(rubbish[0], rubbishPulse); })
        .arm(rubbishRows[0].tool, [this] { binRubbish(0); })
        .runOn(this);
}

// Builds the fall but doesn't run it: the caller adds its own steps and must run it on this same
// piece, since the moves and the spin act on the node that runs them.
Storyboard GamePlaySceneCleaning::intoBin(int index) {
    engine::Node* piece = rubbish[size_t(index)];
    Storyboard falling = script();
    falling.moveTo(0.4f, engine::Vec2(673, 530))
        .act(engine::rotateBy(0.4f, 360))
        .then([piece] { piece->setLocalZOrder(1); })  // behind the bin's front
        .moveTo(0.4f, rubbishRows[size_t(index)].inBin)
        .burst(explosionEffect)
        .sound("sounds/cleaning-scene/put-in-dustbin.mp3");
    return falling;
}

// Expects a piece that has a successor, as it arms row index + 1. With three rows, binRubbish(0)
// arms row 1; its callback has next = 1, and 2 < 3 calls binRubbish(1), which arms row 2; there 3
// < 3 fails and binDone() takes the last piece.
void GamePlaySceneCleaning::binRubbish(int index) {
    int next = index + 1;
    intoBin(index)
        .then([this, next] { pulse(rubbish[size_t(next)], rubbishPulse); })
        .arm(rubbishRows[size_t(next)].tool,
             [this, next] {
                 if (next + 1 < int(rubbishRows.size())) binRubbish(next);
                 else binDone();
             })
        .runOn(rubbish[size_t(index)]);
}

void GamePlaySceneCleaning::binDone() {
    // The last piece has no next row to arm, so its fall is followed by the bin's exit and the
    // duster's entrance.
    Storyboard falling = intoBin(int(rubbishRows.size()) - 1);
    falling.sound(speech("when-dustbin-moving-items-done")).wait(1.0f);
    // The bin rolls away with the rubbish in it.
    for (engine::Node* node : {dustbinBack, dustbinFront, rubbish[0], rubbish[1], rubbish[2]}) {
        falling.start(node, engine::moveBy(0.5f, engine::Vec2(400, 0)));
    }
    falling.wait(0.5f)  // the bin's way out
        .wait(0.6f)
        .start(duster, engine::moveTo(0.4f, engine::Vec2(344.88f, 86.88f)))
        .wait(0.4f)
        .loop("dusterAni")
        .arm(dusterTool, [this] { skimDust(); })
        .runOn(rubbish.back());
}

// --- the duster and the net -------------------------------------------------------------------

void GamePlaySceneCleaning::skimDust() {
    // The frame has clicked, held the duster lifted and shown the skimmer in its place.
    playNow("dustAnimation");
    // Run on dustLayer, so the 5.83 second fade clears the dust itself; the brush loop is stopped
    // once the fade is over. The net is armed at the very end, after the duster has left.
    script()
        .loopSound("sounds/cleaning-scene/floor-brush.mp3")
        .sound(speech("when-dust-clean"))
        .act(engine::fadeOut(5.83f))
        .burst(explosionEffect)
        .stopSounds()
        .wait(0.836f)
        .sound(completionSound)
        .sound(speech("when-all-dust-clean-from-water"))
        .show(duster)
        .hide(dusterInUse)
        .wait(0.5f)
        .start(duster, engine::moveBy(0.5f, engine::Vec2(300, 0)))
        .wait(0.5f)  // the duster's way out
        .wait(0.7f)
        .start(netButton, engine::moveTo(0.5f, engine::Vec2(11.27f, 4.51f)))
        .wait(0.5f)
        .loop("netBtnAni")
        .arm(netTool, [this] { catchFirstToy(); })
        .runOn(dustLayer);
}

void GamePlaySceneCleaning::catchFirstToy() {
    if (floatingToys[2]) floatingToys[2]->setVisible(false);
    playNow("net", "netAni");
    // The net button goes back to the place and loop skimDust() gave it and is armed with the same
    // tool but another callback, so its second use leads to catchLastToys().
    script()
        .wait(0.5f)
        .loopSound(netSound)
        .wait(1.2f + 0.6f)
        .burst(explosionEffect)
        .stopSounds()
        .start(netButton, engine::moveTo(0.5f, engine::Vec2(11.27f, 4.51f)))
        .wait(0.5f)
        .loop("netBtnAni")
        .arm(netTool, [this] { catchLastToys(); })
        .show(netButton)
        .hide(netInUse)
        .runOn(this);
}

void GamePlaySceneCleaning::catchLastToys() {
    for (engine::Node* toy : {floatingToys[0], floatingToys[1]}) {
        if (toy) toy->setVisible(false);
    }
    // The net stays in the water with its catch; the princess steps up to the pool.
    playNow("net", "netAni1");
    // Runs on swimmerGirl, so the bare moveTo brings her to the pool. Her tool is armed just
    // before the hand is shown.
    script()
        .wait(0.5f)
        .loopSound(netSound)
        .wait(4.0f)
        .burst(explosionEffect)
        .stopSounds()
        .moveTo(1.0f, engine::Vec2(581, -110))
        .wait(1.5f)
        .play("swimmer B", "lipsAni1")
        .loop("swimmer A", "eyeBlinkAni1")
        .wait(1.5f)
        .loop("swimmer A", "eyeBlinkAni1")
        .arm(swimmerTool, [this] { swimAcross(); })
        .show(pointingHand)
        .then([this] { placeHand(handAtRightGirl); })
        .runOn(swimmerGirl);
}

// --- the swim ----------------------------------------------------------------------------------------

void GamePlaySceneCleaning::swimAcross() {
    // The frame has clicked and hidden the hand. The steps are done: the pistols that
    // come play on and on.
    beginEndlessPlay();
    swimmerGirl->setVisible(false);
    poolWaterOverlay->setVisible(true);
    playEffect(speech("when-swiming"));
    // Three scripts run side by side from here: the swim on the scene, and a stepUp() on each
    // girl. All wait inTheWaterSeconds, so the girls come forward as the water sound and overlay
    // end.
    Storyboard swim = script();
    swim.loopSound("sounds/cleaning-scene/swiming.mp3");
    for (size_t i = 0; i < swimmer.size(); ++i) {
        swim.start(swimmer[i], engine::moveBy(swimSeconds, engine::Vec2(-swimDistance, 0)));
        if (const char* strokes = swimmerParts[i].strokes) {
            // Captured by value, because the script calls this after the loop variables are gone.
            // Parts with null strokes just glide.
            swim.then([part = swimmer[i], strokes, count = swimmerParts[i].strokeCount] {
                Animations::playAnimation(part, count, strokes, strokeSeconds, strokePasses, false);
            });
        }
    }
    swim.wait(inTheWaterSeconds).stopSounds().hide(poolWaterOverlay).runOn(this);

    stepUp(rightGirlRow).runOn(rightGirl);
    // The first pistol is armed from this script and not from the right girl's as well, so the
    // arming happens once.
    stepUp(leftGirlRow)
        .show(pointingHand)
        .then([this] { placeHand(handAtRightGirl); })
        .arm(rightPistolTool, [this] { squirtRight(); })
        .runOn(leftGirl);
}

Storyboard GamePlaySceneCleaning::stepUp(const PistolGirl& row) {
    Storyboard steppingUp = script();
    steppingUp.wait(inTheWaterSeconds)
        .moveTo(1.0f, row.poolside)
        .play(row.lipsTimeline, row.lips)
        .loop(row.blinkTimeline, row.blink)
        .wait(1.5f);
    return steppingUp;
}

// --- the pistols, in turn without end ------------------------------------------------------------

void GamePlaySceneCleaning::squirtRight() { squirt(rightGirlRow, rightGirl, waterJetRight, leftPistolTool, &GamePlaySceneCleaning::squirtLeft); }

// Each side hands squirt() the other's pistol and method, so play goes right, left, right; the
// next call waits until the armed tool is used.
void GamePlaySceneCleaning::squirtLeft() { squirt(leftGirlRow, leftGirl, waterJetLeft, rightPistolTool, &GamePlaySceneCleaning::squirtRight); }

void GamePlaySceneCleaning::squirt(const PistolGirl& row, engine::Node* girl, engine::ParticleSystem* jet,
                                   const Tool& nextPistol, void (GamePlaySceneCleaning::*next)()) {
    // The frame has clicked (the right pistol only) and sent the hidden hand to the bin.
    jet->restart();
    // Arming comes after the jet has been stopped, which keeps the squirts in turn. next is a
    // member pointer, so it is called through this scene.
    script()
        .loopSound("sounds/cleaning-scene/water-pistol-use.mp3")
        .wait(squirtSeconds)
        .then([jet] { jet->stop(); })
        .show(pointingHand)
        .stopSounds()
        // Through the frame's hand: each squirt ends the nudge of the one before.
        .then([this, to = row.handNext] { placeHand(to); })
        .arm(nextPistol, [this, next] { (this->*next)(); })
        .runOn(girl);
    // Runs beside the script above on the same girl, with its own timing: the eyes are held at
    // squintFrame for faceSeconds, then blink again while the face is held at afterSquirtFrame.
    script()
        .play(row.faceTimeline, row.expression)
        .hold(row.blinkTimeline, squintFrame)
        .wait(faceSeconds)
        .loop(row.blinkTimeline, row.blink)
        .hold(row.faceTimeline, afterSquirtFrame)
        .runOn(girl);
}
