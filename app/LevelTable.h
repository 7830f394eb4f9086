// The level table: activities are numbered 1 to 7; the number is what the
// level-complete popup shows and what LevelUp::runSceneNumber and the hub map back to
// a scene class. Every scene class of the game has a static scene factory
// `static engine::Scene* createScene()` that builds a new scene holding a newly built
// layer of that class; navigation always builds a fresh scene.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {
class Scene;
}

namespace app {

struct LevelInfo {
    unsigned level;
    std::string_view activity;
    std::string_view sceneClass;  // the class name, as in the trace (a C string)
    unsigned back;           // where an activity's back button leads; 0: the hub
    unsigned next;           // where its next button leads
};

inline constexpr unsigned firstLevel = 1;
inline constexpr unsigned lastLevel = 7;

inline constexpr std::array<LevelInfo, 7> levelTable{{
    // level, activity, class, back, next
    {1, "pool repair", "GamePlaySceneRenovation", 0, 2},
    {2, "hair colouring", "GamePlaySceneMakeUp", 1, 3},
    {3, "spa", "GamePlaySceneSpaw", 2, 4},
    {4, "fruit shake", "GamePlaySceneEating", 3, 5},
    {5, "shopping", "GamePlaySceneShoping", 4, 6},
    {6, "dress-up", "GamePlaySceneDressUp", 5, 7},
    {7, "pool cleaning", "GamePlaySceneCleaning", 6, 7},  // next: a fresh pool cleaning
}};

// The row of `level`, or nullptr outside 1..7.
const LevelInfo* levelInfo(unsigned level);
// A fresh scene of `level` (not yet running); nullptr outside 1..7.
engine::Scene* createLevelScene(unsigned level);

// Whether `scene` is an activity's and has a tool armed now: nothing when it is no
// activity's. The monkey's soft-lock watch asks it.
std::optional<bool> activityHasArmedTool(engine::Scene* scene);

// Tests only: `level` is built by `factory` from now on (nullptr: by the game's own
// again). The monkey's tests play broken variants of a level this way.
void replaceLevelFactory(unsigned level, engine::Scene* (*factory)());

}  // namespace app
