/*
 * Runs the fruit-shake level as a chain of steps: each step moves nodes with a timed script and,
 * near its end, arms the one tool whose use starts the next step. The fruit and treat tables feed
 * shared step methods, so an index passed from callback to callback is the level's progress. Nodes
 * are looked up by name once while building, and the steps then show, hide and re-layer them. Some
 * steps run a second script on the watching girl beside the main one. The last treat ends the
 * chain by calling finishActivity.
 */
#include "activities/GamePlaySceneEating.h"

#include <string>

#include "activities/PrincessRig.h"
#include "engine/actions/Action.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* fruitsSpeech = "sounds/eating-scene/speaking/when-first-put-fruits.mp3";
// Spoken twice by blend(): once over the running blender, and again after stopSounds has cut that
// first playing short.
constexpr const char* shakeDoneSpeech = "sounds/eating-scene/speaking/when-shake-done.mp3";
constexpr const char* knifeSound = "sounds/knifeSound.mp3";
constexpr const char* pieceInJarSound = "sounds/eating-scene/put-fruit-in-shake.mp3";
constexpr const char* pouringSound = "sounds/eating-scene/milk.mp3";
constexpr const char* sugarSound = "sounds/eating-scene/suger.mp3";
constexpr const char* blenderSound = "sounds/eating-scene/grander.mp3";
constexpr const char* feedingHandPicture = "pointing-hand.png";

// Path from the friend's root node to her head, under which both mouth pictures hang.
constexpr const char* headPath = "centerBone/headBone";
// The blender, the jar and its lid slide in together, and leave together.
constexpr engine::Vec2 blenderAt{549.13f, 139.19f}, jarBackAt{575.23f, 332.75f}, jarFrontAt{575.7f, 335.71f},
    lidOnJar{573.8f, 468.56f};
// liftLid() first aims 10 above this point and then lowers the lid onto it, so it seems to be set
// down.
constexpr engine::Vec2 lidAside{793, 106};  // where the lid lies while the jar fills
// Shares its height with no landing point: a piece is first brought here, over the rim, and only
// then lowered, so it does not cross the jar's wall.
constexpr engine::Vec2 aboveJar{574, 557};   // where a piece goes before it drops in
constexpr engine::Vec2 boardFirst{311, 300}, boardSecond{331, 128};  // a fruit's way onto the board

// Where the pointing hand goes while a fruit is carried, and while a piece is.
constexpr Place boardHand{320, 135}, jarHand{577, 524};
constexpr engine::Vec2 knifeHand{164, 145};  // once a fruit lies on the board
constexpr engine::Vec2 lidHand{568, 529};    // after the apple is cut
constexpr engine::Vec2 mouthHand{218, 347};  // the friend's mouth, where the treats go
constexpr engine::Vec2 lidAsideHand{785, 150}, blenderHand{489, 171};  // the lid beside the blender, its button
constexpr engine::Vec2 jugHand{566, 362};    // the jar, where the hidden jug answers
constexpr Place piece1Home{341.85f, 130.37f}, piece2Home{298.66f, 130.06f};
// The usual landing point. Every landing and settling point in the fruit table keeps its y of 245,
// and only x varies, so the pieces spread along one level.
constexpr engine::Vec2 jarFloor{564, 245};
constexpr const char* munch = "sounds/eating-scene/eating-sound1.mp3";

// The target is the scene's "table" node, which buildActivity() hides; the drop still refers to it
// by name. The carried z of 5 is undone by landFruit(), which puts the fruit at 2.
constexpr Tool fruitRow(const char* node, Place home) {
    return {.node = node, .target = "table", .stopsActions = true, .liftedZ = 5, .handAt = boardHand,
            .showsHand = true, .home = home, .letGoSilences = true, .letGoPulse = kUsualPulse};
}

// The target is the front of the jar, which placeActivity() also puts at z 5; dropPiece() lowers
// the piece to 4 on its way in.
constexpr Tool pieceRow(const char* node, Place home) {
    return {.node = node, .target = "upperPart1", .stopsActions = true, .liftedZ = 5, .handAt = jarHand,
            .showsHand = true, .home = home, .letGoSilences = true, .letGoPulse = kUsualPulse};
}

