// A scene file (our JSON format): the node tree, a timeline of it, and a few steps of
// every animation the fuzzer may name ("a" to "c" and the file's usual names).
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/content/FileLookup.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Texture.h"
#include "engine/content/Timeline.h"
#include "engine/scene/Node.h"
#include "fuzzers/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = fuzz::scratch();
    auto& lookup = engine::FileLookup::instance();
    lookup.setResourceRoot(folder);
    fuzz::writeFile(folder + "/f.csb", data, size);
    engine::SceneFile::clearCache();
    {
        engine::RefPtr<engine::Node> root(engine::SceneFile::createNode("f.csb"));
        engine::Timeline* timeline = engine::SceneFile::createTimeline("f.csb");
        root->runAction(timeline);
        for (const char* name : {"a", "b", "c", "lipsAni", "enter"}) {
            if (!timeline->hasAnimation(name)) continue;
            timeline->play(name, true);
            for (int step = 0; step < 4; ++step) engine::ActionManager::instance().step();
        }
        timeline->gotoFrameAndPause(1);
        engine::ActionManager::instance().clear();
    }
    engine::AutoreleasePool::instance().drain();
    engine::TextureCache::instance().removeAllTextures();
    lookup.resetReports();
    return 0;
}
