#include "frontend/MainMenu.h"

#include <vector>

#include "app/SettingsKeys.h"
#include "bridge/NDKHelper.h"
#include "bridge/mainAd.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Texture.h"
#include "engine/content/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/GridWave.h"
#include "bridge/GrownUpCheck.h"
#include "engine/scene/Sprite.h"
#include "engine/store/Settings.h"
#include "frontend/GamePlaySceneSelection.h"

namespace {


enum MainTimeline { TitleTimeline, PlayTimeline, MoreFunTimeline, BallTimeline };
enum GirlTimeline { LipsTimeline, BlinkTimeline, ArmTimeline };

// Hands the link to the platform; the menu neither waits for nor checks the result.
void openStoreLink(const char* link) { engine::OpenUrl::open(link); }

}  // namespace

engine::Scene* MainMenu::createScene() { return engine::sceneHolding<MainMenu, engine::PhysicsScene>(); }

MainMenu* MainMenu::create() { return engine::createNode<MainMenu>(); }

bool MainMenu::init() {
    if (!loadAd::init()) return false;
    engine::TextureCache::instance().removeAllTextures();
    engine::Settings::instance().setBool(app::keys::bannerAllowed, true);
    addEdgeBox();
    listenToTouchesAndTilt();

    starEffect = engine::ParticleSystem::create("particles/star2.plist");
    starEffect->setName("starEffect");
    mainRoot = engine::SceneFile::createNode(sceneFile);
    for (engine::Timeline*& timeline : mainTimelines) timeline = engine::SceneFile::createTimeline(sceneFile);
    wrapTitleInWaves();
    findButtons();
    girlRoot = engine::SceneFile::createNode(girlFile);
    for (engine::Timeline*& timeline : girlTimelines) timeline = engine::SceneFile::createTimeline(girlFile);
    startLights();
    lensNode = girlRoot->childByPath(lensPath);
    if (lensNode) lensHome = lensNode->position();

    // Built now, added when the menu enters: held until then so a scene built in one
    // step and shown in a later one keeps its pieces.
    heldUntilEntry = {starEffect, mainRoot, girlRoot};
    for (engine::Timeline* timeline : mainTimelines) heldUntilEntry.emplace_back(timeline);
    for (engine::Timeline* timeline : girlTimelines) heldUntilEntry.emplace_back(timeline);
    return true;
}

void MainMenu::addEdgeBox() {
    using namespace engine;
    // The physics world only carries this box: the visible area and 200 units above.
    Size visible = WindowMetrics::visibleSize();
    Size boxSize(visible.width, visible.height + 200);
    Node* edgeNode = Node::create();
    edgeNode->setName("edgeBox");
    edgeNode->setPosition(boxSize.width / 2, boxSize.height / 2);
    PhysicsBody::createEdgeBox(boxSize, PhysicsMaterial{}, 3)->attachTo(edgeNode);
    addChild(edgeNode);
}

void MainMenu::listenToTouchesAndTilt() {
    using namespace engine;
    auto& dispatcher = EventDispatcher::instance();
    dispatcher.addEventListenerWithSceneGraphPriority(
        AccelerationListener::create([this](const Acceleration& acceleration) { accelerated(acceleration); }), this);
    TouchListener* touches = TouchListener::create();
    touches->swallowTouches = true;
    touches->onTouchBegan = [this](Touch* touch) { return touchBegan(touch); };
    touches->onTouchMoved = [this](Touch* touch) { touchMoved(touch); };
    touches->onTouchEnded = [this](Touch* touch) { touchEnded(touch); };
    touches->onTouchCancelled = [this](Touch* touch) { touchEnded(touch); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);
}

void MainMenu::wrapTitleInWaves() {
    using namespace engine;
    // The title ripples: it leaves the scene file's tree for a wave grid of its own.
    titleNode = mainRoot->childByName("title");
    GridWave* grid = GridWave::create();
    grid->setName("titleGrid");
    if (titleNode) {
        RefPtr<Node> keep(titleNode);
        titleNode->setVisible(false);
        titleNode->removeFromParent(false);
        grid->addChild(titleNode);
    }
    grid->runAction(repeatForever(waves3D(3.0f, GridSize{40, 40}, 2, 6.0f)));
    addChild(grid, 6);
    titleGrid = grid;
}

void MainMenu::findButtons() {
    playNode = mainRoot->childByName("play");
    if (!playNode) {
        // Without its play button the title screen is a dead end: a plain one stands
        // in where the file puts it.
        playNode = standInButton(sceneFile, "play");
        playNode->setPosition(455, 250);
        mainRoot->addChild(playNode, 10);
    }
    moreFunNode = mainRoot->childByName("morfun");
    if (moreFunNode) moreFunNode->setPosition(210, moreFunNode->position().y);
}

void MainMenu::startLights() {
    lightsNode = mainRoot->childByName("lights");
    if (!lightsNode) return;
    lightsTimeline = engine::SceneFile::createTimeline(lightsFile);
    lightsNode->runAction(lightsTimeline);
    lightsTimeline->play("lightsAni", true);
}

void MainMenu::onEnter() {
    playbackGroundMusic(backgroundMusic);
    addStarEffect();
    addTitleScreen();
    addPrincess();
    playEntrance();
    addSoundButton(540, 40, this);
    // The mask above the design area (it covers the strip a banner squeeze uncovers).
    addBlackMask(this);
    addPromotion();
    heldUntilEntry.clear();
    loadAd::onEnter();
}

