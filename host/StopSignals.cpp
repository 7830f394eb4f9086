/*
 * Keeps the number of a caught SIGINT or SIGTERM in a flag that can be polled.
 */
#include "host/StopSignals.h"

#include <SDL.h>

#include <csignal>

namespace host {

namespace {

volatile std::sig_atomic_t caught = 0;

void noteSignal(int signal) { caught = signal; }

}  // namespace

void catchStopSignals() {
    // SDL reads this hint as it starts, so call this before SDL_Init.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return caught; }

}  // namespace host