// The drop target is the pointing hand itself, so the hand has to stand at mouthHand while a treat
// is carried; handAt sees to that.
constexpr Tool treatRow(const char* node) {
    return {.node = node, .target = "pointingHand", .stopsActions = true, .handAt = {mouthHand.x, mouthHand.y},
            .showsHand = true, .home = {118, 258.22f}, .letGoSilences = true,
            .letGoPulse = kUsualPulse};
}

}  // namespace

// The row order is the play order and the index into fruitNodes and pieceNodes. Row 0 also carries
// the lid step: cutFruit() and liftLid() test or use index 0, not the name "apple", so a different
// first row would inherit that step. A settling time of 0 makes dropPiece() skip the last move and
// ignore the empty point beside it.
const std::array<GamePlaySceneEating::Fruit, 4> GamePlaySceneEating::fruits{{
    // the fruit, its moves onto the board, z 2 before its spin; its two pieces: landing
    // point in the jar, spin, settling move
    {fruitRow("apple", {54.38f, 258.22f}), 0.4f, false,
     {{{pieceRow("appleCut1", piece1Home), jarFloor, 0.3f, 0, {}},
       {pieceRow("appleCut2", piece2Home), {570, 245}, 0.3f, 0, {}}}}},
    {fruitRow("peach", {123.89f, 246.94f}), 0.4f, false,
     {{{pieceRow("peachCut1", piece1Home), jarFloor, 0.4f, 0, {}},
       {pieceRow("peachCut2", piece2Home), jarFloor, 0.4f, 0.3f, jarFloor}}}},
    {fruitRow("mango", {189.71f, 262.0f}), 0.4f, false,
     {{{pieceRow("mangoCut1", piece1Home), jarFloor, 0.4f, 0.3f, {562, 245}},
       {pieceRow("mangoCut2", piece2Home), jarFloor, 0.4f, 0.3f, {571, 245}}}}},
    {fruitRow("fruit", {71.19f, 272.67f}), 0.5f, true,
     {{{pieceRow("fruitCut1", piece1Home), jarFloor, 0.4f, 0.3f, {569, 245}},
       {pieceRow("fruitCut2", piece2Home), jarFloor, 0.4f, 0.2f, {574, 245}}}}},
}};

// The row order is the feeding order and the index into treatNodes. The sounds differ by row: the
// apple is heard only at the drop, the mango at both moments, the peach only once it has reached
// the mouth.
const std::array<GamePlaySceneEating::Treat, 3> GamePlaySceneEating::treats{{
    // the treat, its picture, its sound at the drop and when it reaches her mouth
    {treatRow("appleTreat"), "eating/apple.png", munch, nullptr},
    {treatRow("mangoTreat"), "eating/mango.png", munch, munch},
    {treatRow("peachTreat"), "eating/peach.png", nullptr, "sounds/eating-scene/eating-sound2.mp3"},
}};

engine::Scene* GamePlaySceneEating::createScene() { return createActivityScene<GamePlaySceneEating>(); }

