/*
 * Runs the spa level as a chain of callbacks: each step arms one tool and names the step that
 * follows, so a single tool row can serve several steps. Most waiting is done by storyboards run
 * on the layer, while the flights of the wax strip run on the strip itself. The building step
 * fetches or makes the nodes, the placing step positions the pictures, and from then on the steps
 * share them, with the one sponge used for two scrubs and the one strip for four pulls. Sounds are
 * stopped before a completion sound is played, because the stop would cut that off too.
 */
#include "activities/GamePlaySceneSpaw.h"

#include <string>

#include "activities/PrincessRig.h"
#include "engine/actions/Action.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* brushSound = "sounds/hair-colouring/doing-colouring.mp3";
// Said twice: when the soap mask is full and again when the towel has dried the hair.
constexpr const char* maskDoneSpeech = "sounds/spa-scene/speaking/when-mask-done.mp3";
// The single strip node switches between these two pictures: pullOff sets the second, pullStrip
// sets the first again for the next round.
constexpr const char* stripPicture = "spaw/strip1.png";
constexpr const char* pulledStripPicture = "spaw/strip3.png";

}  // namespace

engine::Scene* GamePlaySceneSpaw::createScene() { return createActivityScene<GamePlaySceneSpaw>(); }

GamePlaySceneSpaw* GamePlaySceneSpaw::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneSpaw>(world);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneSpaw::buildActivity() {
    // The names matter: the tool rows refer to their nodes by name, such as "sponge" and
    // "waxStrip", so a name changed here must change there too.
    auto picture = [](const char* file, const char* name) {
        engine::Sprite* sprite = engine::Sprite::create(file);
        sprite->setName(name);
        return sprite;
    };
    sponge = picture("spaw/sponge.png", "sponge");
    partPicture = picture("spaw/part.png", "partPicture");
    showerInHand = picture("spaw/shower1.png", "showerInHand");
    towelInHand = picture("spaw/towel.png", "towelInHand");
    waxStrip = picture(stripPicture, "waxStrip");
    bubbleEffect = engine::ParticleSystem::create("particles/bubble.plist");
    bubbleEffect->setName("bubbleEffect");

    sceneRoot = engine::SceneFile::createNode(frameRow.sceneFile);
    auto child = [this](const std::string& name) { return sceneRoot->childByName(name); };
    // The close-up waits, transparent, over the set.
    princess = child("girl");
    shampooPouring = child("shampooBottle1");
    soapBottle = child("soapBottle");
    soapPouring = child("soapBottle1");
    headZone = child("foam2");
    // An invisible drop target: only its box counts.
    if (headZone) headZone->setOpacity(0);
    // These six nodes, the background, the legs and the four hairs, are the ones closeUp returns;
    // towelDone fades them in.
    legsBackground = startHidden(child("bg1"));
    legs = startHidden(child("legs"));
    // The array counts from 0 and the scene file from 1, so index 0 takes "hair1" and "jel1" and
    // index 3 takes "hair4" and "jel4". Strips use the same index, so pulling strip 0 clears the
    // first pair.
    for (size_t i = 0; i < legHair.size(); ++i) {
        legHair[i] = startHidden(child("hair" + std::to_string(i + 1)));
        waxGel[i] = child("jel" + std::to_string(i + 1));
    }
    waxBrush = child("brush");
    waxBrushInUse = child("brush1");
    waxBottle = child("vexBottle");
    showerStand = child("shower");
    towelOnRail = child("towel");
    // The name ties this root to the "showerAni1" row of the timeline table.
    showerSpray = engine::SceneFile::createNode("shower1.csb");
    showerSpray->setName("showerSpray");

    if (princess) {
        auto hair = [this](const char* name) { return PrincessRig::hairPart(princess, name); };
        hairWaterDrops = hair("waterDrops");
        shampooFoam = hair("foam");
        soapFoam = hair("foam1");
        rinseFoam = {hair("foam_0"), hair("foam_1")};
        if (hairWaterDrops) hairWaterDrops->setVisible(false);
        // The foams grow from nothing as the sponge scrubs.
        if (shampooFoam) shampooFoam->setOpacity(0);
        // Opacity is also the scrub counter, so a foam has to start at 0: at one per move it takes
        // some 230 moves to fill.
        if (soapFoam) soapFoam->setOpacity(0);
        if (rinseFoam[0]) rinseFoam[0]->setVisible(false);
        addEyeLens(princess);
    }
}

