// The window's fingers through the real event path: SDL events pushed on SDL's queue
// while the host plays in a window (SDL's offscreen one), read by the host's loop and
// heard by a listener in the game's dispatcher. Each finger is its own game finger,
// the mouse is finger 0, the mouse SDL makes from a touch counts for nothing, and a
// finger that leaves or is taken away by the system ends cancelled. And the mouse alone
// still takes the game from the main menu through the hub into a level.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "host/Host.h"
#include "host/HostDriver.h"
#include "host/Script.h"
#include "host/WindowTouches.h"
#include "support/TempDir.h"

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1;
    return event;
}

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

// A run in a window nobody sees (SDL's offscreen one, asked for by name), on the test
// data, its writable folder in `dir`, with no Java side.
host::Options windowNobodySees(TempDir& dir) {
    host::Options options;
    options.resourceRoot = LAGOONETTE_TEST_DATA;
    options.dataDir = dir.file("data");
    options.javaHostDesktop = false;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return options;
}

SDL_Event window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// One SDL event pushed a step; what the game heard after it ("phase fN x y", design
// space, y up, in the 960 x 640 window).
struct Moment {
    SDL_Event event;
    std::vector<std::string> heard;
    bool cancelledByBrowser = false;  // the page says so before SDL's finger-up
};

struct Case {
    const char* name;
    std::vector<Moment> moments;
};

// Waits in the window until the splash has come in (the first scene leaves at once),
// then pushes one moment's event a step, and ends the run after the last.
class FingerDriver : public host::HostDriver {
public:
    explicit FingerDriver(const std::vector<Case>& cases) : cases_(cases) {
        for (const Case& c : cases_)
            for (size_t i = 0; i < c.moments.size(); ++i) heard_.emplace_back();
    }

    void begin(host::ScriptHost) override {}

    int advance(std::string&) override {
        auto& stage = engine::Stage::instance();
        if (!listening_) {
            engine::Scene* scene = stage.runningScene();
            if (!scene || scene->title() != "Splash" || stage.inTransition()) return 1;
            listen();
        }
        if (next_ == heard_.size()) return 0;
        const Moment& moment = momentAt(next_);
        if (moment.cancelledByBrowser) host::noteTouchCancelled(moment.event.tfinger.fingerId);
        SDL_Event event = moment.event;
        SDL_PushEvent(&event);
        current_ = next_++;
        return 1;
    }

    int afterStep() override { return 0; }

    bool started() const { return listening_; }
    const std::vector<std::string>& heardAt(size_t index) const { return heard_[index]; }
    const Moment& momentAt(size_t index) const {
        for (const Case& c : cases_) {
            if (index < c.moments.size()) return c.moments[index];
            index -= c.moments.size();
        }
        return cases_.back().moments.back();
    }

private:
    // The game's own listeners go, so that nothing on the splash answers the fingers;
    // one that hears every finger first takes their place.
    void listen() {
        auto& dispatcher = engine::EventDispatcher::instance();
        dispatcher.removeAllEventListeners();
        auto* listener = engine::TouchListener::create();
        auto note = [this](const char* phase) {
            return [this, phase](engine::Touch* touch) {
                heard_[current_].push_back(std::string(phase) + " f" + std::to_string(touch->id) + " " +
                                           std::to_string(std::lround(touch->location.x)) + " " +
                                           std::to_string(std::lround(touch->location.y)));
                return true;
            };
        };
        listener->onTouchBegan = note("began");
        auto moved = note("moved"), ended = note("ended"), cancelled = note("cancelled");
        listener->onTouchMoved = [moved](engine::Touch* touch) { moved(touch); };
        listener->onTouchEnded = [ended](engine::Touch* touch) { ended(touch); };
        listener->onTouchCancelled = [cancelled](engine::Touch* touch) { cancelled(touch); };
        dispatcher.addEventListenerWithFixedPriority(listener, -1);
        listening_ = true;
    }

    const std::vector<Case>& cases_;
    std::vector<std::vector<std::string>> heard_;
    size_t next_ = 0, current_ = 0;
    bool listening_ = false;
};

}  // namespace

