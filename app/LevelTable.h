// The level table: one row per activity, numbered from 1 in the order of
// assets/levels.json (the build writes the rows from it, cmake/levels.cmake; the data
// generator reads the same file for the hub's pictures and scene). The number is what
// the level-complete popup shows and what LevelUp::runSceneNumber and the hub map back
// to a scene class. Every scene class of the game has a static scene factory
// `static engine::Scene* createScene()` that builds a new scene holding a newly built
// layer of that class; navigation always builds a fresh scene.
#pragma once

#include <iterator>
#include <optional>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {
class Scene;
}

namespace app {

struct LevelInfo {
    unsigned level;
    std::string_view activity;
    std::string_view sceneClass;  // the class name, as in the trace (a C string)
    unsigned back;                // where an activity's back button leads; 0: the hub
    unsigned next;                // where its next button leads
    engine::Vec2 hubAt;           // where the hub's scene file puts its button
    bool popup;                   // it ends with the level-complete popup
};

inline constexpr LevelInfo levelTable[] = {
#include "app/LevelRows.inc"
};

inline constexpr unsigned firstLevel = 1;
inline constexpr unsigned levelCount = unsigned(std::size(levelTable));
inline constexpr unsigned lastLevel = levelCount;

// The row of `level`, or nullptr outside firstLevel..lastLevel.
const LevelInfo* levelInfo(unsigned level);
// A fresh scene of `level` (not yet running); nullptr outside the table.
engine::Scene* createLevelScene(unsigned level);

// Whether `scene` is an activity's and has a tool armed now: nothing when it is no
// activity's. The monkey's soft-lock watch asks it.
std::optional<bool> activityHasArmedTool(engine::Scene* scene);

// Tests only: `level` is built by `factory` from now on (nullptr: by the game's own
// again). The monkey's tests play broken variants of a level this way.
void replaceLevelFactory(unsigned level, engine::Scene* (*factory)());

}  // namespace app
