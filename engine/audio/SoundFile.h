// Reading a sound file without playing it: whether it is a sound at all and how long
// it plays, from its frames and headers alone. The silent back end (headless, or no
// sound device) answers with this, so it needs no mixer and no audio thread.
// MP3 through libmpg123 (the decoder the mixer itself uses, gapless, so the length is
// the one the mixer would decode), WAV through SDL's reader; other kinds are taken on
// trust (length 0). Any thread.
#pragma once

#include <string>

namespace engine {

enum class SoundProbe { Sound, NotASound, UnknownKind };

// Reads `fullPath`; `seconds` is set for a Sound.
SoundProbe probeSound(const std::string& fullPath, double& seconds);

}  // namespace engine
