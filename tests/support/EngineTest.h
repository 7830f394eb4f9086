// Fixture for engine tests: a clean stage, dispatcher and caches for each test, and
// helpers to run steps and to record what happened on which step.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/content/FileLookup.h"
#include "engine/content/Texture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Scheduler.h"
#include "engine/stage/Stage.h"

class EngineTest : public testing::Test {
protected:
    void SetUp() override { resetEngine(); }
    void TearDown() override { resetEngine(); }

    static void resetEngine() {
        engine::EventDispatcher::instance().reset();
        engine::Stage::instance().reset();
        engine::TextureCache::instance().removeAllTextures();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::FileLookup::instance().resetReports();
    }

    static void steps(int count) {
        for (int i = 0; i < count; ++i) engine::Stage::instance().step();
    }
    static long long stepNow() { return engine::Stage::instance().stepCount(); }

    // A running scene to hang nodes on.
    static engine::Scene* runEmptyScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Stage::instance().runWithScene(scene);
        return scene;
    }
};
