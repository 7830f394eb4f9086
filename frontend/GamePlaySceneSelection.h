// The activity hub: the animated landscape of "selection.csb" (zoom-in, clouds,
// rainbow, a swaying tree, a pigeon, a vehicle per activity) with one button per activity and
// a home button back to the main menu. The buttons come alive 3.0 s after entry;
// touching one plays a reaction, marks the choice with a sparkle and its vehicle, and
// 1.2 s later the chosen activity fades in. A button whose activity is not in the
// game yet is never armed, so it can never start a choice that leads nowhere.
//
// The scene graph owns every node, the nodes' action managers own the timelines; the
// members only point at them.
#pragma once

#include <array>

#include "app/LevelTable.h"
#include "bridge/loadAd.h"
#include "engine/content/Forward.h"
#include "engine/input/Forward.h"
#include "engine/scene/ButtonWidget.h"
#include "engine/scene/Forward.h"

class GamePlaySceneSelection : public loadAd {
public:
    static engine::Scene* createScene();
    static GamePlaySceneSelection* create();
    const char* className() const override { return "GamePlaySceneSelection"; }
    bool init() override;

    // The home button's callback.
    void eventHandler(engine::MenuItem* sender);
    // A hub button's callback: button `index` (0 for the first) starts level index + 1.
    void buttonTouched(int index, engine::ButtonWidget* button, engine::ButtonWidget::TouchEvent event);

    bool isActivityChosen() const { return activityChosen; }
    int chosenIndex() const { return chosenActivity; }

    // One button and one vehicle per row of the level table.
    static constexpr int buttonCount = int(app::levelCount);
    static constexpr const char* sceneFile = "selection.csb";
    // Seconds from entry until the buttons listen, until the scenery loops, and from
    // a choice until the activity fades in.
    static constexpr float armingDelay = 3.0f;
    static constexpr float choiceDelay = 1.2f;

private:
    // The steps of init: the layer's own listener, the home and sound buttons, the
    // landscape with its timelines, the zoom-in and the buttons' arming.
    void claimTouches();
    void addHomeMenu();
    void addScenery();
    void scheduleEntrance();
    void armButtons();
    void startLoops();

    engine::MenuItemImage* homeButton = nullptr;  // not owned: child of hubMenu
    engine::Menu* hubMenu = nullptr;              // not owned
    engine::Node* hubRoot = nullptr;              // not owned
    engine::Node* treeNode = nullptr;             // not owned
    std::array<engine::Node*, buttonCount> carNodes{};  // not owned
    engine::Node* pigeonNode = nullptr;           // not owned
    // Not owned: run by the nodes' action managers.
    engine::Timeline* treeTimeline = nullptr;
    std::array<engine::Timeline*, buttonCount> carTimelines{};
    engine::Timeline* pigeonTimeline = nullptr;
    engine::Timeline* zoomTimeline = nullptr;
    engine::Timeline* cloudTimeline = nullptr;
    engine::Timeline* buttonPulseTimeline = nullptr;
    engine::Timeline* rainbowTimeline = nullptr;
    engine::ParticleSystem* choiceSparkle = nullptr;  // not owned; made when armed
    engine::Node* exitMenuLayer = nullptr;            // not owned
    bool activityChosen = false;
    int chosenActivity = 0;
};
