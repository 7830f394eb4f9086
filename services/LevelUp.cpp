#include "services/LevelUp.h"

#include "app/LevelTable.h"

LevelUp* LevelUp::createLevelUp(engine::Menu* menu, engine::Node* layer, int level) {
    return engine::createNode<LevelUp>(menu, layer, level);
}

LevelUp* LevelUp::create(engine::Menu* menu, engine::Node* layer, int level) { return createLevelUp(menu, layer, level); }

LevelUp::LevelUp(engine::Menu* menu, engine::Node* layer, int level) : menu_(menu), layer_(layer), levelNumber(level) {}

bool LevelUp::init() { return Animations::init(); }

void LevelUp::showLevel() { popupArmed = true; }

std::string LevelUp::levelPicture(int level) { return "levelupNumebrs/" + std::to_string(level) + ".png"; }

bool LevelUp::runSceneNumber(unsigned level) {
    engine::Scene* scene = app::createLevelScene(level);
    if (!scene) return false;
    runScene(scene);
    return true;
}

bool LevelUp::touchBegan(engine::Touch*) { return false; }
