#include "activities/HintHand.h"

#include <algorithm>

#include "activities/ActivityScene.h"
#include "app/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/store/Settings.h"

namespace {

constexpr const char* idleTimer = "hintHand";
constexpr int handZ = 25;            // over the set, under the exit menu (30)
constexpr int wiggleTag = 0x5717;    // a tool's wiggle, so that taps do not pile them up
constexpr float wiggleScale = 1.15f;
// The hint's beats, in seconds: coming in, a tap's two presses of the fingertip by
// `pressDepth` units, a drag's way from the tool to its target, going.
constexpr float comeInSeconds = 0.25f, pressSeconds = 0.25f, waySeconds = 1.2f, restSeconds = 0.3f,
                goSeconds = 0.3f;
constexpr float pressDepth = 24;

bool onScreen(const engine::Rect& box) {
    return box.size.width > 0 && box.size.height > 0 && box.minX() >= 0 && box.minY() >= 0 &&
           box.maxX() <= engine::kDesignWidth && box.maxY() <= engine::kDesignHeight;
}

}  // namespace

void HintHand::start() {
    hand_ = engine::Sprite::create("hand-XS.png");
    hand_->setName("hintHand");
    // The picture's fingertip is at its bottom centre: the hand's place is where it touches.
    hand_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    hand_->setVisible(false);
    scene_.addChild(hand_, handZ);
    idleFrom_ = now();
    scene_.schedule([this](float) { tick(); }, 0, idleTimer);
}

double HintHand::now() const { return engine::Stage::instance().time(); }

void HintHand::childActed() {
    idleFrom_ = now();
    if (showing_) hide();
}

void HintHand::toolArmed(const Tool& tool) {
    idleFrom_ = now();
    std::erase(coming_, &tool);
}

void HintHand::toolComing(const Tool& tool) {
    if (std::find(coming_.begin(), coming_.end(), &tool) == coming_.end()) coming_.push_back(&tool);
}

bool HintHand::tappedComingTool(engine::Vec2 point) {
    for (const Tool* row : coming_) {
        if (scene_.isArmed(*row) || !row->node) continue;
        engine::Node* node = scene_.findNode(row->node);
        if (!node || !ActivityScene::isShown(node) || !ActivityScene::hits(node, point)) continue;
        if (!node->actionByTag(wiggleTag)) {
            // A short pulse from its scale of the moment and back to it.
            const float x = node->scaleX(), y = node->scaleY();
            engine::FiniteAction* wiggle =
                engine::sequence({engine::eased(engine::Ease::SineOut, engine::scaleTo(0.1f, x * wiggleScale, y * wiggleScale)),
                                  engine::eased(engine::Ease::SineIn, engine::scaleTo(0.15f, x, y))});
            wiggle->setTag(wiggleTag);
            node->runAction(wiggle);
        }
        return true;
    }
    return false;
}

bool HintHand::mayShow() const {
    if (scene_.isLeaving() || !scene_.isRunning() || engine::Stage::instance().inTransition()) return false;
    // The exit popup and leaving close the gate; the loading screen and the level's end
    // cover the level.
    if (!ActivityScene::isSceneTouchEnable()) return false;
    if (engine::Settings::instance().getBool(app::keys::isOnLoading, false)) return false;
    const ActivityCamera* camera = scene_.camera();
    return !scene_.isFinished() && !(camera && camera->isTakingPhoto());
}

engine::Vec2 HintHand::centreInLayer(const engine::Node* node) const {
    return scene_.convertToNodeSpace(node->worldBoundingBox().center());
}

bool HintHand::chooseWay(engine::Vec2& from, engine::Vec2& to, bool& tap) const {
    // The camera, when it was armed after the last tool (dress-up after an item), or
    // when no tool is armed (pool cleaning's, armed from the start).
    const ActivityCamera* armedCamera = scene_.camera();
    const engine::Node* camera = armedCamera ? armedCamera->button() : nullptr;
    const bool cameraReady = armedCamera && armedCamera->isArmed() && camera && ActivityScene::isShown(camera) &&
                             onScreen(camera->worldBoundingBox());
    const ArmedTool* last = nullptr;
    double lastArmedAt = -1;
    for (auto it = scene_.armedTools().rbegin(); it != scene_.armedTools().rend(); ++it) {
        const ArmedTool& tool = **it;
        const engine::Node* node = tool.node();
        if (!tool.isArmed() || tool.isHeld() || !node) continue;
        if (scene_.inEndlessPlay() && cameraReady) continue;  // the camera leads on
        if (!tool.row().answersHidden && !ActivityScene::isShown(node)) continue;
        if (!onScreen(node->worldBoundingBox())) continue;
        last = &tool;
        lastArmedAt = tool.armedAt();
        break;
    }
    if (cameraReady && (!last || cameraArmedAt_ > lastArmedAt)) {
        from = to = centreInLayer(camera);
        tap = true;
        return true;
    }
    if (!last) return false;
    from = to = centreInLayer(last->node());
    const engine::Node* target = last->target();
    tap = last->row().grip == Grip::Tap || !target || target->worldBoundingBox().size.width <= 0;
    if (!tap) to = centreInLayer(target);
    return true;
}

void HintHand::tick() {
    if (!mayShow()) {
        if (showing_) hide();
        idleFrom_ = now();
        return;
    }
    if (showing_ || now() - idleFrom_ < idleSeconds - 1e-6) return;
    engine::Vec2 from, to;
    bool tap = true;
    // The next hint comes a whole idle time after this one began.
    idleFrom_ = now();
    if (chooseWay(from, to, tap)) show(from, to, tap);
}

void HintHand::show(engine::Vec2 from, engine::Vec2 to, bool tap) {
    showing_ = true;
    engine::Sprite* levelHand = scene_.hand();
    levelHandWasShown_ = levelHand && levelHand->isVisible();
    if (levelHandWasShown_) levelHand->setVisible(false);
    hand_->stopAllActions();
    hand_->setOpacity(0);
    hand_->setVisible(true);
    std::vector<engine::FiniteAction*> beats;
    if (tap) {
        const engine::Vec2 up = to + engine::Vec2(0, pressDepth);
        hand_->setPosition(up);
        beats = {engine::fadeTo(comeInSeconds, 255),
                 engine::eased(engine::Ease::SineInOut, engine::moveTo(pressSeconds, to)),
                 engine::eased(engine::Ease::SineInOut, engine::moveTo(pressSeconds, up)),
                 engine::eased(engine::Ease::SineInOut, engine::moveTo(pressSeconds, to)),
                 engine::eased(engine::Ease::SineInOut, engine::moveTo(pressSeconds, up))};
    } else {
        hand_->setPosition(from);
        beats = {engine::fadeTo(comeInSeconds, 255), engine::wait(restSeconds),
                 engine::eased(engine::Ease::SineInOut, engine::moveTo(waySeconds, to)), engine::wait(restSeconds)};
    }
    beats.push_back(engine::fadeOut(goSeconds));
    beats.push_back(engine::call([this] { hide(); }));
    hand_->runAction(engine::sequence(beats));
}

void HintHand::hide() {
    showing_ = false;
    hand_->stopAllActions();
    hand_->setVisible(false);
    engine::Sprite* levelHand = scene_.hand();
    if (levelHandWasShown_ && levelHand) levelHand->setVisible(true);
    levelHandWasShown_ = false;
}
