#include "app/AppDelegate.h"

#include "engine/content/FileLookup.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

namespace app {

bool AppDelegate::applicationDidFinishLaunching() {
    auto& lookup = engine::FileLookup::instance();
    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) lookup.addSearchFolder(folder);
    // The game's own scenes come with the shell; until then the stage shows an empty scene.
    engine::Stage::instance().runWithScene(engine::Scene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Stage::instance().pause(); }

void AppDelegate::applicationWillEnterForeground() { engine::Stage::instance().resume(); }

}  // namespace app
