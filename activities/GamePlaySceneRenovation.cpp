#include "activities/GamePlaySceneRenovation.h"

#include "engine/actions/Action.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* sceneFileName = "renovation.csb";
constexpr const char* tilesSound = "sounds/pool-repairing/put-tiles-on-place.mp3";
constexpr const char* glassSound = "sounds/pool-repairing/put-glasses-on-place.mp3";
constexpr const char* glueSound = "sounds/pool-repairing/glue-drop.mp3";
constexpr const char* cleaningSound = "sounds/pool-repairing/dust-clean.mp3";
constexpr const char* hammerSound = "sounds/HammerSound.mp3";
constexpr const char* tilesDoneSpeech = "sounds/pool-repairing/speaking/when-tiles-pacing-done.mp3";
constexpr const char* glassDoneSpeech = "sounds/pool-repairing/speaking/when-arranged-glass.mp3";
constexpr const char* chairFineSpeech = "sounds/pool-repairing/speaking/chair-is-fine.mp3";
constexpr const char* cleaningDoneSpeech = "sounds/pool-repairing/speaking/when-cleaning-done.mp3";

constexpr const char* glassArrivalNames[] = {"glass1MoveAni", "glass2MoveAni", "glass3MoveAni"};
constexpr int gluePausedFrame = 700;

}  // namespace

const ActivityFrame GamePlaySceneRenovation::frameRow{
    "GamePlaySceneRenovation",
    1,
    sceneFileName,
    true,
    {60, 580},
    {900, 580},
    {661, 576},
    "sounds/pool-repairing/speaking/start.mp3",
    0,  // back: the hub
    2,  // next: hair colouring
    true,
    1.2f,
    {351, 334},
    6,
};

const std::array<GamePlaySceneRenovation::TileRow, 3> GamePlaySceneRenovation::floorTileRows{{
    // node, idle animation, lifted frame, home, hand, path
    {"tile1", "tile1Ani", 70, {812.93f, 243.72f}, std::nullopt, {236, 230}, {328.31f, 292.6f}},
    {"tile2", "tile2Ani", 135, {824.9f, 156.92f}, engine::Vec2{440, 339}, {326, 210}, {420.42f, 293.92f}},
    {"tile3", "tile3Ani", 200, {817.18f, 64.21f}, engine::Vec2{506, 325}, {436, 210}, {520.48f, 292.33f}},
}};

const std::array<GamePlaySceneRenovation::TileRow, 3> GamePlaySceneRenovation::glassTileRows{{
    {"glass1", "glass1Ani", 410, {880.28f, 313.07f}, engine::Vec2{324, 351}, {213, 276}, {343, 346}},
    {"glass2", "glass2Ani", 490, {878.18f, 302.56f}, engine::Vec2{406, 320}, {313, 276}, {437, 349}},
    {"glass3", "glass3Ani", 570, {871.88f, 294.16f}, engine::Vec2{517, 318}, {413, 276}, {537, 340}},
}};

engine::Scene* GamePlaySceneRenovation::createScene() { return createActivityScene<GamePlaySceneRenovation>(); }

