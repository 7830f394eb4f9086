#include "services/LevelUp.h"

#include "app/LevelTable.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/ParticleSystem.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "frontend/GamePlaySceneSelection.h"

namespace {

// Where the panel stands (the popup root's space, which is the design space), so that
// the finished princess stays in view: at the right where she stands in the middle or
// at the left, in the middle where two girls stand at the sides (the fruit shake).
struct PanelPlace {
    int level;
    engine::Vec2 at;
};
constexpr PanelPlace panelPlaces[] = {
    {1, {750, 330}}, {2, {760, 330}}, {3, {760, 330}}, {4, {480, 330}}, {5, {760, 330}},
};

}  // namespace

LevelUp* LevelUp::createLevelUp(engine::Menu* menu, engine::Node* layer, int level) {
    return engine::createNode<LevelUp>(menu, layer, level);
}

LevelUp* LevelUp::create(engine::Menu* menu, engine::Node* layer, int level) { return createLevelUp(menu, layer, level); }

LevelUp::LevelUp(engine::Menu* menu, engine::Node* layer, int level) : menu_(menu), layer_(layer), levelNumber(level) {}

bool LevelUp::init() {
    if (!Animations::init()) return false;
    listenToTouches();
    buildPopup();
    engine::Node* panel = panelNode ? panelNode : popupRoot;
    findButtons(panel);
    findNumberAndStars(panel);
    return true;
}

void LevelUp::listenToTouches() {
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->swallowTouches = true;
    engine::WeakHandle<LevelUp> self(this);
    listener->onTouchBegan = [self](engine::Touch* touch) {
        LevelUp* popup = self.get();
        return popup ? popup->touchBegan(touch) : false;
    };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, this);
    popupListener = listener;
    popupArmed = false;
}

void LevelUp::buildPopup() {
    popupRoot = engine::SceneFile::createNode(sceneFile);
    if (menu_) {
        menu_->setEnabled(false);
        menu_->setVisible(false);
    }
    popupRoot->setPosition(engine::kDesignCentre);
    popupRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(popupRoot, 15);
    popupRoot->setGlobalZOrder(10);

    popupTimeline = engine::SceneFile::createTimeline(sceneFile);
    popupRoot->runAction(popupTimeline);

    // A panel missing from the file leaves the root in its place: hit tests then miss.
    panelNode = popupRoot->findDescendant("bg");
    for (const PanelPlace& place : panelPlaces) {
        if (panelNode && place.level == levelNumber) panelNode->setPosition(place.at);
    }
}

void LevelUp::findButtons(engine::Node* panel) {
    homeNode = panel->findDescendant("home");
    nextNode = panel->findDescendant("next");
    refreshNode = panel->findDescendant("refresh");
    // The activity's back and next are gone once the popup is up: a popup without its
    // buttons would leave the child stuck, so plain ones stand in (shown with the popup).
    struct Wanted {
        engine::Node*& node;
        const char* name;
        engine::Vec2 design;
    };
    for (Wanted wanted : {Wanted{homeNode, "home", {330, 150}}, Wanted{refreshNode, "refresh", {480, 150}},
                          Wanted{nextNode, "next", {630, 150}}}) {
        if (wanted.node) continue;
        engine::Node* button = standInButton(sceneFile, wanted.name);
        button->setPosition(panel->convertToNodeSpace(wanted.design));
        button->setGlobalZOrder(popupRoot->globalZOrder());
        button->setVisible(false);
        panel->addChild(button, 20);
        wanted.node = button;
        standIns.push_back(button);
    }
}

void LevelUp::findNumberAndStars(engine::Node* panel) {
    if (auto* number = dynamic_cast<engine::Sprite*>(panel->findDescendant("levelNo"))) {
        number->setPicture(levelPicture(levelNumber));
    }
    const char* starNames[] = {"particleStar1", "particleStar2", "particleStar3"};
    for (size_t i = 0; i < starParticles.size(); ++i) {
        starParticles[i] = dynamic_cast<engine::ParticleSystem*>(panel->findDescendant(starNames[i]));
        if (starParticles[i]) starParticles[i]->stop();
    }
}

void LevelUp::showLevel() {
    using namespace engine;
    // The star animation is chosen when the sequence reaches it, as the popup shows.
    auto star = std::make_shared<int>(1);
    WeakHandle<Timeline> timeline(popupTimeline);
    runAction(sequence({
        call([this, timeline] {
            playEffect(congratulationSound);
            if (Timeline* t = timeline.get()) t->play("enter", false);
        }),
        call([this] {
            popupArmed = true;
            for (engine::Node* button : standIns) button->setVisible(true);
        }),
        call([timeline, star] {
            *star = Random::next() % 2 + 1;
            if (Timeline* t = timeline.get()) t->play(*star == 2 ? "star2" : "star1", false);
        }),
        call([this, star] {
            if (starParticles[0]) starParticles[0]->start();
            if (*star == 2 && starParticles[1]) starParticles[1]->start();
        }),
    }));
}

std::string LevelUp::levelPicture(int level) { return "levelupNumebrs/" + std::to_string(level) + ".png"; }

bool LevelUp::runSceneNumber(unsigned level) {
    engine::Scene* scene = app::createLevelScene(level);
    if (!scene) return false;
    runScene(scene);
    return true;
}

bool LevelUp::touchBegan(engine::Touch* touch) {
    // A closed gate means something over the popup has the finger (the exit popup, whose
    // "no" lies over next), or the scene is leaving.
    if (!popupArmed || !isSceneTouchEnable()) return false;
    engine::Node* panel = panelNode ? panelNode : popupRoot;
    engine::Vec2 point = panel->convertToNodeSpace(touch->location);
    playEffect(clickSound);

    auto hits = [point](engine::Node* node) { return node && node->boundingBox().containsPoint(point); };
    auto& dispatcher = engine::EventDispatcher::instance();
    if (hits(homeNode)) {
        dispatcher.removeAllEventListeners();
        runScene(GamePlaySceneSelection::createScene());
    } else if (hits(refreshNode) || hits(nextNode)) {
        // Next is the level row's next: the one higher, and for the last level itself
        // afresh, as its own next button does (one past the table would be a dead end).
        const app::LevelInfo* row = app::levelInfo(unsigned(levelNumber));
        unsigned level = hits(refreshNode) || !row ? unsigned(levelNumber) : row->next;
        // The target is checked before the listeners go, so a popup made with a number
        // outside the table keeps working instead of leaving a scene nobody can touch.
        if (app::levelInfo(level)) {
            dispatcher.removeAllEventListeners();
            runSceneNumber(level);
        } else {
            engine::logLine("levelUp: there is no level %u", level);
        }
    }
    return false;
}