TEST(WindowTouches, FingersPushedOnSdlsQueueReachTheGameAsSeparateFingers) {
    const std::vector<Case> cases = {
        {"two fingers are two",
         {{finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f), {"began f0 240 480"}},
          {finger(SDL_FINGERDOWN, 12, 0.75f, 0.5f), {"began f1 720 320"}},
          {finger(SDL_FINGERMOTION, 12, 0.5f, 0.5f), {"moved f1 480 320"}},
          {finger(SDL_FINGERMOTION, 11, 0.3f, 0.25f), {"moved f0 288 480"}},
          {finger(SDL_FINGERUP, 11, 0.3f, 0.25f), {"ended f0 288 480"}},
          {finger(SDL_FINGERUP, 12, 0.5f, 0.5f), {"ended f1 480 320"}}}},
        {"a lifted finger's number is the next finger's",
         {{finger(SDL_FINGERDOWN, 21, 0.1f, 0.1f), {"began f0 96 576"}},
          {finger(SDL_FINGERDOWN, 22, 0.2f, 0.1f), {"began f1 192 576"}},
          {finger(SDL_FINGERUP, 21, 0.1f, 0.1f), {"ended f0 96 576"}},
          {finger(SDL_FINGERDOWN, 23, 0.3f, 0.1f), {"began f0 288 576"}},
          {finger(SDL_FINGERDOWN, 24, 0.4f, 0.1f), {"began f2 384 576"}},
          {finger(SDL_FINGERUP, 22, 0.2f, 0.1f), {"ended f1 192 576"}},
          {finger(SDL_FINGERUP, 23, 0.3f, 0.1f), {"ended f0 288 576"}},
          {finger(SDL_FINGERUP, 24, 0.4f, 0.1f), {"ended f2 384 576"}}}},
        {"the mouse is finger 0, and the mouse a touch makes is nothing",
         {{mouse(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID), {}},
          {mouse(SDL_MOUSEMOTION, 310, 300, SDL_TOUCH_MOUSEID), {}},
          {mouse(SDL_MOUSEBUTTONUP, 310, 300, SDL_TOUCH_MOUSEID), {}},
          {finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), {}},
          {mouse(SDL_MOUSEBUTTONDOWN, 100, 140), {"began f0 100 500"}},
          {finger(SDL_FINGERDOWN, 31, 0.5f, 0.5f), {"began f1 480 320"}},
          {mouse(SDL_MOUSEMOTION, 120, 140), {"moved f0 120 500"}},
          {mouse(SDL_MOUSEBUTTONUP, 120, 140), {"ended f0 120 500"}},
          {finger(SDL_FINGERUP, 31, 0.5f, 0.5f), {"ended f1 480 320"}}}},
        {"a finger lifted outside the window is cancelled where it left",
         {{finger(SDL_FINGERDOWN, 51, 0.9f, 0.5f), {"began f0 864 320"}},
          {finger(SDL_FINGERMOTION, 51, 0.95f, 0.5f), {"moved f0 912 320"}},
          {finger(SDL_FINGERUP, 51, 1.25f, 0.5f), {"cancelled f0 912 320"}},
          {finger(SDL_FINGERDOWN, 52, 0.5f, 0.5f), {"began f0 480 320"}},
          {finger(SDL_FINGERUP, 52, 0.5f, 1.0f), {"cancelled f0 480 320"}}}},
        {"fingers still down when the window loses focus are cancelled",
         {{finger(SDL_FINGERDOWN, 41, 0.25f, 0.75f), {"began f0 240 160"}},
          {mouse(SDL_MOUSEBUTTONDOWN, 480, 600), {"began f1 480 40"}},
          {finger(SDL_FINGERDOWN, 42, 0.75f, 0.75f), {"began f2 720 160"}},
          {window(SDL_WINDOWEVENT_FOCUS_LOST), {"cancelled f0 240 160", "cancelled f1 480 40", "cancelled f2 720 160"}},
          {finger(SDL_FINGERUP, 41, 0.25f, 0.75f), {}},
          {mouse(SDL_MOUSEBUTTONUP, 480, 600), {}},
          {finger(SDL_FINGERMOTION, 42, 0.5f, 0.75f), {}},
          {finger(SDL_FINGERDOWN, 43, 0.5f, 0.5f), {"began f0 480 320"}},
          {window(SDL_WINDOWEVENT_HIDDEN), {"cancelled f0 480 320"}}}},
        {"a touch the browser cancels ends cancelled, the other finger goes on",
         {{finger(SDL_FINGERDOWN, 61, 0.25f, 0.5f), {"began f0 240 320"}},
          {finger(SDL_FINGERDOWN, 62, 0.75f, 0.5f), {"began f1 720 320"}},
          {finger(SDL_FINGERUP, 61, 0.25f, 0.5f), {"cancelled f0 240 320"}, true},
          {finger(SDL_FINGERDOWN, 61, 0.3f, 0.5f), {"began f0 288 320"}},
          {finger(SDL_FINGERUP, 61, 0.3f, 0.5f), {"ended f0 288 320"}},
          {finger(SDL_FINGERUP, 62, 0.75f, 0.5f), {"ended f1 720 320"}}}},
    };

    TempDir dir;
    const host::Options options = windowNobodySees(dir);
    FingerDriver driver(cases);
    ASSERT_EQ(host::runHost(options, &driver), 0);
    ASSERT_TRUE(driver.started()) << "the splash never came in";

    size_t index = 0;
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.moments.size(); ++i, ++index)
            EXPECT_EQ(driver.heardAt(index), c.moments[i].heard) << c.name << ", event " << i + 1;
    }
}

