#include "host/SoftLock.h"

#include <cstdio>

#include "engine/scene/Node.h"

namespace host {

namespace {

void collectWaysOn(engine::Node* node, std::vector<engine::Node*>& out) {
    if (!node->isVisible()) return;
    if (SoftLockWatch::leadsOn(node->name()) && SoftLockWatch::shown(node)) out.push_back(node);
    for (engine::Node* child : node->children()) collectWaysOn(child, out);
}

}  // namespace

bool SoftLockWatch::leadsOn(const std::string& name) {
    if (name == "play" || name == "home" || name == "next" || name == "refresh" || name == "back_btn" ||
        name == "next_btn" || name == "yes" || name == "no")
        return true;
    if (name.rfind("Button_", 0) == 0) return true;
    const std::string suffix = "Button";
    return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           name != "soundButton";
}

bool SoftLockWatch::shown(engine::Node* node) {
    for (engine::Node* up = node; up; up = up->parent())
        if (!up->isVisible()) return false;
    if (node->displayedOpacity() == 0) return false;
    engine::Rect box = node->worldBoundingBox();
    if (box.size.width < 1 || box.size.height < 1) return false;
    engine::Vec2 centre = box.center();
    return centre.x >= 0 && centre.x <= 960 && centre.y >= 0 && centre.y <= 640;
}

std::vector<engine::Node*> SoftLockWatch::shownWaysOn(engine::Node* scene) {
    std::vector<engine::Node*> found;
    if (scene) collectWaysOn(scene, found);
    return found;
}

void SoftLockWatch::sceneReplaced(double now) { wayOnLastSeen_ = now; }

void SoftLockWatch::loadingScreen(bool up, double now) {
    if (up && !loading_) loadingSince_ = now;
    loading_ = up;
}

bool SoftLockWatch::stuck(engine::Node* scene, bool inTransition, double now, std::string& what) {
    char text[160];
    if (loading_ && now - loadingSince_ > kLongestStuckSeconds) {
        std::snprintf(text, sizeof text, "a loading screen has been up for %.0f s", now - loadingSince_);
        what = text;
        return true;
    }
    if (inTransition || !shownWaysOn(scene).empty()) {
        wayOnLastSeen_ = now;
        return false;
    }
    if (now - wayOnLastSeen_ < kLongestStuckSeconds) return false;
    std::snprintf(text, sizeof text, "no way on has been shown for %.0f s", now - wayOnLastSeen_);
    what = text;
    return true;
}

}  // namespace host