GamePlaySceneEating* GamePlaySceneEating::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneEating>(world);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneEating::buildActivity() {
    bubbleEffect = engine::ParticleSystem::create("particles/bubble.plist");
    bubbleEffect->setName("bubbleEffect");
    sceneRoot = engine::SceneFile::createNode(frameRow.sceneFile);
    // Looks a node up by name under the scene's root. Many results are checked before use, as a
    // name may be absent from the scene file.
    auto child = [this](const char* name) { return sceneRoot->childByName(name); };

    girl = child("girl");
    friendGirl = child("girl2");
    addEyeLens(girl);
    addEyeLens(friendGirl);
    // Both mouths stay null if the friend or her head is not found, and openMouth() then does
    // nothing.
    if (friendGirl) {
        engine::Node* head = friendGirl->childByPath(headPath);
        closedMouth = head ? head->childByName("lips1") : nullptr;
        openedMouth = head ? head->childByName("lips3") : nullptr;
    }
    PrincessRig::hidePoolDayHair(girl, {.drops = true});
    // Fills both arrays at the same indices as the fruit table. The pieces stay hidden until
    // cutFruit() swaps them for the whole fruit.
    for (size_t f = 0; f < fruits.size(); ++f) {
        fruitNodes[f] = child(fruits[f].tool.node);
        for (size_t p = 0; p < 2; ++p) {
            pieceNodes[f][p] = child(fruits[f].pieces[p].tool.node);
            if (pieceNodes[f][p]) pieceNodes[f][p]->setVisible(false);
        }
    }
    knife = child("knife");
    cuttingKnife = child("knife1");
    // Two knives share the work: "knife" lies on the board and takes the taps, while "knife1"
    // plays the cutting animation.
    if (cuttingKnife) cuttingKnife->setVisible(false);
    if (engine::Node* board = child("table")) board->setVisible(false);
    lid = child("cap");
    blender = child("grinder");
    // Kept apart from the blender because only the button pulses, while the tap is taken by the
    // whole base.
    blenderButton = blender ? blender->childByName("btn") : nullptr;
    jarBack = child("upperPart");
    jarFront = child("upperPart1");
    milkPack = child("milkPack");
    pouringMilk = child("milkcsb");
    milkInJar = child("milkDrop");
    shakeInJar = child("milkDrop1");
    sugarBowl = child("sugarBowl");
    pouringSugar = child("sugarCsb");
    mixture = child("mixture");
    jug = child("jug");
    glass = child("glass");
    shakeInGlass = glass ? glass->childByName("glassShake") : nullptr;
    popUp = child("popUp");

    // The treats are not part of the scene file, so they are made here and given the names their
    // tool rows use.
    for (size_t t = 0; t < treats.size(); ++t) {
        treatNodes[t] = engine::Sprite::create(treats[t].picture);
        treatNodes[t]->setName(treats[t].tool.node);
    }
}

void GamePlaySceneEating::placeActivity() {
    sceneRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sceneRoot->setPosition(engine::kDesignCentre);
    addChild(sceneRoot, 0);
    // The pieces pass behind the jar's front into it.
    if (jarFront) jarFront->setLocalZOrder(5);
    // These nodes each wait for their own step: the two pouring animations, the mixture, the
    // finished shake and the jug. The jug's tool row answers while it is hidden, so it can be
    // tapped before it is seen.
    for (engine::Node* hidden : {pouringMilk, pouringSugar, mixture, shakeInJar, jug}) {
        if (hidden) hidden->setVisible(false);
    }
    PrincessRig::hidePoolDayHair(girl, {.rollers = true});
    // The treats wait off the left edge, all at one point, until pourShake() and feedTreat() bring
    // them in one at a time.
    for (engine::Sprite* treat : treatNodes) {
        treat->setPosition(treatStart);
        addChild(treat, 2);
    }
    bubbleEffect->stop();
    bubbleEffect->setVisible(false);
    addChild(bubbleEffect, 5);
}

void GamePlaySceneEating::startActivity() {
    // The first girl says hello and comes alive.
    script().wait(0.9f).play("lipsAni").wait(1.0f).loop("eyeBlinkAni").wait(1.0f).runOn(this);
    // Her friend comes in, the bubble shows what we will make, the fruits hop and the
    // blender slides in; then the apple is the first to go.
    script()
        .wait(1.3f)
        .moveTo(0.5f, engine::Vec2(204.5f, -30.72f))
        .wait(0.5f)
        .play("lipsAni1")
        .loop("eyeBlinkAni1")
        .wait(0.4f)
        .start(popUp, engine::scaleTo(1.0f, 1.0f))
        .wait(2.8f)
        .hide(popUp)
        .play("fruitAni")
        .wait(1.5f)
        .sound(fruitsSpeech)
        .wait(4.5f)
        .start(blender, engine::moveTo(0.5f, blenderAt))
        .start(jarBack, engine::moveTo(0.5f, jarBackAt))
        .start(jarFront, engine::moveTo(0.5f, jarFrontAt))
        .start(lid, engine::moveTo(0.5f, lidOnJar))
        .wait(0.6f)
        .then([this] { pulse(fruitNodes[0]); })
        .arm(fruits[0].tool, [this] { landFruit(0); })
        .runOn(friendGirl);
}

// Hands back a beat for a script instead of acting at once. The point is captured by value because
// the beat runs after this call has returned. The hand is moved before it is shown, so it does not
// flash at its old place.
std::function<void()> GamePlaySceneEating::showHandAt(engine::Vec2 point) {
    return [this, point] {
        placeHand(point);
        pointingHand->setVisible(true);
    };
}