namespace {

// Clicks its way through scenes with the mouse, as a child taps: in each scene of the
// list, once it has come in and a second has passed, a click on the named node, and
// again every second and a half while the scene stays. It notes every scene that came
// in, and stops in the last scene of the list or after a minute of the game's time.
class MouseDriver : public host::HostDriver {
public:
    struct Click {
        std::string scene, node;
    };
    explicit MouseDriver(std::vector<Click> clicks) : clicks_(std::move(clicks)) {}

    void begin(host::ScriptHost) override {}

    int advance(std::string&) override {
        auto& stage = engine::Stage::instance();
        if (stage.stepCount() > 60 * 30) return 0;
        if (release_) {
            push(SDL_MOUSEBUTTONUP, *release_);
            release_.reset();
            return 1;
        }
        engine::Scene* scene = stage.runningScene();
        if (!scene || stage.inTransition()) return 1;
        std::string title = scene->title();
        if (seen_.empty() || seen_.back() != title) {
            seen_.push_back(title);
            nextClickAt_ = stage.stepCount() + 30;
        }
        // The scene's clicks in order, its last one again until the scene changes.
        const Click* click = nullptr;
        int inScene = 0;
        for (const Click& c : clicks_) {
            if (c.scene != title) continue;
            click = &c;
            if (inScene++ == done_[title]) break;
        }
        if (!click || click->node.empty()) return click ? 0 : 1;
        if (stage.stepCount() < nextClickAt_) return 1;
        engine::Node* node = host::resolveTarget(scene, click->node);
        if (!node) return 1;
        ++done_[title];
        engine::Vec2 view = engine::WindowMetrics::designToView(node->worldBoundingBox().center());
        push(SDL_MOUSEMOTION, view);
        push(SDL_MOUSEBUTTONDOWN, view);
        release_ = view;
        nextClickAt_ = stage.stepCount() + 45;
        return 1;
    }

    int afterStep() override { return 0; }

    const std::vector<std::string>& scenesSeen() const { return seen_; }

private:
    static void push(Uint32 type, engine::Vec2 view) {
        SDL_Event event = mouse(type, int(std::lround(view.x)), int(std::lround(view.y)));
        SDL_PushEvent(&event);
    }

    std::vector<Click> clicks_;
    std::vector<std::string> seen_;
    std::map<std::string, int> done_;  // clicks made in each scene
    long long nextClickAt_ = 0;
    std::optional<engine::Vec2> release_;
};

}  // namespace

TEST(WindowTouches, TheMouseClicksFromTheMainMenuThroughTheHubIntoTheFirstLevel) {
    TempDir dir;
    const host::Options options = windowNobodySees(dir);
    MouseDriver driver({{"MainMenu", "btnOk"}, {"MainMenu", "play"}, {"GamePlaySceneSelection", "Button_0"}, {"GamePlaySceneRenovation", ""}});
    ASSERT_EQ(host::runHost(options, &driver), 0);
    EXPECT_EQ(driver.scenesSeen(), (std::vector<std::string>{"Policy", "Splash", "MainMenu", "GamePlaySceneSelection",
                                                              "GamePlaySceneRenovation"}));
}
