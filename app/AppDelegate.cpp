#include "app/AppDelegate.h"

#include "engine/audio/Audio.h"
#include "engine/content/FileLookup.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"

#if __has_include("frontend/Policy.h")
#include "frontend/Policy.h"
#define LAGOONETTE_HAS_POLICY 1
#endif

namespace app {

namespace {

engine::Scene* createFirstScene() {
#ifdef LAGOONETTE_HAS_POLICY
    return Policy::createScene();
#else
    // The start-up scene is not in the tree yet: an empty scene stands in.
    return engine::Scene::create();
#endif
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    // The view, the frame interval (the stage's fixed 1/30 s step, no statistics
    // overlay) and the stretched 960 x 640 design area are the host's and the
    // engine's (WindowMetrics); the game brings the search folders and its first scene.
    auto& lookup = engine::FileLookup::instance();
    lookup.clearSearchFolders();
    for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) lookup.addSearchFolder(folder);
    engine::Stage::instance().runWithScene(createFirstScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Stage::instance().pause();
    // Music and looping effects must not keep playing while the game is away.
    engine::Audio::instance().pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Stage::instance().resume();
    engine::Audio::instance().resumeAll();
}

}  // namespace app
