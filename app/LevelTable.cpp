#include "app/LevelTable.h"

#include "activities/ActivityScene.h"
#include "activities/GamePlaySceneCleaning.h"
#include "activities/GamePlaySceneDressUp.h"
#include "activities/GamePlaySceneEating.h"
#include "activities/GamePlaySceneMakeUp.h"
#include "activities/GamePlaySceneRenovation.h"
#include "activities/GamePlaySceneShoping.h"
#include "activities/GamePlaySceneSpaw.h"
#include "engine/scene/Scene.h"

namespace app {

namespace {

using SceneFactory = engine::Scene* (*)();

// One factory per level, index level - 1 (a test may replace one).
std::array<SceneFactory, 7> factories{{
    &GamePlaySceneRenovation::createScene,
    &GamePlaySceneMakeUp::createScene,
    &GamePlaySceneSpaw::createScene,
    &GamePlaySceneEating::createScene,
    &GamePlaySceneShoping::createScene,
    &GamePlaySceneDressUp::createScene,
    &GamePlaySceneCleaning::createScene,
}};

}  // namespace

const LevelInfo* levelInfo(unsigned level) {
    if (level < firstLevel || level > lastLevel) return nullptr;
    return &levelTable[level - 1];
}

engine::Scene* createLevelScene(unsigned level) {
    if (!levelInfo(level)) return nullptr;
    return factories[level - 1]();
}

std::optional<bool> activityHasArmedTool(engine::Scene* scene) {
    if (!scene) return std::nullopt;
    for (engine::Node* child : scene->children())
        if (auto* activity = dynamic_cast<ActivityScene*>(child)) return activity->hasArmedTool();
    return std::nullopt;
}

void replaceLevelFactory(unsigned level, SceneFactory factory) {
    static const std::array<SceneFactory, 7> own = factories;
    if (!levelInfo(level)) return;
    factories[level - 1] = factory ? factory : own[level - 1];
}

}  // namespace app
