#include "host/WindowTouches.h"

#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/input/EventDispatcher.h"
#include "engine/platform/WindowMetrics.h"
#include "host/DesktopJavaHost.h"

namespace host {

namespace {

// Fingers the browser cancelled whose finger-up SDL has not delivered yet.
std::array<SDL_FingerID, WindowTouches::kFingers> cancelledFingers{};
int cancelledCount = 0;

bool takeCancelled(SDL_FingerID finger) {
    for (int i = 0; i < cancelledCount; ++i) {
        if (cancelledFingers[size_t(i)] != finger) continue;
        cancelledFingers[size_t(i)] = cancelledFingers[size_t(--cancelledCount)];
        return true;
    }
    return false;
}

void dispatch(engine::TouchPhase phase, int id, engine::Vec2 view) {
    engine::EventDispatcher::instance().dispatchTouch(phase, id, engine::WindowMetrics::viewToDesign(view), view);
}

}  // namespace

void noteTouchCancelled(SDL_FingerID finger) {
    if (cancelledCount < WindowTouches::kFingers) cancelledFingers[size_t(cancelledCount++)] = finger;
}

#ifdef __EMSCRIPTEN__
// Called by the page when the browser cancels a touch (host/web/shell.html).
extern "C" EMSCRIPTEN_KEEPALIVE void lagoonette_touch_cancelled(int identifier) { noteTouchCancelled(identifier); }
#endif

bool WindowTouches::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The mouse SDL makes from a touch: the finger itself comes as a finger.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
            engine::Vec2 view(float(event.button.x), float(event.button.y));
            int id = find(true, 0, 0);
            if (event.type == SDL_MOUSEBUTTONDOWN && id < 0 && !DesktopJavaHost::holdsInput()) {
                Held held;
                held.mouse = true;
                held.view = view;
                began(freeFinger(), held);
            } else if (event.type == SDL_MOUSEBUTTONUP && id >= 0) {
                ended(id, view, false);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            int id = find(true, 0, 0);
            if (id >= 0) moved(id, engine::Vec2(float(event.motion.x), float(event.motion.y)));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The touches SDL makes from a mouse: the mouse itself comes as the mouse.
            if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) fingerEvent(event.tfinger);
            return true;
        default:
            return false;
    }
}

void WindowTouches::fingerEvent(const SDL_TouchFingerEvent& event) {
    // Stretched onto the window as the mouse is, to its whole pixels.
    engine::Size pixels = engine::WindowMetrics::pixelSize();
    engine::Vec2 view(std::round(event.x * pixels.width), std::round(event.y * pixels.height));
    int id = find(false, event.touchId, event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        takeCancelled(event.fingerId);  // a finger id the browser uses again
        if (id >= 0 || DesktopJavaHost::holdsInput()) return;
        Held held;
        held.device = event.touchId;
        held.finger = event.fingerId;
        held.view = view;
        if (int free = freeFinger(); free >= 0) began(free, held);
        return;
    }
    if (id < 0) return;
    if (event.type == SDL_FINGERMOTION) {
        moved(id, view);
        return;
    }
    // Outside, or on the window's very edge where a system that clamps puts it.
    bool outside = event.x <= 0 || event.x >= 1 || event.y <= 0 || event.y >= 1;
    bool cancelled = takeCancelled(event.fingerId);
    // A finger lifted outside the window (or taken by the browser) is cancelled where
    // it was last seen.
    ended(id, outside || cancelled ? held_[size_t(id)].view : view, outside || cancelled);
}

void WindowTouches::cancelAll() {
    for (int id = 0; id < kFingers; ++id) {
        if (held_[size_t(id)].down) ended(id, held_[size_t(id)].view, true);
    }
}

int WindowTouches::find(bool mouse, SDL_TouchID device, SDL_FingerID finger) const {
    for (int id = 0; id < kFingers; ++id) {
        const Held& held = held_[size_t(id)];
        if (held.down && held.mouse == mouse && (mouse || (held.device == device && held.finger == finger))) return id;
    }
    return -1;
}

int WindowTouches::freeFinger() const {
    for (int id = 0; id < kFingers; ++id) {
        if (!held_[size_t(id)].down) return id;
    }
    return -1;
}

void WindowTouches::began(int id, Held held) {
    if (id < 0) return;
    held.down = true;
    held_[size_t(id)] = held;
    dispatch(engine::TouchPhase::Began, id, held.view);
}

void WindowTouches::moved(int id, engine::Vec2 view) {
    held_[size_t(id)].view = view;
    dispatch(engine::TouchPhase::Moved, id, view);
}

void WindowTouches::ended(int id, engine::Vec2 view, bool cancelled) {
    held_[size_t(id)] = Held{};
    dispatch(cancelled ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, id, view);
}

}  // namespace host