// --- steps 1 to 17: the fruits ---------------------------------------------------------------

void GamePlaySceneEating::landFruit(int index) {
    // Called when fruit `index` is dropped on the board. For the apple, two moves of 0.4 s, a 0.4
    // s spin and a 0.5 s wait make 1.7 s before the knife can be tapped; the fourth fruit, with
    // moves of 0.5 s, takes 1.9 s.
    const Fruit& fruit = fruits[size_t(index)];
    engine::Node* node = fruitNodes[size_t(index)];
    placeHand(knifeHand);  // still hidden: it shows when the fruit has landed
    Storyboard landing = script();
    landing.moveTo(fruit.moveSeconds, boardFirst).moveTo(fruit.moveSeconds, boardSecond);
    // Takes the fruit from its carried z of 5 down to 2, below the cutting knife, which cutFruit()
    // raises to 5. The table row decides whether this comes before or after the spin, but it
    // happens exactly once either way.
    auto settle = [node] { node->setLocalZOrder(2); };
    if (fruit.settlesBeforeSpin) landing.then(settle);
    landing.act(engine::rotateBy(0.4f, 360));
    if (!fruit.settlesBeforeSpin) landing.then(settle);
    landing.burst(explosionEffect).sound(completionSound);
    // The knife comes to the board with the first fruit and stays there.
    if (index == 0) landing.start(knife, engine::moveTo(0.4f, engine::Vec2(142.28f, 90)));
    // The wait outlasts the knife's 0.4 s slide, so with the first fruit the knife is in place
    // before the hand shows and the tap is armed.
    landing.wait(0.5f).show(pointingHand).arm(knifeTool, [this, index] { cutFruit(index); }).runOn(node);
}

void GamePlaySceneEating::cutFruit(int index) {
    const bool apple = index == 0;
    // The knife stays hidden from the first cut on. Later fruits still arm the same tool, which
    // works because its row has answersHidden set.
    if (knife) knife->setVisible(false);
    if (cuttingKnife) {
        cuttingKnife->setLocalZOrder(5);
        cuttingKnife->setVisible(true);
    }
    playNow("knifeAni1");
    // With the apple the next tap is on the lid, so the hand is sent there now. It is hidden when
    // the halves appear and shown again 0.6 s later, when the lid is about to be armed.
    if (apple) placeHand(lidHand);

    const auto& pieces = pieceNodes[size_t(index)];
    Storyboard cut = script();
    // The swap waits 1.33 s for the knife animation, then both halves replace the fruit in one go,
    // so there is no moment with neither on the board. The script keeps running on the fruit after
    // hiding it.
    cut.wait(1.33f).show(pieces[0]).show(pieces[1]).hide(fruitNodes[size_t(index)]);
    if (apple) cut.hide(pointingHand);
    cut.wait(0.6f);
    if (apple) cut.show(pointingHand);
    cut.burst(explosionEffect);
    // The jar is still closed only for the apple, so its cut leads to liftLid(), which arms the
    // first piece itself. For the other fruits the lid is already aside and the first piece is
    // armed here.
    if (apple) {
        cut.then([this] { pulse(lid); }).arm(lidTool, [this] { liftLid(); });
    } else {
        cut.then([this, piece = pieces[0]] { pulse(piece); })
            .arm(fruits[size_t(index)].pieces[0].tool, [this, index] { dropPiece(index, 0); });
    }
    cut.runOn(fruitNodes[size_t(index)]);
    girlWatchesCut();
}

void GamePlaySceneEating::girlWatchesCut() {
    // Runs beside the cutting script, on the girl. The knife sound starts at 0.33 s and ends at
    // 1.83 s, just before cutFruit() bursts its effect at 1.93 s. Her blink is held for the same
    // 1.5 s and must be looped again afterwards, or her eyes would stay on that frame.
    script()
        .wait(0.33f)
        .loopSound(knifeSound)
        .play("expressAni")
        .hold("eyeBlinkAni", 80)
        .wait(1.5f)
        .loop("eyeBlinkAni")
        .stopSounds()
        .hold("expressAni", 210)
        .runOn(girl);
}