GamePlaySceneRenovation* GamePlaySceneRenovation::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneRenovation>(world);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneRenovation::buildActivity() {
    tiles[0].ready = true;

    sceneRoot = engine::SceneFile::createNode(sceneFileName);
    auto child = [this](const char* name) { return sceneRoot->childByName(name); };
    for (size_t i = 0; i < 3; ++i) {
        tiles[i].node = child(floorTileRows[i].node);
        laidTiles[i] = child(i == 0 ? "tile11" : i == 1 ? "tile22" : "tile33");
        if (laidTiles[i]) laidTiles[i]->setVisible(false);
    }
    brokenFloor = child("brokenfloor");
    for (size_t i = 0; i < 3; ++i) glassTiles[i].node = child(glassTileRows[i].node);
    glueTube = child("gillow");
    chairLeg = child("leg");
    hammer = child("hammer");
    brokenChair = child("chair");
    mendedChair = child("chair1");
    if (mendedChair) mendedChair->setVisible(false);
    umbrella = child("umbrella");
    shelves = {child("shelf2"), child("shelf3")};
    beachBall = child("ball1");
    if (beachBall) {
        engine::Timeline* ball = engine::SceneFile::createTimeline("ball.csb");
        beachBall->runAction(ball);
        ball->play("ballAni1", true);
    }
    terraceLights = child("light");
    if (terraceLights) {
        engine::Timeline* lights = engine::SceneFile::createTimeline("lights.csb");
        terraceLights->runAction(lights);
        lights->play("lightsAni", true);
    }
    chairCloseUp = child("bg1");
    if (chairCloseUp) chairCloseUp->runAction(engine::fadeOut(0.001f));
    dirt = child("dust");
    puddle = child("water");
    duster = child("duster");
    wiper = child("wiper");

    // One timeline per animation of the file; each plays only its own.
    auto timeline = [] { return engine::SceneFile::createTimeline(sceneFileName); };
    tilesArrive = timeline();
    for (TileState& tile : tiles) tile.idle = timeline();
    for (engine::Timeline*& arrival : glassArrives) arrival = timeline();
    for (TileState& glass : glassTiles) glass.idle = timeline();
    glueArrives = timeline();
    glueIdle = timeline();
    glueDrops = timeline();
    hammering = timeline();
    ballBounce = timeline();
}

void GamePlaySceneRenovation::placeActivity() {
    sceneRoot->setPosition(0, 0);
    addChild(sceneRoot, 0);
    for (engine::Timeline* timeline : {tilesArrive, tiles[0].idle, tiles[1].idle, tiles[2].idle, glassArrives[0],
                                       glassArrives[1], glassArrives[2], glassTiles[0].idle, glassTiles[1].idle,
                                       glassTiles[2].idle, glueArrives, glueIdle, glueDrops, hammering, ballBounce}) {
        sceneRoot->runAction(timeline);
    }

    princess = engine::SceneFile::createNode("girl.csb");
    princess->setName("princess");
    princess->setPosition(180, -140);
    princess->setScale(0.4f);
    addChild(princess, 5);
    princessLips = engine::SceneFile::createTimeline("girl.csb");
    princessBlink = engine::SceneFile::createTimeline("girl.csb");
    princessArm = engine::SceneFile::createTimeline("girl.csb");
    for (engine::Timeline* timeline : {princessLips, princessBlink, princessArm}) princess->runAction(timeline);
    addEyeLens(princess);
}

void GamePlaySceneRenovation::startActivity() {
    // The tiles slide in; tile 1 may already be taken while they do.
    script()
        .wait(0.9f)
        .play(tilesArrive, "tileMoveAni")
        .wait(1.0f)
        .then([this] {
            // A tile held or laid by now keeps its lifted or laid look.
            if (tiles[0].ready && !tiles[0].dragged) tiles[0].idle->play(floorTileRows[0].idleAnimation, true);
        })
        .runOn(this);
    // The princess says hello and comes alive.
    script()
        .wait(0.9f)
        .play(princessLips, "lipsAni")
        .wait(1.5f)
        .loop(princessBlink, "eyeBlinkAni")
        .loop(ballBounce, "ballAni")
        .loop(princessArm, "armAni")
        .wait(1.0f)
        .runOn(this);
}

// --- steps 1 to 6: tiles onto the broken floor ----------------------------------------------

void GamePlaySceneRenovation::pickUpTile(const TileRow& row, TileState& tile) {
    playEffect(clickSound);
    if (row.handAt) placeHand(*row.handAt);
    pointingHand->setVisible(true);
    tile.node->setLocalZOrder(9);
    tile.idle->gotoFrameAndPause(row.liftedFrame);
    tile.dragged = true;
}

void GamePlaySceneRenovation::dropTile(const TileRow& row, TileState& tile) {
    tile.dragged = false;
    pointingHand->setVisible(false);
    tile.idle->play(row.idleAnimation, true);
    tile.node->setPosition(row.home);
}

