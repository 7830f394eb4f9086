// The level-complete popup that closes levels 1 to 5: the "levelUpMenu.csb" panel with
// the finished level's number, a congratulation, sparkling stars, and three choices
// (home to the hub, refresh the same level, next level). It is a layer the activity
// adds over itself at z 20; it does not replace the scene.
//
// The scene graph owns the popup's nodes and the action manager its timeline; the
// members only point at them. The touch listener is the dispatcher's.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "services/Animations.h"
#include "services/Music.h"

namespace engine {
class Menu;
class Node;
class ParticleSystem;
class Timeline;
class TouchListener;
struct Touch;
}  // namespace engine

class LevelUp : public Animations, public Music {
public:
    // `menu` (may be nullptr) is disabled and hidden; `layer` is the activity's layer;
    // `level` the finished level (1 to 5). Nothing when the popup cannot be built.
    static LevelUp* createLevelUp(engine::Menu* menu, engine::Node* layer, int level);
    static LevelUp* create(engine::Menu* menu, engine::Node* layer, int level);
    LevelUp(engine::Menu* menu, engine::Node* layer, int level);
    const char* className() const override { return "LevelUp"; }
    bool init() override;

    // Plays the congratulation and "enter", arms the popup, plays "star1" or "star2"
    // at random and starts the star particles (the second only with "star2").
    void showLevel();

    // The level table: builds a fresh scene of a level of the table (1 to
    // app::lastLevel) and fades to it; any other number leaves the running scene in
    // place. True when a scene change started.
    static bool runSceneNumber(unsigned level);

    bool isArmed() const { return popupArmed; }
    int finishedLevel() const { return levelNumber; }
    // "levelupNumebrs/<level>.png".
    static std::string levelPicture(int level);

    static constexpr const char* sceneFile = "levelUpMenu.csb";

private:
    bool touchBegan(engine::Touch* touch);
    // The steps of init(), in order; `panel` is the popup's panel (its root when the
    // file lacks one).
    void listenToTouches();
    void buildPopup();
    void findButtons(engine::Node* panel);
    void findNumberAndStars(engine::Node* panel);

    engine::Menu* menu_ = nullptr;   // not owned; the activity's
    engine::Node* layer_ = nullptr;  // not owned; the activity's layer
    // Not owned: the dispatcher holds the listener, the scene graph the nodes, the
    // popup root's action manager the timeline.
    engine::TouchListener* popupListener = nullptr;
    engine::Node* popupRoot = nullptr;
    engine::Timeline* popupTimeline = nullptr;
    engine::Node* panelNode = nullptr;
    engine::Node* homeNode = nullptr;
    engine::Node* refreshNode = nullptr;
    engine::Node* nextNode = nullptr;
    std::array<engine::ParticleSystem*, 3> starParticles{};
    // Plain buttons standing in for those a broken scene file lacks (shown with the popup).
    std::vector<engine::Node*> standIns;
    int levelNumber = 0;
    bool popupArmed = false;
};