void MainMenu::addStarEffect() {
    using namespace engine;
    starEffect->setPosition(188, 418.61f);
    addChild(starEffect, 6);
    starEffect->stop();
    WeakHandle<ParticleSystem> star(starEffect);
    starEffect->runAction(sequence({wait(2.5f), call([star] {
                                        if (ParticleSystem* system = star.get()) system->restart();
                                    })}));
}

void MainMenu::addTitleScreen() {
    addChild(mainRoot, 0);
    // The title timeline runs on the title's grid: the title no longer lives under
    // the scene file's root, and a timeline finds its nodes below the node it runs on.
    titleGrid->runAction(mainTimelines[TitleTimeline]);
    for (int index : {PlayTimeline, MoreFunTimeline, BallTimeline}) mainRoot->runAction(mainTimelines[index]);
    mainTimelines[PlayTimeline]->play("playBtnAni", true);
    mainTimelines[MoreFunTimeline]->play("moreFunAni", true);
}

void MainMenu::addPrincess() {
    girlRoot->setPosition(785, -140);
    addChild(girlRoot, 5);
    girlRoot->setScale(0.4f);
    for (engine::Timeline* timeline : girlTimelines) girlRoot->runAction(timeline);
}

void MainMenu::playEntrance() {
    using namespace engine;
    WeakHandle<MainMenu> self(this);
    runAction(sequence({
        wait(0.9f),
        playTimeline(girlTimelines[LipsTimeline], "lipsAni", false),
        playTimeline(mainTimelines[TitleTimeline], "titleAni", false),
        call([self] {
            MainMenu* menu = self.get();
            if (!menu) return;
            if (menu->titleNode) menu->titleNode->setVisible(true);
            menu->starEffect->restart();
        }),
        wait(1.5f),
        playTimeline(girlTimelines[BlinkTimeline], "eyeBlinkAni", true),
        playTimeline(mainTimelines[BallTimeline], "ballAni", true),
        playTimeline(girlTimelines[ArmTimeline], "armAni", true),
        wait(1.0f),
    }));
}

void MainMenu::addPromotion() {
    auto& settings = engine::Settings::instance();
    settings.setBool(app::keys::bannerAllowed, true);
    promoLayer = mainAd::createmainAd(nullptr, this);
    settings.setBool(app::keys::isAdShowing, false);
    settings.setBool(app::keys::isOnMain, true);
    bridge::NDKHelper::sendMessage("hideAd");
    setScaleY(1.0f);
    if (promoLayer) {
        promoLayer->setName("promoLayer");
        addChild(promoLayer, 30);
    }
}

void MainMenu::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    using namespace engine;
    WeakHandle<MainMenu> self(this);
    auto say = [self](const char* line) {
        return call([self, line] {
            if (MainMenu* menu = self.get()) menu->playEffect(line);
        });
    };
    runAction(sequence({
        say("sounds/main-page/welcome.mp3"),
        wait(3.0f),
        say("sounds/expressions/1.mp3"),
        wait(5.0f),
        say("sounds/expressions/1.mp3"),
        wait(5.0f),
        say("sounds/expressions/2.mp3"),
    }));
}

engine::Vec2 MainMenu::layerPoint(const engine::Touch* touch) const { return convertToNodeSpace(touch->location); }

bool MainMenu::touchBegan(engine::Touch* touch) {
    if (!isSceneTouchEnable() || leaving) return false;
    engine::Vec2 point = layerPoint(touch);
    iMover(eyeAmplitude, lensNode, lensHome, point);

    // The buttons' boxes are in the space of the scene file's root.
    engine::Vec2 inRoot = mainRoot->convertToNodeSpace(convertToWorldSpace(point));
    if (playNode && playNode->boundingBox().containsPoint(inRoot)) {
        stopAllEffect();
        playEffect(clickSound);
        engine::EventDispatcher::instance().removeAllEventListeners();
        leaveForHub();
        // Not claimed: no moved or ended follows for this finger.
        return false;
    }
    if (moreFunNode && moreFunNode->boundingBox().containsPoint(inRoot)) {
        playEffect(clickSound);
        // The store leaves the game: a grown-up first.
        GrownUpCheck::ask([] { openStoreLink(storeLink); });
    }
    return true;
}

void MainMenu::leaveForHub() {
    using namespace engine;
    leaving = true;
    // The button's idle pulse would overwrite the squash.
    mainTimelines[PlayTimeline]->pause();
    playNode->runAction(sequence({
        scaleTo(0.2f, 0.8f, 1.0f),
        scaleTo(0.15f, 1.0f, 0.8f),
        scaleTo(0.2f, 1.0f),
        // The banner is asked for on the way out; the menu stops being the running one.
        call([self = WeakHandle<MainMenu>(this)] {
            if (MainMenu* menu = self.get()) menu->loadBannerAd(menu);
            Settings::instance().setBool(app::keys::isOnMain, false);
        }),
        call([] { bridge::NDKHelper::sendMessage("showAd"); }),
        call([] { runScene(GamePlaySceneSelection::createScene()); }),
    }));
}

void MainMenu::touchMoved(engine::Touch* touch) { iMover(eyeAmplitude, lensNode, lensHome, layerPoint(touch)); }

void MainMenu::touchEnded(engine::Touch* touch) {
    if (lensNode) lensNode->setPosition(lensHome);
}

void MainMenu::accelerated(const engine::Acceleration& acceleration) {}