void GamePlaySceneEating::liftLid() {
    // Above the jar's front at z 5, so the lid passes before it. Nothing later lowers it, so it
    // has the same layer when putLidBack() returns it.
    lid->setLocalZOrder(6);
    // Up by 20, across to (793, 116), a full turn, then down to (793, 106): four beats of 0.4 s.
    // The lid then stays aside for all eight pieces, the milk and the sugar.
    script()
        .act(engine::moveBy(0.4f, engine::Vec2(0, 20)))
        .moveTo(0.4f, engine::Vec2(lidAside.x, lidAside.y + 10))
        .act(engine::rotateBy(0.4f, 360))
        .moveTo(0.4f, lidAside)
        .burst(explosionEffect)
        .sound(clickSound)
        .then([this] { pulse(pieceNodes[0][0]); })
        .arm(fruits[0].pieces[0].tool, [this] { dropPiece(0, 0); })
        .runOn(lid);
}

void GamePlaySceneEating::dropPiece(int fruitIndex, int pieceIndex) {
    // Called when a piece is dropped on the jar. The calls run (0, 0), (0, 1), then landFruit(1),
    // cutFruit(1), (1, 0) and so on up to (3, 1), which brings the milk.
    const Piece& piece = fruits[size_t(fruitIndex)].pieces[size_t(pieceIndex)];
    engine::Node* node = pieceNodes[size_t(fruitIndex)][size_t(pieceIndex)];
    Storyboard falling = script();
    // The layer changes only once the piece is over the rim. Lowered earlier, it would slip behind
    // the jar's front while still outside it.
    falling.moveTo(0.5f, aboveJar)
        .then([node] { node->setLocalZOrder(4); })  // now behind the jar's front (z 5)
        .moveTo(0.5f, piece.landing)
        .act(engine::rotateBy(piece.spinSeconds, 360));
    // The mango's second piece, for example, lands at (564, 245), spins for 0.4 s and then slides
    // to (571, 245) in 0.3 s. The apple's pieces have 0 here and rest where they landed.
    if (piece.settleSeconds > 0) falling.moveTo(piece.settleSeconds, piece.settleAt);
    falling.burst(explosionEffect).sound(pieceInJarSound);

    // Three ways on: the fruit's other piece, the next fruit, or the milk after the last one. The
    // indices are captured by value, since the callbacks outlive this call.
    if (pieceIndex == 0) {
        falling.then([this, next = pieceNodes[size_t(fruitIndex)][1]] { pulse(next); })
            .arm(fruits[size_t(fruitIndex)].pieces[1].tool, [this, fruitIndex] { dropPiece(fruitIndex, 1); });
    } else if (fruitIndex + 1 < int(fruits.size())) {
        int next = fruitIndex + 1;
        falling.then([this, next] { pulse(fruitNodes[size_t(next)]); })
            .arm(fruits[size_t(next)].tool, [this, next] { landFruit(next); });
    } else {
        // The last piece is in: the milk comes.
        falling.start(milkPack, engine::moveTo(0.5f, engine::Vec2(114, 314)))
            .arm(milkTool, [this] { pourMilk(); })
            .then([this] { pulse(milkPack); });
    }
    falling.runOn(node);
}

// --- steps 18 to 22: milk, sugar, the lid, blending, pouring -------------------------------------

void GamePlaySceneEating::pourMilk() {
    // The pack and the pouring animation both go to z 6, in front of the jar at 5, since they work
    // above it.
    if (pouringMilk) pouringMilk->setLocalZOrder(6);
    milkPack->setLocalZOrder(6);
    if (milkInJar) milkInJar->setVisible(true);
    // The pack runs the whole script, even while the animation stands in for it, so it is already
    // tilted over the jar when it shows again. The milk takes 3.3 s to rise, inside the 3.5 s
    // wait, so it is full before the sound stops. The final rotateTo sets an absolute angle, which
    // undoes the 44.02 degree tilt.
    script()
        .moveTo(0.5f, engine::Vec2(466.2f, 534.24f))
        .act(engine::rotateBy(0.3f, 44.02f))
        .hide(milkPack)
        .show(pouringMilk)
        .play("dropAni")
        .loopSound(pouringSound)
        .wait(0.4f)
        .start(milkInJar, engine::scaleTo(3.3f, 1.0f))  // the milk rises in the jar
        .wait(3.5f)
        .stopSounds()
        .burst(explosionEffect)
        .wait(0.2f)
        .sound(completionSound)
        .show(milkPack)
        .hide(pouringMilk)
        .act(engine::rotateTo(0.3f, 1))
        .moveTo(0.5f, engine::Vec2(114, 314))
        .act(engine::moveBy(0.5f, engine::Vec2(-200, 0)))  // off the left edge
        .burst(explosionEffect)
        .start(sugarBowl, engine::moveTo(0.5f, engine::Vec2(120, 285)))
        .arm(sugarTool, [this] { addSugar(); })
        .then([this] { pulse(sugarBowl); })
        .runOn(milkPack);
}