void GamePlaySceneRenovation::layFloorTile(int index) {
    const TileRow& row = floorTileRows[size_t(index)];
    TileState& tile = tiles[size_t(index)];
    pointingHand->setVisible(false);
    tile.node->setLocalZOrder(2);
    tile.ready = false;
    tile.dragged = false;
    if (index == 2) {
        for (engine::Node* shelf : shelves) {
            if (shelf) shelf->setVisible(false);
        }
    }
    Storyboard laying = script();
    laying.moveTo(0.4f, row.firstPoint)
        .moveTo(0.4f, row.secondPoint)
        .then([&tile] { tile.node->setAnchorPoint(engine::Vec2(0, 0)); })
        .hide(tile.node)
        .show(laidTiles[size_t(index)]);
    if (index < 2) {
        TileState& nextTile = tiles[size_t(index) + 1];
        laying.sound(tilesSound)
            .loop(nextTile.idle, floorTileRows[size_t(index) + 1].idleAnimation)
            .burst(explosionEffect)
            .then([&nextTile] { nextTile.ready = true; });
    } else {
        laying.burst(explosionEffect)
            .sound(tilesSound)
            .sound(tilesDoneSpeech)
            .burst(explosionEffect)
            .play(glassArrives[0], glassArrivalNames[0])
            .wait(1.0f)
            .loop(glassTiles[0].idle, glassTileRows[0].idleAnimation)
            .then([this] { glassTiles[0].ready = true; })
            .wait(0.5f)
            .sound("sounds/expressions/1.mp3");
    }
    laying.runOn(tile.node);
}

void GamePlaySceneRenovation::layGlassTile(int index) {
    const TileRow& row = glassTileRows[size_t(index)];
    TileState& glass = glassTiles[size_t(index)];
    pointingHand->setVisible(false);
    glass.node->setLocalZOrder(2);
    if (index == 2) {
        for (engine::Node* node : {chairCloseUp, brokenChair, chairLeg}) {
            if (node) node->setLocalZOrder(8);
        }
    }
    glass.ready = false;
    glass.dragged = false;
    Storyboard laying = script();
    laying.moveTo(0.4f, row.firstPoint).moveTo(0.4f, row.secondPoint);
    if (index < 2) {
        TileState& nextGlass = glassTiles[size_t(index) + 1];
        laying.play(glassArrives[size_t(index) + 1], glassArrivalNames[index + 1])
            .burst(explosionEffect)
            .sound(glassSound)
            .wait(1.0f)
            .loop(nextGlass.idle, glassTileRows[size_t(index) + 1].idleAnimation)
            .then([&nextGlass] { nextGlass.ready = true; });
    } else {
        // The floor is done: the view closes in on the broken chair.
        laying.play(glueArrives, "gilloMoveAni")
            .burst(explosionEffect)
            .sound(glassDoneSpeech)
            .sound(glassSound)
            .wait(1.8f)
            .loop(glueIdle, "gilloAni")
            .then([this] { glueReady = true; })
            .hide(princess)
            .start(chairCloseUp, engine::fadeIn(1.0f))
            .hide(umbrella)
            .wait(1.0f)
            .then([this] {
                chairLeg->setPosition(173, 80);
                brokenChair->setPosition(458, 194);
            })
            .wait(0.5f)
            .sound("sounds/expressions/2.mp3");
    }
    laying.runOn(glass.node);
}

// --- steps 7 to 9: the chair -----------------------------------------------------------------

void GamePlaySceneRenovation::useGlue() {
    playEffect(clickSound);
    placeHand(engine::Vec2(517, 318));
    glueIdle->gotoFrameAndPause(gluePausedFrame);
    glueReady = false;
    glueDrops->play("giloAni1", false);
    glueTube->setLocalZOrder(9);
    script()
        .play(glueDrops, "giloAni1")
        .wait(0.5f)
        .loopSound(glueSound)
        .wait(2.0f)
        .stopSounds()
        .wait(1.0f)
        .sound(completionSound)
        .burst(explosionEffect)
        .start(glueTube, engine::moveTo(0.5f, engine::Vec2(1190, 270)))
        .then([this] {
            Animations::scaleUpDown(chairLeg, 0.3f, 1.1f, 1.0f);
            chairLegReady = true;
        })
        .runOn(this);
}

