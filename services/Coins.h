// The coin layer: a basket with a counter bar at the top of the screen and a hidden
// level-complete panel with digit pictures. It keeps the coin total ("totalCoins")
// and the level number ("currentLevel") in the settings store. Only the photo scene
// builds it (level 1, basket moved out of sight); no coins are awarded in this game.
//
// The scene graph owns every node; the members point at them. Every picture, font
// and particle file of the layer is looked up under `assetFolder` ("coins/").
// Destroying the layer empties the sprite-frame and texture caches.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Scene.h"
#include "services/Music.h"

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine

class Coins : public engine::Layer, public Music {
public:
    static Coins* create();
    Coins() = default;
    ~Coins() override;
    const char* className() const override { return "Coins"; }
    bool init() override;

    // level = n, stored in "currentLevel".
    void setLevel(int level);
    // Places the basket (with its bar and counter) at `point`.
    void setBucketPosition(engine::Vec2 point);

    int coinTotal() const { return totalCoins; }
    int currentLevel() const { return level; }
    engine::Sprite* basketSprite() const { return basket; }

    static constexpr int digitPlaces = 5;

private:
    // Sprites of the panel, looked up under assetFolder.
    engine::Sprite* makeSprite(const std::string& picture);
    // The parts init() builds, in this order.
    void addBasket();
    void addPanel();
    void countLevelAndCoins();
    void addCoinLabel();
    void addDigits();
    void addPanelSparkle();
    void loadDigitFrames();

    engine::Size visibleSize;
    int totalCoins = 0;
    int sceneCoins = 0;
    int level = 0;
    // Nodes below are owned by the scene graph.
    engine::Label* coinLabel = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* basket = nullptr;
    engine::Sprite* counterBar = nullptr;
    std::array<engine::Sprite*, 4> panelTexts{};
    std::array<std::array<engine::Sprite*, 10>, digitPlaces> digitSprites{};
    engine::ParticleSystem* panelSparkle = nullptr;
    std::string assetFolder = "coins/";
};
