#include "app/LevelTable.h"

#include "engine/scene/Scene.h"

// The activities arrive one at a time; each joins the table as soon as its header is
// in the tree.
#if __has_include("activities/GamePlaySceneRenovation.h")
#include "activities/GamePlaySceneRenovation.h"
#define LAGOONETTE_HAS_LEVEL_1 1
#endif
#if __has_include("activities/GamePlaySceneMakeUp.h")
#include "activities/GamePlaySceneMakeUp.h"
#define LAGOONETTE_HAS_LEVEL_2 1
#endif
#if __has_include("activities/GamePlaySceneSpaw.h")
#include "activities/GamePlaySceneSpaw.h"
#define LAGOONETTE_HAS_LEVEL_3 1
#endif
#if __has_include("activities/GamePlaySceneEating.h")
#include "activities/GamePlaySceneEating.h"
#define LAGOONETTE_HAS_LEVEL_4 1
#endif
#if __has_include("activities/GamePlaySceneShoping.h")
#include "activities/GamePlaySceneShoping.h"
#define LAGOONETTE_HAS_LEVEL_5 1
#endif
#if __has_include("activities/GamePlaySceneDressUp.h")
#include "activities/GamePlaySceneDressUp.h"
#define LAGOONETTE_HAS_LEVEL_6 1
#endif
#if __has_include("activities/GamePlaySceneCleaning.h")
#include "activities/GamePlaySceneCleaning.h"
#define LAGOONETTE_HAS_LEVEL_7 1
#endif

namespace app {

namespace {

using SceneFactory = engine::Scene* (*)();

// One factory per level, index level - 1; nullptr while the activity is missing.
constexpr std::array<SceneFactory, 7> factories{{
#ifdef LAGOONETTE_HAS_LEVEL_1
    &GamePlaySceneRenovation::createScene,
#else
    nullptr,
#endif
#ifdef LAGOONETTE_HAS_LEVEL_2
    &GamePlaySceneMakeUp::createScene,
#else
    nullptr,
#endif
#ifdef LAGOONETTE_HAS_LEVEL_3
    &GamePlaySceneSpaw::createScene,
#else
    nullptr,
#endif
#ifdef LAGOONETTE_HAS_LEVEL_4
    &GamePlaySceneEating::createScene,
#else
    nullptr,
#endif
#ifdef LAGOONETTE_HAS_LEVEL_5
    &GamePlaySceneShoping::createScene,
#else
    nullptr,
#endif
#ifdef LAGOONETTE_HAS_LEVEL_6
    &GamePlaySceneDressUp::createScene,
#else
    nullptr,
#endif
#ifdef LAGOONETTE_HAS_LEVEL_7
    &GamePlaySceneCleaning::createScene,
#else
    nullptr,
#endif
}};

}  // namespace

const LevelInfo* levelInfo(unsigned level) {
    if (level < firstLevel || level > lastLevel) return nullptr;
    return &levelTable[level - 1];
}

bool levelHasScene(unsigned level) { return levelInfo(level) && factories[level - 1] != nullptr; }

engine::Scene* createLevelScene(unsigned level) {
    if (!levelHasScene(level)) return nullptr;
    return factories[level - 1]();
}

}  // namespace app