void GamePlaySceneRenovation::fitChairLeg() {
    pointingHand->setVisible(false);
    chairLeg->setScale(0.7f);
    chairLegDragged = false;
    chairLegReady = false;
    script()
        .moveTo(0.4f, engine::Vec2(367, 120))
        .moveTo(0.4f, engine::Vec2(397, 93))
        .burst(explosionEffect)
        .wait(0.8f)
        .start(hammer, engine::moveTo(0.5f, engine::Vec2(950, 286)))
        .then([this] {
            Animations::scaleUpDown(hammer, 0.3f, 1.1f, 1.0f);
            hammerReady = true;
        })
        .wait(0.5f)
        .sound("sounds/expressions/3.mp3")
        .runOn(chairLeg);
}

void GamePlaySceneRenovation::useHammer() {
    playEffect(clickSound);
    hammer->setLocalZOrder(9);
    hammerReady = false;
    hammer->stopAllActions();
    script()
        // The hammer knocks the leg in.
        .wait(0.3f)
        .play(hammering, "hammerAni")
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
        .then([this] {
            Animations::scaleUpDown(duster, 0.6f, 0.5f, 0.6f);
            dusterReady = true;
        })
        .start(duster, engine::moveTo(0.5f, dusterHome))
        .runOn(this);
}

// --- steps 10 and 11: cleaning ----------------------------------------------------------------

void GamePlaySceneRenovation::startToolSound() {
    if (toolSoundLooping) return;
    toolSoundLooping = true;
    playEffect(cleaningSound, true);
}

void GamePlaySceneRenovation::finishDusting() {
    playEffect(completionSound);
    duster->setLocalZOrder(2);
    stopAllEffect();
    toolSoundLooping = false;
    dirt->setOpacity(0);
    duster->setPosition(871, 322);
    duster->setScale(0.5f);
    dusterReady = false;
    dusterDragged = false;
    wiperReady = true;
    explosionEffect->restart();
    playEffect(cleaningDoneSpeech);
    script()
        .wait(0.9f)
        .start(duster, engine::moveTo(0.4f, engine::Vec2(1066, 326)))
        .wait(0.5f)
        .start(wiper, engine::moveTo(0.4f, wiperHome))
        .then([this] { Animations::scaleUpDown(wiper, 0.5f, 0.8f, 0.6f); })
        .runOn(this);
}

void GamePlaySceneRenovation::finishWiping() {
    playEffect(completionSound);
    wiper->setLocalZOrder(2);
    stopAllEffect();
    toolSoundLooping = false;
    puddle->setOpacity(0);
    wiper->setPosition(wiperHome);
    wiperReady = false;
    wiperDragged = false;
    explosionEffect->restart();
    playEffect(cleaningDoneSpeech);
    script().wait(0.9f).start(wiper, engine::moveTo(0.4f, engine::Vec2(1148, 280))).runOn(this);
    finishActivity();
}

// --- touches -------------------------------------------------------------------------------------

