// Fixture for the game's shared services: a clean engine, a fresh settings store in a
// temporary folder, the generated data with the game's search folders, the silent
// audio engine and a trace that tests read back.
#pragma once

#include <string>
#include <vector>

#include "app/DataFolders.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/FileLookup.h"
#include "engine/store/Settings.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

class ServicesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& lookup = engine::FileLookup::instance();
        lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
        app::useSearchFolders(lookup);
        lookup.setWritableFolder(dir.path());
        engine::Settings::instance().reset();
        engine::Settings::instance().open(dir.file("store"));
        engine::Random::seed(1);
        ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
        engine::Audio::instance().open(true);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Audio::instance().close();
        engine::Audio::instance().setBackgroundMusicVolume(1.0f);
        engine::Trace::close();
        engine::Settings::instance().reset();
        engine::FileLookup::instance().clearSearchFolders();
        engine::FileLookup::instance().resetReports();
    }

    // Trace lines written so far that contain every one of `parts`.
    std::vector<std::string> traced(std::initializer_list<std::string> parts) const {
        return dir.linesWithAll("trace.jsonl", parts);
    }

    TempDir dir;
};
