#include "activities/GamePlaySceneShoping.h"

#include <string>

#include "activities/PrincessRig.h"
#include "engine/actions/Action.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/platform/WindowMetrics.h"

namespace {

constexpr const char* basketSound = "sounds/shopping-scene/put-accesory-in-basket.mp3";
constexpr float flightLeg = 0.4f;        // each leg of a good's flight, and the turn between
constexpr float breathAfterLine = 0.3f;  // before the next good is offered
// The basket slides out of the picture to the right and back.
constexpr engine::Vec2 pageSlide{400, 0};
constexpr float slideSeconds = 0.5f;

}  // namespace

engine::Scene* GamePlaySceneShoping::createScene() { return createActivityScene<GamePlaySceneShoping>(); }

GamePlaySceneShoping* GamePlaySceneShoping::create(engine::PhysicsWorld* world) {
    return createLayer<GamePlaySceneShoping>(world);
}

// --- building and placing ---------------------------------------------------------------

void GamePlaySceneShoping::buildActivity() {
    sceneRoot = engine::SceneFile::createNode(frameRow.sceneFile);
    princess = sceneRoot->childByName("girl");
    friendGirl = sceneRoot->childByName("girl2");
    PrincessRig::hidePoolDayHair(princess, {.drops = true});
    addEyeLens(princess);
    addEyeLens(friendGirl);

    // Made as in the other activities; the shop has no bubbles to blow.
    engine::ParticleSystem* bubbleEffect = engine::ParticleSystem::create("particles/bubble.plist");
    bubbleEffect->setName("bubbleEffect");
    bubbleEffect->setPosition(engine::kDesignCentre);
    addChild(bubbleEffect, 10);
    bubbleEffect->stop();
}

void GamePlaySceneShoping::placeActivity() {
    sceneRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sceneRoot->setPosition(engine::kDesignCentre);
    addChild(sceneRoot, 0);

    // The shop waits, invisible, until the girls have talked.
    for (const char* name : {"bg2", "bg3", "basket", "tire1", "tire2", "tire3", "tire4", "basketPart", "dress1",
                             "dress2", "dress3", "dress4", "cap1", "cap2", "cap3", "cap4", "upperDress1",
                             "upperDress2", "upperDress3", "upperDress4", "lowerDress1", "lowerDress2",
                             "lowerDress3", "lowerDress4"}) {
        startHidden(findNode(name));
    }
    // Behind and in front of what falls into the basket; the goods over the shelf.
    auto setZ = [this](const char* name, int z) {
        if (engine::Node* node = findNode(name)) node->setLocalZOrder(z);
    };
    setZ("basket", 1);
    setZ("basketPart", 2);
    for (const Good& good : goods) setZ(good.tool.node, 3);
    setZ("tire4", 3);
    setZ("cap4", 3);
}

void GamePlaySceneShoping::startActivity() {
    walkIn();
    // The rollers of the hair-colouring look are not worn to the shop.
    PrincessRig::hidePoolDayHair(princess, {.rollers = true});
}

// --- the steps ---------------------------------------------------------------------------------

void GamePlaySceneShoping::walkIn() {
    if (princess) {
        script()
            .wait(1.7f)
            .moveTo(1.0f, engine::Vec2(750, 220))
            .wait(1.3f)
            .play("lipsAni")
            .wait(1.0f)
            .loop("eyeBlinkAni")
            .runOn(princess);
    }
    if (friendGirl) {
        script()
            .wait(1.0f)
            .moveTo(1.0f, engine::Vec2(550, 220))
            .wait(1.5f)
            .play("lipsAni1")
            .loop("eyeBlinkAni1")
            .runOn(friendGirl);
    }
    // When the friend has talked (1.0 + 1.0 + 1.5 s, then 1.5 s more), the shop opens;
    // kept on the layer, so that it opens even without her.
    script().wait(shopOpensAt).then([this] { openShop(); }).runOn(this);
}

void GamePlaySceneShoping::openShop() {
    for (const char* name : {"bg2", "basket", "tire1", "tire2", "tire3", "tire4", "basketPart"}) {
        if (engine::Node* node = findNode(name)) node->runAction(engine::fadeIn(1.0f));
    }
    if (princess) princess->setVisible(false);
    if (friendGirl) friendGirl->setVisible(false);
    offerGood(0);
}

void GamePlaySceneShoping::offerGood(size_t index) {
    const Tool& tool = goods[index].tool;
    loopNow(tool.idle);
    arm(tool, [this, index] { putInBasket(index); });
}

void GamePlaySceneShoping::putInBasket(size_t index) {
    const Good& good = goods[index];
    engine::Node* node = findNode(good.tool.node);
    if (!node) return;
    // The popup comes as the last good touches the basket, while it still flies in.
    if (good.then == Then::Done) finishShopping();

    Storyboard flight = script();
    flight.moveTo(flightLeg, good.aboveBasket)
        .act(engine::rotateBy(flightLeg, 360))
        // From here on behind the front of the basket.
        .then([node] { node->setLocalZOrder(1); });
    if (good.spinsIn) flight.start(node, engine::rotateBy(flightLeg, 360));
    flight.moveTo(flightLeg, good.inBasket).burst(explosionEffect).sound(basketSound).sound(good.speech);
    switch (good.then) {
        case Then::NextGood:
            flight.wait(breathAfterLine).then([this, index] { offerGood(index + 1); });
            break;
        case Then::TurnToCaps:
            flight.then([this, index] { turnPage(capsPage, index + 1); });
            break;
        case Then::TurnToClothes:
            flight.then([this, index] { turnPage(clothesPage, index + 1); });
            break;
        case Then::Done:
            break;
    }
    flight.runOn(node);
}

void GamePlaySceneShoping::turnPage(const Page& page, size_t next) {
    // The basket starts out while the shelf still shows, the new goods fade in while it
    // is away, and it is back with the next good already on offer.
    Storyboard turn = script();
    turn.wait(0.4f);
    for (const char* name : page.riders) turn.start(findNode(name), engine::moveBy(slideSeconds, pageSlide));
    turn.wait(0.4f);
    for (const char* name : page.fadingOut) turn.start(findNode(name), engine::fadeOut(1.0f));
    for (const char* name : page.fadingIn) turn.start(findNode(name), engine::fadeIn(1.0f));
    turn.wait(1.5f);
    for (const char* name : page.riders) turn.start(findNode(name), engine::moveBy(slideSeconds, -pageSlide));
    turn.then([this, next] { offerGood(next); }).runOn(this);
}

void GamePlaySceneShoping::finishShopping() { finishActivity(); }