void GamePlaySceneEating::addSugar() {
    if (pouringSugar) pouringSugar->setLocalZOrder(6);
    sugarBowl->setLocalZOrder(6);
    sugarBowl->setVisible(false);  // for good: the pouring bowl goes
    if (pouringSugar) pouringSugar->setVisible(true);
    // The script runs on the pouring bowl because that is the node that must leave at the end. The
    // sugar sound starts 1 s into the animation and loops for 4.2 s. Arming the lid again gives
    // the same tool a new callback: this tap leads to putLidBack(), not liftLid().
    script()
        .play("sugarAni")
        .wait(1.0f)
        .loopSound(sugarSound)
        .wait(4.2f)
        .stopSounds()
        .burst(explosionEffect)
        .wait(0.2f)
        .sound(completionSound)
        .wait(0.8f)
        .act(engine::moveBy(0.4f, engine::Vec2(-300, 0)))  // off the left edge
        .burst(explosionEffect)
        // The lid does not pulse now: the hand points at it.
        .arm(lidTool, [this] { putLidBack(); })
        .then(showHandAt(lidAsideHand))
        .runOn(pouringSugar);
}

void GamePlaySceneEating::putLidBack() {
    // The way back mirrors liftLid(): up by 20, over to the jar, a full turn. The blender is armed
    // only after the lid is on, so it cannot be started with the jar open.
    script()
        .act(engine::moveBy(0.4f, engine::Vec2(0, 20)))
        .moveTo(0.4f, lidOnJar)
        .act(engine::rotateBy(0.4f, 360))
        .burst(explosionEffect)
        .sound(completionSound)
        .then(showHandAt(blenderHand))
        .arm(blenderTool, [this] { blend(); })
        .then([this] { pulse(blenderButton); })
        .runOn(lid);
}

void GamePlaySceneEating::blend() {
    // The pulse runs on the button, a child of the node the blender tool names, and that tool's
    // row does not set stopsActions, so it is ended here by hand.
    if (blenderButton) blenderButton->stopAllActions();
    // All eight pieces go at once; the mixing animation takes their place. The milk stays visible
    // until pourShake().
    for (const auto& pieces : pieceNodes) {
        for (engine::Node* piece : pieces) {
            if (piece) piece->setVisible(false);
        }
    }
    playEffect(blenderSound, true);
    playEffect(shakeDoneSpeech);
    // The mixture runs the script and is hidden after 4 s of mixing, yet its later beats still
    // carry the step on. stopSounds has to come before the second speech, which it would otherwise
    // cut off.
    script()
        .show(mixture)
        .loop("mixAni")
        .wait(4.0f)
        .hold("mixAni", 20)
        .hide(mixture)
        .stopSounds()  // the blender and the first line end
        .wait(0.4f)
        .sound(shakeDoneSpeech)
        .show(shakeInJar)
        .moveTo(0.4f, lidOnJar)  // the hidden mixture's move only keeps the time
        .start(glass, engine::moveTo(0.4f, engine::Vec2(321, 213)))
        .burst(explosionEffect)
        .arm(jugTool, [this] { pourShake(); })
        .then(showHandAt(jugHand))
        .runOn(mixture);
}

