/*
 * Starts looping and frame-by-frame actions on nodes, fades between scenes, shifts a lens toward a
 * point and builds plain buttons for scene files that lack them. The touch gate is a flag in the
 * settings store, but the two variables below decide when it may open: holds are counted, and an
 * opening asked for meanwhile is remembered until the last release. Each hold therefore needs one
 * matching release. For the eye, iMover finds the lens in world space and eyeOffset turns the
 * distance to the target into a bounded shift.
 */
#include "services/Animations.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/content/Texture.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/store/Settings.h"

namespace {

// Holds nest, and the count never drops below zero because a release without a hold returns early.
int gateHolds = 0;
bool gateAsked = false;  // opening was asked for while held

}  // namespace

Animations::Animations() {
    enableSceneTouch();
    enableSceneTouch();
}

void Animations::enableSceneTouch() {
    if (gateHolds > 0) {
        gateAsked = true;
        return;
    }
    engine::Settings::instance().setBool(app::keys::touchState, true);
}

void Animations::disableSceneTouch() {
    // Shutting the gate also drops a request noted during the hold: ask, shut, then
    // releaseSceneTouch(true) leaves it shut.
    gateAsked = false;
    engine::Settings::instance().setBool(app::keys::touchState, false);
}

// A hold only blocks opening; it leaves the stored flag as it is, so a caller that wants the gate
// shut also calls disableSceneTouch.
void Animations::holdSceneTouch() { ++gateHolds; }

void Animations::releaseSceneTouch(bool grantAsked) {
    if (gateHolds == 0) return;
    // With two holds, the first release ends here and its grantAsked is ignored; the one that
    // reaches zero decides.
    if (--gateHolds > 0) return;
    // The count is already zero here, so enableSceneTouch writes the flag instead of noting the
    // request again.
    bool open = grantAsked && gateAsked;
    gateAsked = false;
    if (open) enableSceneTouch();
}

bool Animations::isSceneTouchEnable() { return engine::Settings::instance().getBool(app::keys::touchState, true); }

void Animations::runScene(engine::Scene* scene) {
    if (!scene) return;
    engine::Stage::instance().replaceScene(scene, fadeSeconds);
}

// No advertisement on the way: the activity that enters asks for its interstitial.
void Animations::runWithInterScene(engine::Scene* scene) { runScene(scene); }

void Animations::scaleUpDown(engine::Node* node, float period, float scaleA, float scaleB) {
    if (!node) return;
    using namespace engine;
    // The scales are absolute: the first pass starts from the node's own scale, later ones from
    // scaleB.
    FiniteAction* cycle = sequence({wait(period), scaleTo(period, scaleA), wait(period), scaleTo(period, scaleB)});
    node->runAction(repeatForever(eased(Ease::BounceInOut, cycle)));
}

void Animations::shakeNodeEase(engine::Node* node, float dx, float dy, float period) {
    if (!node) return;
    using namespace engine;
    // The second move undoes the first, so the node does not drift however long the loop runs.
    FiniteAction* cycle = sequence({moveBy(period, Vec2(dx, dy)), moveBy(period, Vec2(-dx, -dy))});
    node->runAction(repeatForever(eased(Ease::ExpoInOut, cycle)));
}

void Animations::playAnimation(engine::Node* node, int count, std::string_view prefix, float secondsPerFrame,
                               int passes, bool reverse) {
    if (!node || count <= 0) return;
    std::vector<std::string> pictures;
    pictures.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // With count 3, i = 0, 1, 2 gives pictures 2, 1, 0 when reversed.
        int index = reverse ? count - 1 - i : i;
        pictures.push_back(std::string(prefix) + std::to_string(index) + ".png");
    }
    node->runAction(engine::frameAnimation(pictures, secondsPerFrame, std::max(passes, 1)));
}

engine::Vec2 Animations::eyeOffset(float amplitude, engine::Vec2 lens, engine::Vec2 target) {
    // The distances to the right and top edges of the design area; a lens on or past
    // an edge would divide by zero or less, so the ratio is bounded instead.
    auto ratio = [](float toward, float from, float extent) {
        // For a lens at x = 480 and a target at 720 the ratio is 240 / 480 = 0.5, half the
        // amplitude. A lens at 960 has no room left and divides by 1 instead.
        float room = std::max(extent - from, 1.0f);
        return std::clamp((toward - from) / room, -1.0f, 1.0f);
    };
    return {amplitude * ratio(target.x, lens.x, engine::kDesignWidth),
            amplitude * ratio(target.y, lens.y, engine::kDesignHeight)};
}

void Animations::iMover(float amplitude, engine::Node* node, engine::Vec2 home, engine::Vec2 target) {
    if (!node) return;
    // An action still running could move the lens away from the place set below.
    node->stopAllActions();
    engine::Node* parent = node->parent();
    engine::Vec2 lens = parent ? parent->convertToWorldSpace(node->position()) : node->position();
    engine::logLine("eye position  = %f,%f", lens.x, lens.y);
    int quadrant = getQuardent(lens, target);
    engine::Vec2 offset = eyeOffset(amplitude, lens, target);
    // The shift is added to the rest position, not the current one, so repeated calls do not pile
    // up.
    node->setPosition(home.x + offset.x, home.y + offset.y);
    engine::logLine("%d", quadrant);
}

int Animations::getQuardent(engine::Vec2 p, engine::Vec2 q) {
    if (q.x > p.x && q.y > p.y) return 1;
    if (q.x < p.x && q.y > p.y) return 2;
    if (q.x < p.x && q.y < p.y) return 3;
    if (q.x > p.x && q.y < p.y) return 4;
    return 0;
}

void Animations::addBlackMask(engine::Node* layer) {
    engine::Sprite* mask = engine::Sprite::create("black.png");
    mask->setName("blackMask");
    mask->setAnchorPoint(engine::Vec2(0, 0));
    mask->setScale(9.8f, 10.0f);
    mask->setPosition(0, engine::kDesignHeight);
    layer->addChild(mask, 20);
}

void Animations::sayStandIn(std::string_view file, std::string_view name) {
    static std::set<std::string> said;
    std::string what = std::string(file) + " " + std::string(name);
    // The set lasts as long as the process, so rebuilding a scene does not repeat the line. The
    // lengths are passed because a string view need not end in a null.
    if (said.insert(what).second)
        engine::logWarning("%.*s is broken: a plain %.*s button stands in", int(file.size()), file.data(),
                        int(name.size()), name.data());
}

engine::Node* Animations::standInButton(std::string_view file, std::string_view name) {
    using namespace engine;
    sayStandIn(file, name);
    constexpr float kSide = 96;
    Sprite* button = Sprite::createWithTexture(Texture::createPlaceholder("<stand-in button>"));
    button->setName(std::string(name));
    // A picture 32 wide is scaled by 96 / 32 = 3; a width below 1 counts as 1, which avoids
    // dividing by zero.
    button->setScale(kSide / std::max(1.0f, button->contentSize().width));
    return button;
}