bool GamePlaySceneRenovation::touchBeganOnSet(engine::Vec2 point) {
    burstAt(sparkEffect, point);

    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i].ready || !hits(tiles[i].node, point)) continue;
        // Tile 1 may be taken while the tiles still slide in: they settle at once,
        // so the arrival no longer pulls the held tile back.
        if (tilesArrive->isPlaying()) tilesArrive->gotoFrameAndPause(tilesArrive->endFrame());
        pickUpTile(floorTileRows[i], tiles[i]);
        // Centred under the finger while it is carried.
        tiles[i].node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    for (size_t i = 0; i < glassTiles.size(); ++i) {
        if (glassTiles[i].ready && hits(glassTiles[i].node, point)) pickUpTile(glassTileRows[i], glassTiles[i]);
    }
    if (glueReady && hits(glueTube, point)) useGlue();
    if (chairLegReady && hits(chairLeg, point)) {
        playEffect(clickSound);
        pointingHand->setVisible(true);
        chairLeg->stopAllActions();
        placeHand(engine::Vec2(421, 172));
        chairLegDragged = true;
        chairLeg->setLocalZOrder(9);
        pointingHand->setLocalZOrder(9);
    }
    if (hammerReady && hits(hammer, point)) useHammer();
    if (dusterReady && hits(duster, point)) {
        playEffect(clickSound);
        pointingHand->setVisible(true);
        duster->setScale(0.7f);
        placeHand(engine::Vec2(736, 437));
        duster->setLocalZOrder(8);
        duster->stopAllActions();
        dusterDragged = true;
    }
    if (wiperReady && hits(wiper, point)) {
        playEffect(clickSound);
        pointingHand->setVisible(true);
        wiper->setScale(0.6f);
        placeHand(engine::Vec2(242, 550));
        wiper->setLocalZOrder(8);
        wiper->stopAllActions();
        wiperDragged = true;
    }
    return true;
}

void GamePlaySceneRenovation::touchMovedOnSet(engine::Vec2 point) {
    followWithEyes(point);

    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i].dragged || !tiles[i].ready) continue;
        sparkEffect->stop();
        tiles[i].node->setPosition(point);
        if (overlaps(tiles[i].node, brokenFloor)) layFloorTile(int(i));
    }
    for (size_t i = 0; i < glassTiles.size(); ++i) {
        if (!glassTiles[i].ready || !glassTiles[i].dragged) continue;
        sparkEffect->stop();
        glassTiles[i].node->setPosition(point);
        if (overlaps(glassTiles[i].node, brokenFloor)) layGlassTile(int(i));
    }
    if (chairLegReady && chairLegDragged) {
        sparkEffect->stop();
        chairLeg->setPosition(point);
        if (overlaps(chairLeg, pointingHand)) fitChairLeg();
    }
    // Scrubbing: one stroke of cleaning per move event over the dirt or the water.
    auto scrub = [this](engine::Node* tool, engine::Node* mess, auto finish) {
        if (!overlaps(tool, mess)) return;
        sparkEffect->stop();
        pointingHand->setVisible(false);
        startToolSound();
        if (mess->opacity() <= cleanOpacity) {
            finish();
        } else {
            mess->setOpacity(uint8_t(mess->opacity() - 1));
        }
    };
    if (dusterReady && dusterDragged) {
        duster->setPosition(point);
        scrub(duster, dirt, [this] { finishDusting(); });
    }
    if (wiperReady && wiperDragged) {
        wiper->setPosition(point);
        scrub(wiper, puddle, [this] { finishWiping(); });
    }
}

void GamePlaySceneRenovation::touchEndedOnSet(engine::Vec2) {
    restEyes();
    sparkEffect->stop();
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i].dragged) continue;
        tiles[i].node->setAnchorPoint(engine::Vec2(0, 0));
        dropTile(floorTileRows[i], tiles[i]);
    }
    for (size_t i = 0; i < glassTiles.size(); ++i) {
        if (glassTiles[i].dragged) dropTile(glassTileRows[i], glassTiles[i]);
    }
    if (dusterDragged) {
        dusterDragged = false;
        stopAllEffect();
        toolSoundLooping = false;
        pointingHand->setVisible(false);
        duster->setPosition(dusterHome);
        Animations::scaleUpDown(duster, 0.6f, 0.6f, 0.5f);
        duster->setScale(0.5f);
    }
    if (wiperDragged) {
        wiperDragged = false;
        stopAllEffect();
        toolSoundLooping = false;
        pointingHand->setVisible(false);
        wiper->setPosition(wiperHome);
        Animations::scaleUpDown(wiper, 0.5f, 0.8f, 0.6f);
    }
    // A chair leg let go stays where it is, still picked up: the next drag moves it on.
}