void GamePlaySceneSpaw::placeActivity() {
    auto place = [this](engine::Node* node, engine::Vec2 at, int z, bool visible = true) {
        node->setPosition(at);
        node->setVisible(visible);
        addChild(node, z);
    };
    // The sponge starts a few units away from spongeHome; once let go or finished with, it rests
    // at spongeHome instead.
    place(sponge, spongeStart, 7);
    // Placed from the tool row's home, so that the box the child first touches is where a let-go
    // shower returns; the towel works the same way.
    place(showerInHand, showerTool.home.at, 8, false);
    place(towelInHand, towelTool.home.at, 7, false);
    place(showerSpray, {58.85f, -20.62f}, 7, false);
    place(waxStrip, stripWaiting, 7);
    sceneRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    place(sceneRoot, engine::kDesignCentre, 0);
    place(partPicture, {483.74f, 36.61f}, 7, false);
    // Layer 10 keeps the bubbles in front of the sponge, even when it is lifted to 9.
    place(bubbleEffect, engine::kDesignCentre, 10);
    bubbleEffect->stop();
}

void GamePlaySceneSpaw::startActivity() {
    // The shampoo can be poured from the start; the set wakes up meanwhile.
    arm(shampooTool, [this] { pourShampoo(); });
    script()
        .wait(0.9f)
        .play("lipsAni")
        .loop("toyAni")
        .wait(1.5f)
        .loop("eyeBlinkAni")
        .loop("armAni")
        .loop("shampooAni")
        .wait(1.0f)
        .runOn(this);
}

std::array<engine::Node*, 6> GamePlaySceneSpaw::closeUp() const {
    return {legsBackground, legs, legHair[0], legHair[1], legHair[2], legHair[3]};
}

// --- steps 1 to 4: shampoo and soap --------------------------------------------------------

void GamePlaySceneSpaw::armSponge(const Tool& tool, void (GamePlaySceneSpaw::*done)()) {
    // Both scrubs come through here; the member pointer selects the step that follows a full foam.
    pulse(sponge);
    arm(tool, [this, done] { (this->*done)(); })
        .onCarry([this](engine::Vec2 point) {
            // The emitter follows every carry move, on or off the head. It is restarted only when
            // idle, since a restart on each move would keep throwing the bubbles back to their
            // beginning. Once going, it runs until the sponge is let go or finishFoam stops it.
            bubbleEffect->setPosition(point);
            if (overlaps(sponge, headZone) && !bubbleEffect->isActive()) bubbleEffect->restart();
        })
        .onLetGo([this] { bubbleEffect->stop(); });
}

void GamePlaySceneSpaw::pourShampoo() {
    playNow("shampooAni1");
    // The sponge is armed only after these 4.5 s, so it cannot be used while the shampoo is still
    // being poured.
    script().wait(4.5f).then([this] { armSponge(spongeShampooTool, &GamePlaySceneSpaw::shampooFoamDone); }).runOn(this);
}

void GamePlaySceneSpaw::finishFoam(engine::Node* foam, const char* speech) {
    // The scrub completes in mid-drag, so what letting go would do is done here: the scrubbing
    // sound stops, the sponge goes home and the bubbles end. The stop comes first, or it would
    // silence the completion sound and the line.
    stopAllEffect();
    foam->setLocalZOrder(2);
    // Completion comes at about 230, so the last step up to full opacity is made here.
    foam->setOpacity(255);
    sponge->setPosition(spongeHome.at);
    bubbleEffect->stop();
    playEffect(completionSound);
    playEffect(speech);
    explosionEffect->restart();
}

void GamePlaySceneSpaw::shampooFoamDone() {
    finishFoam(shampooFoam, "sounds/spa-scene/speaking/mask.mp3");
    // The empty shampoo makes way for the soap.
    script()
        .wait(0.3f)
        .start(shampooPouring, engine::moveBy(0.4f, engine::Vec2(-200, 0)))
        .wait(0.2f)
        .start(soapBottle, engine::moveTo(0.4f, engine::Vec2(25.57f, 115.87f)))
        .wait(0.4f)
        .loop("soapAni")
        .arm(soapTool, [this] { pourSoap(); })
        .runOn(this);
}

void GamePlaySceneSpaw::pourSoap() {
    playNow("soapAni1");
    script().wait(4.5f).then([this] { armSponge(spongeSoapTool, &GamePlaySceneSpaw::soapMaskDone); }).runOn(this);
}

