/*
 * Judges from the scene tree whether play can still go on. The static methods search the tree
 * afresh on each call, and stuck() turns their answers into three timings: how long a loading
 * screen has been up, how long an activity has offered nothing, and when a way on was last seen.
 * These last from call to call, so `now` must come from one clock that does not run backwards, the
 * same one sceneReplaced() is given.
 */
#include "host/SoftLock.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "app/LevelTable.h"
#include "bridge/loadAd.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Node.h"

namespace host {

// Built from the ad code's own constants, so a longer wait there raises this limit too; when their
// sum is smaller, kLongestStuckSeconds holds.
const double SoftLockWatch::kLongestLoadingSeconds =
    std::max(kLongestStuckSeconds, double(loadAd::barDelaySeconds) + loadAd::longestWaitSeconds +
                                       double(loadAd::endingSeconds));

namespace {

// A hidden node cuts off its whole subtree, while one that `wanted` turns down is still searched
// below. The start node's ancestors are not looked at here.
template <typename Wanted>
void collectWaysOn(engine::Node* node, const Wanted& wanted, std::vector<engine::Node*>& out) {
    if (!node->isVisible()) return;
    if (SoftLockWatch::leadsOn(node->name()) && wanted(node)) out.push_back(node);
    for (engine::Node* child : node->children()) collectWaysOn(child, wanted, out);
}

}  // namespace

bool SoftLockWatch::leadsOn(const std::string& name) {
    // The exit popup's "yes" is not a child's: it asks for a grown-up first.
    if (name == "play" || name == "home" || name == "next" || name == "refresh" || name == "back_btn" ||
        name == "next_btn" || name == "no")
        return true;
    if (name.rfind("Button_", 0) == 0) return true;
    const std::string suffix = "Button";
    // The size test comes first because the subtraction would wrap on a shorter name. "backButton"
    // passes; a bare "Button" does not.
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           name != "soundButton";
}

// `node` must not be null. Only the centre has to be on the screen: a box 100 wide passes at x =
// -40 (centre 10) but not at x = -60 (centre -10).
bool SoftLockWatch::shown(engine::Node* node) {
    for (engine::Node* up = node; up; up = up->parent())
        if (!up->isVisible()) return false;
    if (node->displayedOpacity() == 0) return false;
    engine::Rect box = node->worldBoundingBox();
    if (box.size.width < 1 || box.size.height < 1) return false;
    engine::Vec2 centre = box.center();
    return centre.x >= 0 && centre.x <= engine::kDesignWidth && centre.y >= 0 && centre.y <= engine::kDesignHeight;
}

std::vector<engine::Node*> SoftLockWatch::shownWaysOn(engine::Node* scene) {
    std::vector<engine::Node*> found;
    if (!scene) return found;
    // The grown-up check takes every touch while it is up: its own way out is the only
    // one a child can reach then.
    engine::Node* check = scene->findDescendant("grownUpCheck");
    collectWaysOn(check && check->isVisible() ? check : scene, shown, found);
    return found;
}

std::vector<engine::Node*> SoftLockWatch::waysOnATouchFinds(engine::Node* scene) {
    std::vector<engine::Node*> found;
    auto hasSize = [](engine::Node* node) {
        engine::Rect box = node->worldBoundingBox();
        return box.size.width >= 1 && box.size.height >= 1;
    };
    if (scene) collectWaysOn(scene, hasSize, found);
    return found;
}

engine::Node* SoftLockWatch::loadingScreen(engine::Node* scene) {
    engine::Node* screen = scene ? scene->findDescendant("loadingScreen") : nullptr;
    for (engine::Node* up = screen; up; up = up->parent())
        if (!up->isVisible()) return nullptr;
    return screen;
}

bool SoftLockWatch::activityOffersNothing(engine::Node* scene) {
    // An empty optional is no answer about tools, so it is not taken as "nothing armed".
    std::optional<bool> armed = app::activityHasArmedTool(dynamic_cast<engine::Scene*>(scene));
    if (!armed || *armed) return false;
    for (engine::Node* way : shownWaysOn(scene)) {
        const std::string& name = way->name();
        if (name != "backButton" && name != "nextButton" && name != "back_btn" && name != "next_btn") return false;
    }
    return true;
}

void SoftLockWatch::sceneReplaced(double now) {
    wayOnLastSeen_ = now;
    unarmedFor_ = 0;
}

bool SoftLockWatch::stuck(engine::Node* scene, bool inTransition, bool inBackground, double now, std::string& what) {
    char text[160];
    const double since = std::exchange(lastAsked_, now);
    if (!loadingScreen(scene)) {
        loading_ = false;
    } else if (!loading_) {
        loading_ = true;
        loadingFor_ = 0;
    } else if (!inBackground) {
        loadingFor_ += now - since;
    }
    if (loading_ && loadingFor_ > kLongestLoadingSeconds) {
        std::snprintf(text, sizeof text, "a loading screen has been up for %.0f s of play", loadingFor_);
        what = text;
        return true;
    }
    // In the background the sum neither grows nor starts over; it picks up again when play does.
    if (inTransition || loading_ || !activityOffersNothing(scene)) {
        unarmedFor_ = 0;
    } else if (!inBackground) {
        unarmedFor_ += now - since;
    }
    if (unarmedFor_ > kLongestUnarmedSeconds) {
        std::snprintf(text, sizeof text, "the activity has armed nothing for %.0f s of play", unarmedFor_);
        what = text;
        return true;
    }
    if (inTransition || !shownWaysOn(scene).empty()) {
        wayOnLastSeen_ = now;
        return false;
    }
    // With a way on last seen at 10 s, an ask at 39 s passes and one at 40 s reports the game
    // stuck.
    if (now - wayOnLastSeen_ < kLongestStuckSeconds) return false;
    std::snprintf(text, sizeof text, "no way on has been shown for %.0f s", now - wayOnLastSeen_);
    what = text;
    return true;
}

}  // namespace host
