// Fixture for the activity tests: the generated game data as the resource root, a
// fresh settings store with sound effects on, a trace to read back, and the host's
// script player for the fingers, which touch nodes by name as a child would. The
// activity runs as the first scene, so each test starts at its step 1 without the way
// through the menus.
#pragma once

#include <jansson.h>

#include <string>
#include <vector>

#include "app/DataFolders.h"
#include "app/SettingsKeys.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/SceneFile.h"
#include "engine/input/EventDispatcher.h"
#include "engine/store/Settings.h"
#include "host/Script.h"
#include "host/ScriptPlayer.h"
#include "support/EngineTest.h"
#include "support/LevelPlay.h"
#include "support/TempDir.h"

class ActivityTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& lookup = engine::FileLookup::instance();
        savedRoot_ = lookup.resourceRoot();
        savedFolders_ = lookup.searchFolders();
        lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
        app::useSearchFolders(lookup);
        lookup.setWritableFolder(dir_.path());
        engine::SceneFile::clearCache();
        engine::Audio::instance().open(true);
        engine::Settings::instance().reset();
        engine::Settings::instance().open(dir_.path());
        engine::Settings::instance().setBool(app::keys::effectState, true);
        engine::Settings::instance().setBool(app::keys::soundState, true);
        // Every level opens under the interstitial loading screen, which takes every
        // touch while it is up. The levels are played under its quickest variant (3:
        // gone 0.4 s after the entry, before the first tool is ready), as the promotion
        // server may choose; frame_test and tests/bridge/ads_test.cpp test the screen.
        engine::Settings::instance().setInt(app::keys::useCase, 3);
        engine::Trace::setClock([] { return engine::Stage::instance().time(); });
        ASSERT_TRUE(engine::Trace::open(dir_.file("trace.jsonl")));
    }
    void TearDown() override {
        engine::Trace::close();
        EngineTest::TearDown();
        engine::Audio::instance().stopAllEffects();
        auto& lookup = engine::FileLookup::instance();
        lookup.setResourceRoot(savedRoot_);
        lookup.clearSearchFolders();
        for (const std::string& folder : savedFolders_) lookup.addSearchFolder(folder);
        engine::Settings::instance().reset();
    }

    // Runs the scene as the first one and lets its entrance finish.
    engine::Scene* start(engine::Scene* scene) {
        engine::Stage::instance().runWithScene(scene);
        steps(1);
        return scene;
    }
    static void seconds(double s) { steps(engine::secondsToSteps(s)); }
    // Steps until the level's loading screen has gone (0.4 s after the entry under
    // the variant these tests play), so that the next touch reaches the level.
    static void passLoadingScreen() {
        for (int i = 0; i < engine::secondsToSteps(10) && node("loadingScreen"); ++i) steps(1);
        ASSERT_EQ(node("loadingScreen"), nullptr) << "the loading screen stays up";
    }

    // --- the finger -------------------------------------------------------------------
    // Plays lines of an input script (the host's own player, DESIGN.md) against the
    // running scene, stepping the stage as the script asks: "drag @tile1 @brokenfloor 0.4".
    static void play(const std::string& lines) {
        host::Script script;
        std::string error;
        ASSERT_TRUE(host::parseScript("test script", lines, script, error)) << error;
        host::ScriptPlayer player(std::move(script), host::ScriptHost{});
        for (;;) {
            int count = player.advance(error);
            ASSERT_GE(count, 0) << error;
            if (count == 0) break;
            steps(count);
        }
    }
    // The node a script's @NAME names in the running scene (the shown one first).
    static engine::Node* node(const std::string& name) {
        return host::resolveTarget(engine::Stage::instance().runningScene(), name);
    }
    // A point as a script writes it.
    static std::string at(engine::Vec2 p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

    // --- the trace ---------------------------------------------------------------------
    // Every trace line so far, as parsed objects.
    std::vector<std::string> field(const std::string& ev, const char* key) const {
        std::vector<std::string> out;
        std::string text = dir_.read("trace.jsonl");
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            json_error_t error;
            json_t* line = json_loadb(text.data() + start, end - start, 0, &error);
            if (line) {
                const char* kind = json_string_value(json_object_get(line, "ev"));
                json_t* value = json_object_get(line, key);
                if (kind && ev == kind && value) {
                    if (json_is_string(value)) {
                        out.push_back(json_string_value(value));
                    } else {
                        char* dumped = json_dumps(value, JSON_ENCODE_ANY);
                        out.push_back(dumped);
                        free(dumped);
                    }
                }
                json_decref(line);
            }
            start = end + 1;
        }
        return out;
    }
    // The paths of the effects played so far, and only the speech lines among them.
    std::vector<std::string> effects() const { return field("effect", "path"); }
    std::vector<std::string> speech() const {
        std::vector<std::string> lines;
        for (const std::string& path : effects()) {
            if (levelplay::isSpeech(path)) lines.push_back(path);
        }
        return lines;
    }
    size_t count(const std::string& ev, const char* key, const std::string& value) const {
        size_t n = 0;
        for (const std::string& v : field(ev, key)) n += v == value;
        return n;
    }
    std::string runningClass() const {
        engine::Scene* scene = engine::Stage::instance().runningScene();
        return scene ? scene->title() : "";
    }

    TempDir dir_;

private:
    std::string savedRoot_;
    std::vector<std::string> savedFolders_;
};