void GamePlaySceneSpaw::soapMaskDone() {
    finishFoam(soapFoam, maskDoneSpeech);
    script().wait(0.5f).loop("showerAni").arm(showerTool, [this] { rinseWithShower(); }).runOn(this);
}

// --- steps 5 and 6: shower and towel ---------------------------------------------------------

void GamePlaySceneSpaw::rinseWithShower() {
    // The frame has started the shower's loop; the stop after the rinse ends it.
    script()
        .sound("sounds/expressions/3.mp3")
        .wait(0.3f)
        .hide(showerInHand)
        .show(showerSpray)
        .play("showerAni1")
        .show(rinseFoam[0])
        .show(rinseFoam[1])
        .hide(shampooFoam)
        .hide(soapFoam)
        .play("foamAni1")
        .show(hairWaterDrops)
        .wait(1.0f)
        .wait(3.0f)
        // The shower whisks off to the right, and is back on its stand.
        .show(showerInHand)
        .stopSounds()
        .hide(showerSpray)
        .start(showerInHand, engine::moveBy(0.4f, engine::Vec2(747.04f, 46.38f)))
        .wait(0.2f)
        .burst(explosionEffect)
        .sound(completionSound)
        .sound("sounds/spa-scene/speaking/when-shower-done.mp3")
        .show(showerStand)
        .hide(showerInHand)
        .runOn(this);
    // The bubbles rinse away; then the towel calls.
    script()
        .wait(0.3f)
        .act(engine::fadeOut(4.0f))
        .hide(rinseFoam[0])
        .loop("towelAni")
        .then([this] {
            // The hand goes as soon as the towel moves.
            arm(towelTool, [this] { towelDone(); }).onCarry([this](engine::Vec2) { pointingHand->setVisible(false); });
        })
        .runOn(rinseFoam[0]);
}

void GamePlaySceneSpaw::towelDone() {
    stopAllEffect();
    // Drying completes with the drops still at about 60, so the remainder is cleared at once.
    hairWaterDrops->setOpacity(0);
    // The towel in the hand goes home before it is hidden, and the one on the rail takes its place
    // in the picture.
    towelInHand->setPosition(towelTool.home.at);
    towelOnRail->setVisible(true);
    towelInHand->setVisible(false);
    explosionEffect->restart();
    playEffect(completionSound);
    playEffect(maskDoneSpeech);

    // The close-up of the legs opens: the washing things go, the princess goes, the
    // legs fade in and the waxing things come.
    Storyboard opening = script();
    opening.wait(0.6f);
    // The cast gives the list one element type: the sponge is a Sprite pointer, the other two are
    // Node pointers, and the loop would not compile with both.
    for (engine::Node* tool : {soapBottle, soapPouring, static_cast<engine::Node*>(sponge)}) {
        opening.start(tool, engine::moveBy(0.4f, engine::Vec2(-200, 0)));
    }
    for (engine::Node* tool : {showerStand, towelOnRail}) {
        opening.start(tool, engine::moveBy(0.4f, engine::Vec2(1200, 0)));
    }
    // This falls 1.1 s after the towel is done (0.6 + 0.5), when the washing things have had their
    // 0.4 s to slide away.
    opening.wait(0.5f).hide(princess).hide(partPicture);
    for (engine::Node* part : closeUp()) opening.start(part, engine::fadeIn(1.0f));
    // The waxing things start in 1.5 s after the fade began, which itself takes 1 s, so the legs
    // are fully shown first.
    opening.wait(1.5f)
        .start(waxBottle, engine::moveTo(0.4f, engine::Vec2(76.5f, 140.06f)))
        .start(waxBrush, engine::moveTo(0.4f, engine::Vec2(28.38f, 170.64f)))
        .start(waxStrip, engine::moveTo(0.4f, stripInTray.at))
        .loop("brushAni")
        .arm(brushTool, [this] { brushFirstCoat(); })
        .runOn(this);
}

// --- steps 7 and 8: two coats of wax ------------------------------------------------------------

Storyboard GamePlaySceneSpaw::brushCoat(const char* animation, const char* expression) {
    // Returns a storyboard that is not yet running: the caller adds its own ending and runs it.
    // The brushing sound is still looping at that point, so each ending must call stopSounds, and
    // do so before its completion sound.
    playNow(animation);
    Storyboard coat = script();
    coat.sound(expression).wait(0.5f).loopSound(brushSound).wait(4.0f);
    return coat;
}

