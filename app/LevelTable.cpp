/*
 * Turns a level number into its table row or a new scene, with both arrays indexed by level - 1.
 */
#include "app/LevelTable.h"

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

// One factory per level, index level - 1.
constexpr std::array<SceneFactory, 7> factories{{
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
    // Checked before subtracting, because level 0 is unsigned and 0 - 1 would wrap to a huge
    // index.
    if (level < firstLevel || level > lastLevel) return nullptr;
    return &levelTable[level - 1];
}

engine::Scene* createLevelScene(unsigned level) {
    // Borrows levelInfo()'s range check, so level 7 reads factories[6] and level 8 gives nullptr.
    if (!levelInfo(level)) return nullptr;
    return factories[level - 1]();
}

}  // namespace app
