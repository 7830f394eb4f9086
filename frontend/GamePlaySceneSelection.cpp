/*
 * Builds the hub scene, where the player picks an activity by button or goes back to the main
 * menu. init() lays out the home menu and the animated scenery, then starts two delayed sequences:
 * one plays the zoom and then the loops, the other makes the activity buttons answer. The scenery
 * has to exist before those sequences are set up, since they use its root and its zoom timeline. A
 * choice sets activityChosen, which shuts out further choices, and after a short delay opens the
 * matching level.
 */
#include "frontend/GamePlaySceneSelection.h"

#include <string>

#include "app/LevelTable.h"
#include "bridge/exitMenu.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Texture.h"
#include "engine/content/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frontend/MainMenu.h"

namespace {


// Clears the whole dispatcher, not just this layer's listener, so the claim made in claimTouches()
// goes too.
void removeEveryListener() { engine::EventDispatcher::instance().removeAllEventListeners(); }

}  // namespace

engine::Scene* GamePlaySceneSelection::createScene() { return engine::sceneHolding<GamePlaySceneSelection>(); }

GamePlaySceneSelection* GamePlaySceneSelection::create() { return engine::createNode<GamePlaySceneSelection>(); }

bool GamePlaySceneSelection::init() {
    if (!loadAd::init()) return false;
    engine::TextureCache::instance().removeAllTextures();
    claimTouches();
    chosenActivity = 0;
    activityChosen = false;
    addHomeMenu();
    playbackGroundMusic(backgroundMusic);
    addScenery();
    scheduleEntrance();
    // Takes hubMenu, so addHomeMenu() must have run by now. The hub also works without this layer
    // when none is created.
    if (exitMenu* exitLayer = exitMenu::createExitMenu(hubMenu, this)) {
        exitLayer->setName("exitMenuLayer");
        // In front of the scenery (1) and the hub menu (4).
        addChild(exitLayer, 100);
        exitMenuLayer = exitLayer;
    }
    addBlackMask(this);
    return true;
}

void GamePlaySceneSelection::claimTouches() {
    using namespace engine;
    // The layer claims every touch until a choice is made, so nothing behind the hub
    // hears it; the buttons and the menus are in front of the layer and hear first.
    TouchListener* touches = TouchListener::create();
    touches->swallowTouches = true;
    touches->onTouchBegan = [this](Touch*) { return !activityChosen; };
    touches->onTouchMoved = [](Touch*) {};
    touches->onTouchEnded = [](Touch*) {};
    touches->onTouchCancelled = [](Touch*) {};
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, this);
}

void GamePlaySceneSelection::addHomeMenu() {
    using namespace engine;
    homeButton = MenuItemImage::create("home.png", "home.png", [this](MenuItem* sender) { eventHandler(sender); });
    homeButton->setName("homeButton");
    homeButton->setPosition(80, 60);
    addSoundButton(900, 60, this);
    hubMenu = Menu::create({homeButton});
    hubMenu->setName("hubMenu");
    hubMenu->setPosition(0, 0);
    addChild(hubMenu, 4);
}

void GamePlaySceneSelection::addScenery() {
    using namespace engine;
    hubRoot = SceneFile::createNode(sceneFile);
    addChild(hubRoot, 1);

    Node* background = hubRoot->childByName("bg");
    // Gives null when either the background or the named child is missing. runFile passes that
    // null on and startLoops() skips it, so an incomplete hub file costs an animation, not the
    // scene.
    auto under = [background](const std::string& name) {
        return background ? background->childByName(name) : nullptr;
    };
    auto runFile = [](Node* node, const char* file) -> Timeline* {
        if (!node) return nullptr;
        Timeline* timeline = SceneFile::createTimeline(file);
        node->runAction(timeline);
        return timeline;
    };
    treeNode = under("tree1");
    treeTimeline = runFile(treeNode, "TreeSkeleton1.csb");
    // Node names count from 1 while the arrays count from 0: carNodes[0] is "car1". Only that
    // first car shows until a choice is made.
    for (int i = 0; i < buttonCount; ++i) {
        carNodes[i] = under("car" + std::to_string(i + 1));
        carTimelines[i] = runFile(carNodes[i], "car.csb");
        if (carNodes[i] && i > 0) carNodes[i]->setVisible(false);
    }
    pigeonNode = under("pigeon");
    pigeonTimeline = runFile(pigeonNode, "pigeon.csb");
    // Four timelines of the same file run on the one root, so each can play a different named
    // animation: the zoom once, the other three as loops beside each other.
    zoomTimeline = runFile(hubRoot, sceneFile);
    cloudTimeline = runFile(hubRoot, sceneFile);
    buttonPulseTimeline = runFile(hubRoot, sceneFile);
    rainbowTimeline = runFile(hubRoot, sceneFile);
}

