#include "bridge/GrownUpCheck.h"

#include <cmath>

#include "app/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/store/Settings.h"
#include "services/Animations.h"

namespace {

// The check that is up, if any (the scene graph owns it).
engine::WeakHandle<GrownUpCheck>& current() {
    static engine::WeakHandle<GrownUpCheck> check;
    return check;
}

// Before every listener of the scenes (the scene-graph band is 0, the exit popup's
// back key 3).
constexpr int listenerPriority = -20;
constexpr int cardZ = 10000;
constexpr float buttonRadius = 60;
constexpr engine::Vec2 crossAt{760, 468};
constexpr float crossRadius = 40;
constexpr int hintTag = 0x6a0d;

bool within(engine::Vec2 a, engine::Vec2 b, float radius) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

void GrownUpCheck::ask(std::function<void()> passed) {
    if (!passed) return;
    if (!engine::Settings::instance().getBool(app::keys::grownUpCheck, true)) {
        passed();
        return;
    }
    if (isUp()) return;
    engine::Scene* scene = engine::Stage::instance().runningScene();
    if (!scene) return;
    GrownUpCheck* check = create(std::move(passed));
    if (!check) return;
    scene->addChild(check, cardZ);
    check->takeGate();
    current() = engine::WeakHandle<GrownUpCheck>(check);
    engine::logLine("grown-up check: up");
}

void GrownUpCheck::takeGate() {
    // Shut, and held shut: nothing beneath opens it while the card is up.
    gateWasOpen_ = Animations::isSceneTouchEnable();
    Animations::disableSceneTouch();
    Animations::holdSceneTouch();
    holdingGate_ = true;
}

void GrownUpCheck::giveGateBack() {
    if (!holdingGate_) return;
    holdingGate_ = false;
    // Opened meanwhile by something beneath (a reopening timer): open now.
    Animations::releaseSceneTouch(true);
    if (gateWasOpen_) Animations::enableSceneTouch();
}

bool GrownUpCheck::isUp() {
    GrownUpCheck* check = current().get();
    return check && !check->closed_;
}

GrownUpCheck* GrownUpCheck::create(std::function<void()> passed) {
    return engine::createNode<GrownUpCheck>(std::move(passed));
}

bool GrownUpCheck::init() {
    if (!engine::Layer::init()) return false;
    setName("grownUpCheck");
    setGlobalZOrder(globalZ);
    auto add = [this](engine::Node* node, int z, const char* name) {
        node->setName(name);
        node->setGlobalZOrder(globalZ);
        addChild(node, z);
    };
    // The game dims behind the card.
    engine::Sprite* shade = engine::Sprite::create("black.png");
    shade->setAnchorPoint(engine::Vec2(0, 0));
    shade->setScale(9.8f, 10.0f);
    shade->setOpacity(150);
    add(shade, 0, "grownUpShade");
    engine::Sprite* card = engine::Sprite::create("grownUp/panel.png");
    card->setPosition(engine::kDesignCentre);
    add(card, 1, "grownUpCard");
    cross_ = engine::Sprite::create("mainAd/cross.png");
    cross_->setPosition(crossAt);
    add(cross_, 3, "grownUpCloseButton");  // a way on for the monkey, as for a child
    button_ = engine::Sprite::create("grownUp/button.png");
    add(button_, 2, "grownUpHold");
    fill_ = engine::ProgressBar::create("grownUp/fill.png");
    // Fills from the bottom up, the button's hand showing through.
    fill_->setMidpoint(engine::Vec2(0.5f, 0));
    fill_->setBarChangeRate(engine::Vec2(0, 1));
    fill_->setPercentage(0);
    fill_->setOpacity(200);
    add(fill_, 3, "grownUpFill");
    hint_ = engine::Sprite::create("hand-XS.png");
    hint_->setAnchorPoint(engine::Vec2(0.5f, 0));
    add(hint_, 4, "grownUpHint");
    moveButton();

    engine::WeakHandle<GrownUpCheck> self(this);
    auto& dispatcher = engine::EventDispatcher::instance();
    touches_ = engine::TouchListener::create();
    touches_->swallowTouches = true;
    touches_->onTouchBegan = [self](engine::Touch* touch) {
        GrownUpCheck* check = self.get();
        return check ? check->touchBegan(touch) : false;
    };
    touches_->onTouchMoved = [self](engine::Touch* touch) {
        if (GrownUpCheck* check = self.get()) check->touchMoved(touch);
    };
    touches_->onTouchEnded = [self](engine::Touch* touch) {
        if (GrownUpCheck* check = self.get()) check->touchEnded(touch);
    };
    touches_->onTouchCancelled = touches_->onTouchEnded;
    dispatcher.addEventListenerWithFixedPriority(touches_, listenerPriority);
    keys_ = engine::KeyboardListener::create();
    keys_->onKeyPressed = [self](engine::KeyCode key) {
        GrownUpCheck* check = self.get();
        if (check && key == engine::KeyCode::Back) check->giveUp();
    };
    dispatcher.addEventListenerWithFixedPriority(keys_, listenerPriority);
    scheduleUpdate();
    return true;
}

void GrownUpCheck::onExit() {
    closed_ = true;
    giveGateBack();
    stopListening();
    engine::Layer::onExit();
}

void GrownUpCheck::stopListening() {
    auto& dispatcher = engine::EventDispatcher::instance();
    if (touches_) dispatcher.removeEventListener(touches_);
    if (keys_) dispatcher.removeEventListener(keys_);
    touches_ = nullptr;
    keys_ = nullptr;
}

void GrownUpCheck::moveButton() {
    // Another place each time: a palm left where the button was does not hold it.
    constexpr int places = int(std::size(buttonPlaces));
    int next = engine::Random::between(0, places - 1);
    if (next == place_) next = (next + 1 + engine::Random::between(0, places - 2)) % places;
    place_ = next;
    const engine::Vec2 at = buttonPlaces[place_];
    button_->setPosition(at);
    fill_->setPosition(at);
    fill_->setPercentage(0);
    // The hand shows how: it presses the button and stays pressing.
    hint_->stopAllActions();
    hint_->setVisible(true);
    hint_->setPosition(at + engine::Vec2(30, 40));
    engine::Action* press =
        engine::repeatForever(engine::sequence({engine::moveTo(0.35f, at + engine::Vec2(18, 6)), engine::wait(1.0f),
                                                engine::moveTo(0.35f, at + engine::Vec2(30, 40)), engine::wait(0.3f)}));
    press->setTag(hintTag);
    hint_->runAction(press);
}

bool GrownUpCheck::touchBegan(engine::Touch* touch) {
    if (closed_) return false;
    const engine::Vec2 at = touch->location;
    if (within(at, crossAt, crossRadius)) {
        giveUp();
        return true;
    }
    // A finger put down on the button where it stands now holds it; any other finger
    // is taken and ignored (a grown-up's other hand on the edge of the screen).
    if (finger_ < 0 && within(at, button_->position(), buttonRadius)) {
        finger_ = touch->id;
        downAt_ = lastAt_ = at;
        travelled_ = 0;
        held_ = 0;
        hint_->setVisible(false);
    }
    return true;
}

void GrownUpCheck::touchMoved(engine::Touch* touch) {
    if (touch->id != finger_) return;
    // Held still, or not held: a finger that wanders (a scrub, a drag) starts again.
    const engine::Vec2 at = touch->location;
    travelled_ += std::hypot(at.x - lastAt_.x, at.y - lastAt_.y);
    lastAt_ = at;
    if (!within(at, downAt_, stillWithin) || travelled_ > mostTravel) letGo();
}

void GrownUpCheck::touchEnded(engine::Touch* touch) {
    if (touch->id == finger_) letGo();
}

void GrownUpCheck::letGo() {
    finger_ = -1;
    held_ = 0;
    if (closed_) return;
    fill_->setPercentage(0);
    hint_->setVisible(true);
}

void GrownUpCheck::update(float dt) {
    if (closed_) return;
    shownFor_ += dt;
    if (shownFor_ >= giveUpSeconds) {
        giveUp();
        return;
    }
    if (finger_ < 0) return;
    held_ += dt;
    fill_->setPercentage(std::min(100.0f, 100.0f * held_ / holdSeconds));
    if (held_ + 1e-4f < holdSeconds) return;
    ++holdsDone_;
    finger_ = -1;
    held_ = 0;
    if (holdsDone_ >= holdsNeeded) {
        pass();
    } else {
        // The finger that held it must lift and go down again where the button goes.
        moveButton();
    }
}

void GrownUpCheck::pass() {
    std::function<void()> passed = std::move(passed_);
    engine::logLine("grown-up check: passed");
    close();
    if (passed) passed();
}

void GrownUpCheck::giveUp() {
    if (closed_) return;
    engine::logLine("grown-up check: given up");
    close();
}

void GrownUpCheck::close() {
    if (closed_) return;
    closed_ = true;
    giveGateBack();
    unscheduleUpdate();
    stopListening();  // at once
    // Out of the scene graph on the next step: this may be running inside its own
    // touch or update callback now.
    setVisible(false);
    engine::Stage::instance().post([card = engine::RefPtr<GrownUpCheck>(this)] { card->removeFromParent(); });
}