void GamePlaySceneEating::pourShake() {
    // The blender's base stays in view while only the jar parts are exchanged for the jug.
    if (blender) blender->setVisible(true);
    // The animated jar takes the place of the jar, its contents and its lid.
    for (engine::Node* node : {milkInJar, shakeInJar, jarFront, jarBack, lid}) {
        if (node) node->setVisible(false);
    }
    if (jug) jug->setVisible(true);
    // At 2.83 s the jug is swapped back for the jar and lid. The milk and the shake are not shown
    // again, so the jar returns empty, while the glass now shows its shake.
    Storyboard pouring = script();
    pouring.play("jugAni")
        .wait(0.83f)
        .loopSound(pouringSound)
        .wait(2.0f)
        .hide(jug)
        .show(jarBack)
        .show(jarFront)
        .show(blender)
        .show(lid)
        .show(shakeInGlass)  // the glass keeps what was poured into it
        .burst(explosionEffect)
        .stopSounds()
        .wait(0.2f)
        .sound(completionSound)
        .wait(0.6f);
    // The blender leaves to the right; the apple treat comes.
    for (engine::Node* part : {blender, jarBack, jarFront, lid}) {
        pouring.start(part, engine::moveBy(0.5f, engine::Vec2(800, 0)));
    }
    pouring.start(treatNodes[0], engine::moveTo(0.4f, treatArrives)).then([this] { offerTreat(0); }).runOn(jug);
}

// --- steps 23 to 26: feeding the friend ----------------------------------------------------------

void GamePlaySceneEating::openMouth(bool open) {
    // Exactly one of the two mouths is visible after a call, provided both were found.
    if (closedMouth) closedMouth->setVisible(!open);
    if (openedMouth) openedMouth->setVisible(open);
}

// Called once per treat, when it comes in. The mouth opens on pick-up and closes on letting go,
// and feedTreat() closes it again once the treat is eaten.
void GamePlaySceneEating::offerTreat(int index) {
    // The friend opens her mouth while a treat is held out to her; the hand at her mouth
    // is where it goes (from the apple on, a hand that shows the way in).
    arm(treats[size_t(index)].tool, [this, index] { feedTreat(index); })
        .onPickUp([this, index] {
            // The hand's picture is changed only with the first treat; it is not changed back, so
            // the later treats find it already set.
            openMouth(true);
            if (index == 0) pointingHand->setPicture(feedingHandPicture);
        })
        .onLetGo([this] { openMouth(false); });
    pulse(treatNodes[size_t(index)]);
}

void GamePlaySceneEating::feedTreat(int index) {
    const Treat& treat = treats[size_t(index)];
    engine::Sprite* node = treatNodes[size_t(index)];
    if (treat.soundAtDrop) playEffect(treat.soundAtDrop);
    // The treat moves to the mouth in 0.4 s, shrinks to nothing in 0.4 s, and the mouth closes 0.2
    // s later, 1 s after the drop. The optional sound falls between the move and the shrinking.
    Storyboard eating = script();
    eating.moveTo(0.4f, engine::Vec2(210.16f, 382.23f));
    if (treat.soundAfterMove) eating.sound(treat.soundAfterMove);
    eating.act(engine::scaleBy(0.4f, 0))
        .wait(0.2f)
        .then([this] { openMouth(false); })
        .burst(explosionEffect)
        .sound(completionSound)
        .wait(0.5f);
    // Feeding treat 0 brings in treat 1 and offers it, and treat 1 does the same for treat 2. With
    // treat 2, 2 + 1 is not below 3, so nothing more is armed.
    if (index + 1 < int(treats.size())) {
        int next = index + 1;
        eating.start(treatNodes[size_t(next)], engine::moveTo(0.4f, treatArrives)).then([this, next] {
            offerTreat(next);
        });
    }
    eating.runOn(node);
    girlWatchesTreat();
    // Called at once, while the last treat is still being eaten. That script needs 1.5 s, and the
    // frame row gives the popup a delay of 2.2 s.
    if (index + 1 == int(treats.size())) finishActivity();
}

void GamePlaySceneEating::girlWatchesTreat() {
    // The first wait equals the treat's 0.4 s move, so the girl reacts as it reaches her friend's
    // mouth. As in girlWatchesCut(), the blink is looped again after being held, but no sounds are
    // stopped here, so the eating sounds play on.
    script()
        .wait(0.4f)
        .play("expressAni1")
        .hold("eyeBlinkAni", 80)
        .wait(1.5f)
        .loop("eyeBlinkAni")
        .hold("expressAni1", 270)
        .runOn(girl);
}
