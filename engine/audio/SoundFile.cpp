/*
 * Finds how long a sound file plays, choosing the reader by file extension. probeSound zeroes
 * seconds first and the two probes write it only on success, so a failed or unknown file reports
 * 0.
 */
#include "engine/audio/SoundFile.h"

#include <SDL.h>
#include <mpg123.h>

#include <mutex>
#include <string_view>

namespace engine {

namespace {

// Only text is lowered, so suffix must be given in lower case: "A.MP3" matches ".mp3".
bool endsWith(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

SoundProbe probeMp3(const std::string& path, double& seconds) {
    static std::once_flag started;
    // Probes may run on several threads at once, so the library is initialised under a once flag.
    std::call_once(started, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) return SoundProbe::NotASound;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    SoundProbe result = SoundProbe::NotASound;
    long rate = 0;
    int channels = 0, encoding = 0;
    // The first frame must read; then the whole stream is walked frame by frame
    // (headers only) for the exact length.
    if (mpg123_open(handle, path.c_str()) == MPG123_OK) {
        if (mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
            mpg123_scan(handle) == MPG123_OK) {
            const off_t samples = mpg123_length(handle);
            // A negative length is mpg123's error code, so this rejects failures as well as empty
            // streams.
            if (samples > 0) {
                seconds = double(samples) / double(rate);
                result = SoundProbe::Sound;
            }
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return result;
}

SoundProbe probeWav(const std::string& path, double& seconds) {
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &samples, &bytes)) return SoundProbe::NotASound;
    // Only the byte count and spec are needed from here on, so the samples are released before
    // either return.
    SDL_FreeWAV(samples);
    const double bytesPerSecond = double(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    if (bytesPerSecond <= 0) return SoundProbe::NotASound;
    // 16-bit stereo at 44100 Hz is 176400 bytes per second, so 352800 bytes give 2 seconds.
    seconds = bytes / bytesPerSecond;
    return SoundProbe::Sound;
}

}  // namespace

SoundProbe probeSound(const std::string& fullPath, double& seconds) {
    seconds = 0;
    if (endsWith(fullPath, ".mp3")) return probeMp3(fullPath, seconds);
    if (endsWith(fullPath, ".wav")) return probeWav(fullPath, seconds);
    return SoundProbe::UnknownKind;
}

}  // namespace engine