void GamePlaySceneSelection::scheduleEntrance() {
    using namespace engine;
    // The callbacks hold a weak handle, so one that fires after the hub is gone does nothing.
    WeakHandle<GamePlaySceneSelection> self(this);
    // The two waits alone put the loops at least 4.3 s (1.0 + 3.3) after the start.
    runAction(sequence({
        wait(1.0f),
        playTimeline(zoomTimeline, "zoomAni", false),
        wait(3.3f),
        call([self] {
            if (GamePlaySceneSelection* hub = self.get()) hub->startLoops();
        }),
    }));
    // A separate sequence, so the moment the buttons start to answer depends on armingDelay alone
    // and not on the length of the zoom.
    hubRoot->runAction(sequence({
        wait(armingDelay),
        call([self] {
            if (GamePlaySceneSelection* hub = self.get()) hub->armButtons();
        }),
    }));
}

void GamePlaySceneSelection::startLoops() {
    auto loop = [](engine::Timeline* timeline, const char* name) {
        if (timeline) timeline->play(name, true);
    };
    loop(cloudTimeline, "cloudAni");
    loop(pigeonTimeline, "sitting");
    loop(buttonPulseTimeline, "btnAnimation");
    loop(rainbowTimeline, "rainBowAni");
    loop(treeTimeline, "TreeAnimation");
    for (engine::Timeline* timeline : carTimelines) loop(timeline, "carAni");
}

void GamePlaySceneSelection::armButtons() {
    using namespace engine;
    Node* background = hubRoot->childByName("bg");
    choiceSparkle = ParticleSystem::create("particles/successSparkle_small.plist");
    choiceSparkle->setName("choiceSparkle");
    choiceSparkle->setGlobalZOrder(100);
    choiceSparkle->setPosition(-100, -100);
    // Kept by the scene whatever the file held (a sparkle on no parent would be gone
    // after the frame, and a chosen stand-in button would reach for it).
    (background ? background : hubRoot)->addChild(choiceSparkle, 1);
    // Out of sight and quiet until a choice moves it onto the button.
    choiceSparkle->stop();

    // A broken hub file gets plain buttons where the file would put them (their rows'
    // hubAt), each with its activity's picture, or the hub would lead nowhere.
    for (int i = 0; i < buttonCount; ++i) {
        std::string name = "Button_" + std::to_string(i);
        auto* button = dynamic_cast<ButtonWidget*>(background ? background->childByName(name) : nullptr);
        logLine("btn is working");
        if (!button) {
            sayStandIn(sceneFile, name);
            const std::string picture = "selection/button" + std::to_string(i);
            button = ButtonWidget::create(picture + ".png", picture + "_pressed.png");
            button->setName(name);
            button->setPosition(app::levelTable[i].hubAt);
            (background ? background : hubRoot)->addChild(button, 6);
        }
        WeakHandle<GamePlaySceneSelection> self(this);
        button->addTouchEventListener([self, i](ButtonWidget* sender, ButtonWidget::TouchEvent event) {
            if (GamePlaySceneSelection* hub = self.get()) hub->buttonTouched(i, sender, event);
        });
    }
}

void GamePlaySceneSelection::buttonTouched(int index, engine::ButtonWidget* button,
                                           engine::ButtonWidget::TouchEvent event) {
    using namespace engine;
    logLine("touch is working out");
    // The first event to pass this test is the choice; later ones, from this button or another,
    // stop here.
    if (activityChosen || !isSceneTouchEnable()) return;
    logLine("touch is working");
    activityChosen = true;
    chosenActivity = index;
    // Keeps the home button from starting a second scene change during choiceDelay.
    hubMenu->setEnabled(false);

    // The remainder picks the clip: a draw of 7 plays ex_1.mp3.
    playEffect("sounds/ex_" + std::to_string(Random::next() % 2) + ".mp3");

    // The sparkle was added to the same node the buttons were looked up in, so the position is
    // copied without conversion.
    Vec2 at = button->position();
    choiceSparkle->setPosition(at);
    choiceSparkle->restart();
    logLine("position x = %f, y = %f", at.x, at.y);

    removeEveryListener();

    // Levels count from 1: button 0 opens level 1.
    unsigned level = unsigned(index + 1);
    WeakHandle<GamePlaySceneSelection> self(this);
    runAction(sequence({
        call([self, index] {
            GamePlaySceneSelection* hub = self.get();
            if (!hub) return;
            hub->choiceSparkle->setVisible(true);
            if (index == 0) removeEveryListener();
            // Car and button share an index, so choosing button 2 leaves only "car3" visible.
            for (int car = 0; car < buttonCount; ++car)
                if (hub->carNodes[car]) hub->carNodes[car]->setVisible(car == index);
            hub->playEffect(clickSound);
        }),
        wait(choiceDelay),
        call([self, level] {
            // The level is captured by value, so opening it does not need the hub; only silencing
            // the effects does, and the handle is asked again for that.
            runScene(app::createLevelScene(level));
            if (level == 1)
                if (GamePlaySceneSelection* hub = self.get()) hub->stopAllEffect();
        }),
    }));
}

void GamePlaySceneSelection::eventHandler(engine::MenuItem* sender) {
    if (sender != homeButton) return;
    // Cancels what is still pending on this layer, such as the entrance sequence, before leaving.
    stopAllActions();
    stopAllEffect();
    homeButton->setEnabled(false);
    removeEveryListener();
    runScene(MainMenu::createScene());
    // Repeated after the scene change to cut effects begun while the main menu was being set up.
    stopAllEffect();
    // After the last stop, or the click would never be heard.
    playEffect(clickSound);
}
