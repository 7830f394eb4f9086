#include "app/AppDelegate.h"

#include "app/DataFolders.h"
#include "app/StartValues.h"
#include "bridge/NDKHelper.h"
#include "bridge/Promotion.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/stage/Stage.h"
#include "frontend/Policy.h"

namespace app {

void AppDelegate::connectPlatform(const std::string& promotionServer) {
    handKeysToTheStore();
    bridge::NDKHelper::connectToJavaChannel();
    if (!promotionServer.empty()) Promotion::setServerAddress(promotionServer);
    if (Promotion::serverAddress().empty())
        engine::logLine("promotion: offline (no server address); its requests fail at once");
}

void AppDelegate::applicationWillTerminate() { Promotion::destroyInstance(); }

bool AppDelegate::applicationDidFinishLaunching() {
    // The view, the frame interval (the stage's fixed 1/30 s step, no statistics
    // overlay) and the stretched 960 x 640 design area are the host's and the
    // engine's (WindowMetrics); the game brings the search folders and its first scene.
    auto& lookup = engine::FileLookup::instance();
    app::useSearchFolders(lookup);
    engine::Stage::instance().runWithScene(Policy::createScene());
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
