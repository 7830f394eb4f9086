// The window's fingers: SDL's mouse and touch-screen fingers as the game's touches.
// The mouse is finger 0; each touch-screen finger takes the smallest game finger free
// while it is down (so a script's f0, f1... are what a hand's fingers are), its
// position from SDL's 0..1 coordinates stretched onto the window as the mouse's is.
// The mouse SDL makes from a touch is ignored (a finger never counts twice). A finger
// lifted outside the window, or still down when the window loses focus or is hidden,
// ends cancelled: no tool stays stuck to a finger that is gone.
#pragma once

#include <SDL.h>

#include <array>

#include "engine/base/Geometry.h"

namespace host {

class WindowTouches {
public:
    // As many fingers as a script can name (f0 … f9); more are ignored while these are down.
    static constexpr int kFingers = 10;

    // True when `event` was a mouse or finger event (handled, or ignored on purpose).
    bool handle(const SDL_Event& event);
    // Every finger still down (the mouse's too) ends cancelled: focus lost, page hidden.
    void cancelAll();

private:
    struct Held {
        bool down = false;
        bool mouse = false;
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        engine::Vec2 view;  // window pixels, y down
    };

    int find(bool mouse, SDL_TouchID device, SDL_FingerID finger) const;
    int freeFinger() const;
    void began(int id, Held held);
    void moved(int id, engine::Vec2 view);
    void ended(int id, engine::Vec2 view, bool cancelled);
    void fingerEvent(const SDL_TouchFingerEvent& event);

    std::array<Held, kFingers> held_{};
};

// The page's side: the browser cancelled this touch (its identifier, SDL's finger id),
// which SDL turns into a plain finger-up: that finger-up ends it cancelled.
void noteTouchCancelled(SDL_FingerID finger);

}  // namespace host
