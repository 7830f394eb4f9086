// Fixture for the activity tests: the generated game data as the resource root, a
// fresh settings store with sound effects on, a trace to read back, and a finger that
// touches nodes by name as a child would. The activity runs as the first scene, so
// each test starts at its step 1 without the way through the menus.
#pragma once

#include <jansson.h>

#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/SceneFile.h"
#include "engine/input/EventDispatcher.h"
#include "engine/store/Settings.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

class ActivityTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& lookup = engine::FileLookup::instance();
        savedRoot_ = lookup.resourceRoot();
        savedFolders_ = lookup.searchFolders();
        lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
        lookup.clearSearchFolders();
        for (const char* folder : {"Armatures", "misc", "scenes", "sounds", "starsPop"}) lookup.addSearchFolder(folder);
        lookup.setWritableFolder(dir_.path());
        engine::SceneFile::clearCache();
        engine::Audio::instance().open(true);
        engine::Settings::instance().reset();
        engine::Settings::instance().open(dir_.path());
        engine::Settings::instance().setBool(app::keys::effectState, true);
        engine::Settings::instance().setBool(app::keys::soundState, true);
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
    static void seconds(double s) { steps(int(s * 30 + 0.5)); }

    // --- the finger -------------------------------------------------------------------
    // The visible node of that name in the running scene, else the first one.
    static engine::Node* node(const std::string& name) {
        engine::Scene* scene = engine::Stage::instance().runningScene();
        return scene ? findVisible(scene, name) : nullptr;
    }
    static engine::Vec2 at(const std::string& name) {
        engine::Node* found = node(name);
        if (!found) {
            ADD_FAILURE() << "no node " << name;
            return {};
        }
        engine::Rect box = found->worldBoundingBox();
        return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    }
    static void down(engine::Vec2 p) { touch(engine::TouchPhase::Began, p); }
    static void move(engine::Vec2 p) { touch(engine::TouchPhase::Moved, p); }
    static void up(engine::Vec2 p) { touch(engine::TouchPhase::Ended, p); }
    static void tap(engine::Vec2 p) {
        down(p);
        steps(1);
        up(p);
        steps(1);
    }
    // Finger down at `from`, one move per step in `count` moves to `to`, then (unless
    // `lift` is false) up.
    static void drag(engine::Vec2 from, engine::Vec2 to, int count = 10, bool lift = true) {
        down(from);
        steps(1);
        for (int i = 1; i <= count; ++i) {
            float t = float(i) / float(count);
            move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            steps(1);
        }
        if (lift) {
            up(to);
            steps(1);
        }
    }
    // `count` moves, alternating a few units around `centre` (the finger stays down).
    static void scrub(engine::Vec2 centre, int count) {
        for (int i = 0; i < count; ++i) {
            move({centre.x + (i % 2 ? 4.0f : -4.0f), centre.y});
            steps(1);
        }
    }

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
            if (path.find("/speaking/") != std::string::npos || path.find("expressions/") != std::string::npos ||
                path == "congratulation.mp3") {
                lines.push_back(path);
            }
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
    static void touch(engine::TouchPhase phase, engine::Vec2 p) {
        engine::EventDispatcher::instance().dispatchTouch(phase, 0, p, p);
    }
    static bool shown(engine::Node* node) {
        for (engine::Node* n = node; n; n = n->parent()) {
            if (!n->isVisible()) return false;
        }
        return true;
    }
    static engine::Node* findVisible(engine::Node* root, const std::string& name) {
        engine::Node* hidden = nullptr;
        std::vector<engine::Node*> stack{root};
        while (!stack.empty()) {
            engine::Node* n = stack.back();
            stack.pop_back();
            if (n->name() == name) {
                if (shown(n)) return n;
                if (!hidden) hidden = n;
            }
            for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) stack.push_back(*it);
        }
        return hidden;
    }

    std::string savedRoot_;
    std::vector<std::string> savedFolders_;
};