void GamePlaySceneSpaw::brushFirstCoat() {
    brushCoat("brushAni1", "sounds/expressions/1.mp3")
        .stopSounds()
        .burst(explosionEffect)
        .sound(completionSound)
        .hide(waxBrushInUse)
        .show(waxBrush)
        .loop("brushAni")
        .arm(brushTool, [this] { brushSecondCoat(); })
        .runOn(this);
}

void GamePlaySceneSpaw::brushSecondCoat() {
    brushCoat("brushAni2", "sounds/expressions/2.mp3")
        .burst(explosionEffect)
        .stopSounds()
        .sound(completionSound)
        .wait(0.5f)
        // The brush stays laid down where the second coat left it.
        .show(waxBrushInUse)
        .hide(waxBrush)
        .then([this] { offerStrip(0); })
        .runOn(this);
}

// --- steps 9 to 12: four wax strips -----------------------------------------------------------------

void GamePlaySceneSpaw::offerStrip(size_t index) {
    // The tool's target is the pointing hand itself, so moving the hand moves the drop zone. Each
    // pick-up puts it at this strip's target: (393, 446) for index 0, (400, 272) for index 1.
    pulse(waxStrip);
    arm(stripTool, [this, index] { placeStrip(index); }).onPickUp([this, index] { placeHand(strips[index].target); });
}

void GamePlaySceneSpaw::placeStrip(size_t index) {
    const Strip& strip = strips[index];
    // The strip snaps from wherever it met the hand to its exact place, stretched to suit that
    // spot; index 0 goes to (400, 419) at 1.4 by 1.2.
    waxStrip->setPosition(strip.onLeg);
    waxStrip->setScale(strip.scaleOnLeg.x, strip.scaleOnLeg.y);
    // It sets for a moment before it can be pulled; the hand shows it then.
    script()
        .wait(stripSetSeconds)
        .show(pointingHand)
        .arm(stripPullTool,
             [this, index] {
                 // With four strips, indices 0 to 2 have a successor and go to pullStrip; index 3
                 // gives 4 < 4, which is false, and ends the level.
                 if (index + 1 < strips.size()) pullStrip(index);
                 else pullLastStrip();
             })
        .runOn(this);
}

Storyboard GamePlaySceneSpaw::pullOff(size_t index) {
    waxStrip->setPicture(pulledStripPicture);
    if (legHair[index]) legHair[index]->setVisible(false);
    if (waxGel[index]) waxGel[index]->setVisible(false);
    playEffect("sounds/spa-scene/strip-remove.mp3");
    playEffect("sounds/spa-scene/speaking/when-wax-strip-use.mp3");
    // Off it flies, out of the right edge, and waits there.
    Storyboard flight = script();
    // Strip 0 rises from (400, 419) to (400, 434), shoots right to x 1500 and settles at (1078,
    // 210), 0.8 s in all. The moves act on the node the storyboard is run on, so callers must run
    // it on waxStrip.
    flight.act(engine::moveBy(0.3f, engine::Vec2(0, 15)))
        .act(engine::moveBy(0.4f, engine::Vec2(1100, 0)))
        .moveTo(0.1f, stripWaiting);
    return flight;
}

void GamePlaySceneSpaw::pullStrip(size_t index) {
    // A fresh strip (its own size again, out of sight) comes back into the tray.
    pullOff(index)
        .then([this] {
            // Undoes the picture from pullOff and the stretch from placeStrip, which would
            // otherwise carry over to the next strip, as the node is the same.
            waxStrip->setPicture(stripPicture);
            waxStrip->setScale(1.0f);
        })
        .burst(explosionEffect)
        .wait(1.0f)
        .moveTo(0.5f, stripInTray.at)
        .then([this, index] { offerStrip(index + 1); })
        .runOn(waxStrip);
}

void GamePlaySceneSpaw::pullLastStrip() {
    // The close-up fades and the princess is back, under the popup.
    Storyboard flight = pullOff(strips.size() - 1);
    // The fade starts 2.3 s after the tap (0.8 + 1.5) and the princess shows at 3.3 s.
    // finishActivity is called at once, without waiting for this script; the popup delay in the
    // frame row, 4.2 s, is the longer of the two, so keep it so if these waits change.
    flight.burst(explosionEffect).wait(1.5f);
    for (engine::Node* part : closeUp()) flight.start(part, engine::fadeOut(1.0f));
    flight.wait(1.0f).show(princess).show(partPicture).runOn(waxStrip);
    finishActivity();
}
