// The grown-up check that stands before anything that leaves the game: quitting from
// the exit popup, a store page (rate us, the publisher's apps, more fun) and the
// privacy page. A card over the whole screen with a round button to hold until it has
// filled up, a second without moving; then the button jumps elsewhere on the card and
// is held again, three times in all. Nothing to read. A toddler's taps, drags, scrubs
// (a finger going round, however small the circle) and a palm resting in one place
// never get through: each hold needs a finger put down on the button where it now
// stands and kept still there. The cross, the back key or 15 s without success close
// the card and nothing leaves the game.
//
//   GrownUpCheck::ask([self] { if (auto* menu = self.get()) menu->openTheStore(); });
//
// The settings key "grownUpCheck" (default on) turns the check off: `passed` then runs
// at once. The card is added to the running scene and goes with it; while it is up it
// takes every touch and the back key (fixed priorities before every scene's). Only one
// at a time: asked again while one is up, the new request is dropped. The scene's
// touch gate is held shut meanwhile (the touch that asked goes no further beneath) and
// given back as it was when the card goes, before `passed` runs.
#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

namespace engine {
class KeyboardListener;
class ProgressBar;
class Sprite;
class TouchListener;
struct Touch;
}  // namespace engine

class GrownUpCheck : public engine::Layer {
public:
    // Runs `passed` once a grown-up has passed the check (never, when it is given up).
    static void ask(std::function<void()> passed);
    // True while a check is up (the menus beneath leave the back key to it).
    static bool isUp();

    static GrownUpCheck* create(std::function<void()> passed);
    explicit GrownUpCheck(std::function<void()> passed) : passed_(std::move(passed)) {}
    const char* className() const override { return "GrownUpCheck"; }
    bool init() override;
    void onExit() override;
    void update(float dt) override;

    // --- what makes it a grown-up's -------------------------------------------------
    static constexpr float holdSeconds = 1.0f;
    static constexpr int holdsNeeded = 3;
    // Design units a held finger may drift from where it went down, and travel in all
    // (a still finger on glass reports a few tiny moves; the smallest scrub of the
    // monkey, a 2-unit circle, travels 12 units a second).
    static constexpr float stillWithin = 10;
    static constexpr float mostTravel = 8;
    static constexpr float giveUpSeconds = 15.0f;  // then it closes by itself
    // The places the button stands, in the card's middle band (design space).
    static constexpr engine::Vec2 buttonPlaces[] = {{330, 250}, {480, 250}, {630, 250}, {405, 330}, {555, 330}};
    static constexpr float globalZ = 40.0f;  // over everything, the exit popup (20) included

private:
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);
    void letGo();
    void moveButton();
    void pass();
    void giveUp();
    void close();
    void takeGate();
    void giveGateBack();
    void stopListening();

    std::function<void()> passed_;
    engine::Sprite* button_ = nullptr;       // not owned
    engine::ProgressBar* fill_ = nullptr;    // not owned: over the button, filling while held
    engine::Sprite* cross_ = nullptr;        // not owned
    engine::Sprite* hint_ = nullptr;         // not owned: a hand pressing the button
    engine::TouchListener* touches_ = nullptr;     // not owned: the dispatcher's
    engine::KeyboardListener* keys_ = nullptr;     // not owned: the dispatcher's
    int place_ = -1;           // index in buttonPlaces
    int finger_ = -1;          // the finger holding the button; -1: none
    engine::Vec2 downAt_;      // where it went down
    engine::Vec2 lastAt_;      // where it was last
    float travelled_ = 0;      // design units it has moved since it went down
    float held_ = 0;           // seconds it has held still
    int holdsDone_ = 0;
    float shownFor_ = 0;       // seconds since the card came
    bool closed_ = false;
    bool holdingGate_ = false;
    bool gateWasOpen_ = false;
};
