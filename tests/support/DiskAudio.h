// The audio engine on SDL's "disk" driver: the mixer really plays (into a file in the
// test's folder), so a test can ask what still sounds. Open it after the fixture has
// set the engine up, close it before the fixture tears down.
#pragma once

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"

namespace diskaudio {

inline void open(const std::string& file) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    engine::Audio::instance().close();
    engine::Audio::instance().open(false);
}

// Back to the silent back end the other tests expect.
inline void close() {
    engine::Audio::instance().close();
    engine::Audio::instance().open(true);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace diskaudio
