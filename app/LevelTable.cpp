#include "app/LevelTable.h"

#include <array>

#include "activities/ActivityScene.h"
#include "app/LevelClasses.h"  // written by the build: every level's class header
#include "engine/scene/Scene.h"

namespace app {

namespace {

using SceneFactory = engine::Scene* (*)();

template <typename... Classes>
constexpr std::array<SceneFactory, sizeof...(Classes)> factoriesOf(LevelClassList<Classes...>) {
    return {&Classes::createScene...};
}

// A class's frame row says its own level and whether it ends with the popup: both
// must be its row's, or back, next and the popup's number would lead elsewhere.
template <typename... Classes>
constexpr bool framesMatchTheirRows(LevelClassList<Classes...>) {
    unsigned index = 0;
    auto matches = [&index](const ActivityFrame& frame) {
        const LevelInfo& row = levelTable[index++];
        return frame.level == row.level && frame.popup.exists() == row.popup;
    };
    return (matches(Classes::frameRow) && ...);
}

static_assert(factoriesOf(LevelClasses{}).size() == levelCount);
static_assert(framesMatchTheirRows(LevelClasses{}),
              "a level's frame row (its .level or .popup) disagrees with its row of assets/levels.json");

// One factory per level, index level - 1 (a test may replace one).
std::array<SceneFactory, levelCount> factories = factoriesOf(LevelClasses{});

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

std::optional<bool> activityHasArmedTool(engine::Scene* scene) {
    if (!scene) return std::nullopt;
    for (engine::Node* child : scene->children())
        if (auto* activity = dynamic_cast<ActivityScene*>(child)) return activity->hasArmedTool();
    return std::nullopt;
}

void replaceLevelFactory(unsigned level, SceneFactory factory) {
    static const std::array<SceneFactory, levelCount> own = factories;
    if (!levelInfo(level)) return;
    factories[level - 1] = factory ? factory : own[level - 1];
}

}  // namespace app
