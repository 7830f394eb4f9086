/*
 * Plays one level inside the test's own process, straight from its entry, with no menus or hub
 * before it. A level number leads to its walkthrough, which is cut down to the level's own lines,
 * parsed and fed to a script player; the player acts and says how many steps the shared stage must
 * run before it acts again. The caller's hooks run around each of those steps, and the search for
 * the busiest step is built on them. A play that fails returns false with the reason in the error
 * text.
 */
#include "support/LevelPlay.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/LevelTable.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawList.h"
#include "engine/stage/Stage.h"
#include "host/Script.h"
#include "host/ScriptPlayer.h"

namespace levelplay {

// Level 3 gives the path of GamePlaySceneSpaw.script. The result is empty both for a number
// outside the table and for a level whose file does not exist, and play reports both as a missing
// walkthrough.
std::string walkthroughPath(unsigned level) {
    const app::LevelInfo* info = app::levelInfo(level);
    if (!info) return {};
    std::string path = std::string(LAGOONETTE_SOURCE_DIR) + "/tests/activities/walkthroughs/" +
                       std::string(info->sceneClass) + ".script";
    return std::filesystem::exists(path) ? path : std::string();
}

// Drops everything up to the release of the hub's button, and the one line after it whatever it
// says, so the delay must follow directly. The steps that leave the level are kept. Without such a
// button line the result is empty.
std::string fromTheLevelsEntry(const std::string& script) {
    std::istringstream lines(script);
    std::string out, line;
    bool inLevel = false;
    while (std::getline(lines, line)) {
        if (inLevel) {
            if (line.rfind("shot ", 0) != 0 && line.rfind("dump ", 0) != 0) out += line + "\n";
        } else if (line.rfind("up @Button_", 0) == 0) {
            std::getline(lines, line);  // the hub's own delay
            inLevel = true;
        }
    }
    return out;
}

bool play(unsigned level, const StepHooks& hooks, std::string& error) {
    const std::string path = walkthroughPath(level);
    if (path.empty()) {
        error = "level " + std::to_string(level) + " has no walkthrough";
        return false;
    }
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return playScript(level, fromTheLevelsEntry(text.str()), hooks, error);
}

// Returns true when the script runs out, the level ends or a hook stops it, and false only for a
// script that cannot be parsed or carried out. The level must be in the table, since
// createLevelScene gives null for others.
bool playScript(unsigned level, const std::string& lines, const StepHooks& hooks, std::string& error) {
    host::Script script;
    if (!host::parseScript("level " + std::to_string(level), lines, script, error)) return false;
    host::ScriptPlayer player(std::move(script), host::ScriptHost{});
    engine::Stage& stage = engine::Stage::instance();
    engine::ScreenCapture::reset();  // a capture a play before left asking
    engine::Scene* scene = app::createLevelScene(level);
    stage.runWithScene(scene);
    while (true) {
        // The play ends where the level hands over to the next scene or asks for a
        // screen capture (its camera): what follows needs the host.
        if (stage.runningScene() != scene || engine::ScreenCapture::pending()) return true;
        // Negative means a failed command, zero the end of the script. The scene and the camera
        // are checked only between these batches, so a batch that has begun runs to its end.
        const int count = player.advance(error);  // the fingers act before the steps they ask for
        if (count < 0) return false;
        if (count == 0) return true;
        for (int i = 0; i < count; ++i) {
            if (hooks.before) hooks.before();
            stage.step();
            // The flag is true on the first step after the fingers acted. A hook that returns
            // false ends the play as a success.
            if (hooks.after && !hooks.after(stage.stepCount(), i == 0)) return true;
        }
    }
}

// Counts the draw commands after each step and keeps the highest. Only a higher count replaces it,
// so the earliest of equal steps wins. The result is -1 when the play failed or nothing was
// counted, but the count is handed out either way.
long long busiestStep(unsigned level, size_t* commands, std::string& error) {
    engine::DrawList list;
    long long busiest = -1;
    size_t most = 0;
    StepHooks hooks;
    hooks.after = [&](long long step, bool) {
        engine::Stage& stage = engine::Stage::instance();
        if (stage.inTransition() || !stage.runningScene()) return true;
        // The loading screen covers the level's first seconds: the busiest moment is
        // the child's play after it.
        if (host::resolveTarget(stage.runningScene(), "loadingScreen")) return true;
        list.clear();
        // The transform turns the scene's upward y into the screen's downward one: a y of 100
        // becomes 640 - 100 = 540.
        engine::Renderer::collect(stage.runningScene(), engine::Affine{1, 0, 0, -1, 0, 640}, 255, list);
        if (list.commands.size() > most) {
            most = list.commands.size();
            busiest = step;
        }
        return true;
    };
    const bool played = play(level, hooks, error);
    if (commands) *commands = most;
    return played ? busiest : -1;
}

}  // namespace levelplay
