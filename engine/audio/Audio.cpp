#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/SoundFile.h"
#include "engine/base/Log.h"
#include "engine/base/SdlHandle.h"
#include "engine/base/ShortestNumber.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PictureDecoder.h"

namespace engine {

// The sounds' destroy functions (engine/base/SdlHandle.h), beside the mixer they call.
void SdlDestroy::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
void SdlDestroy::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 16;
// Channels grow on demand up to this many effects at once; beyond it an effect is
// silent rather than cutting off one that plays.
constexpr int kMostChannels = 256;
// Every sound is made to peak near full scale on its own; the music, a voice line, a
// tool's loop and a click starting in the same step add up past it and clip (a
// crackle). The mix keeps this much headroom, the same for the music and the effects
// so their balance stays as made.
constexpr double kMixGain = 0.6;
// One sound started again within this long (a frame is 33 ms) joins the first start.
constexpr std::chrono::milliseconds kSameMoment{20};

// The float the game passed, as the short decimal it wrote (0.3f traces as 0.3).
double asWritten(float value) {
    return std::strtod(shortestNumber(value).c_str(), nullptr);
}

// The mixer's loaders are not safe on two threads at once: the first MP3 loads and
// opens the mixer's MP3 decoder with no lock, and a second one on another thread may
// find it loaded but not yet open and come out "Unrecognized audio format" (a voice
// line silently lost). So effects decode one at a time (a few milliseconds each;
// pictures still decode side by side) and the main thread opens a track under the
// same lock.
std::mutex& loaderLock() {
    static std::mutex lock;
    return lock;
}

// One effect decoded from its file into the mixer's format, on a decoder thread when
// the pool runs. The chunk is the main thread's once done().
class EffectDecode : public DecodeTask {
public:
    explicit EffectDecode(std::string fullPath) : fullPath_(std::move(fullPath)) {}
    ChunkHandle chunk;

private:
    void decode() override {
        std::lock_guard<std::mutex> oneAtATime(loaderLock());
        chunk.reset(Mix_LoadWAV(fullPath_.c_str()));
    }
    const std::string fullPath_;
};

}  // namespace

struct Audio::Mixer {
    bool opened = false;   // open() was called (either back end)
    bool silent = true;    // the silent back end: no mixer, no device, no audio thread
    bool paused = false;
    float volume = 1.0f;

    std::string musicPath;  // as the game asked; "" when no track
    MusicHandle music;      // the stream of musicPath (real back end only)

    // The effects of the scene, by the path as asked: decoded once (on a decoder
    // thread when the pool runs), kept until the scene has gone. A null job marks a
    // sound that is not there; a job done without a chunk one that does not decode:
    // either is tried once per scene.
    struct Effect {
        std::shared_ptr<EffectDecode> job;
        bool reported = false;  // an undecodable one was reported missing
        int scene = 0;          // the sceneCount when it was last asked for
        std::optional<std::chrono::steady_clock::time_point> startedAt;  // its last start, not looping
    };
    std::unordered_map<std::string, Effect> effects;
    int sceneCount = 0;  // scenes replaced so far
    // Effects asked to play before their decoding was done; started, in order, once it
    // is (startDecodedEffects). They count as playing meanwhile.
    struct Waiting {
        int id;
        bool loop;
        std::shared_ptr<EffectDecode> job;
        std::string path;
    };
    std::vector<Waiting> waiting;
    // Silent back end: paths already checked (true when they read as sounds).
    std::unordered_map<std::string, bool> checked;

    std::vector<int> effectOnChannel;  // channel -> id of the effect it was given
    int nextEffectId = 1;

    // The full path of `path`, or "" after reporting it missing.
    static std::string resolve(std::string_view path) {
        std::string full = FileLookup::instance().fullPath(path);
        if (full.empty()) FileLookup::instance().reportMissing(path);
        return full;
    }


    static Mix_Music* openMusic(std::string_view path) {
        std::string full = resolve(path);
        if (full.empty()) return nullptr;
        std::lock_guard<std::mutex> oneAtATime(loaderLock());
        Mix_Music* stream = Mix_LoadMUS(full.c_str());
        if (!stream) FileLookup::instance().reportMissing(path);
        return stream;
    }

    // Silent back end: resolve and read each sound's frames once, keep nothing.
    void checkOnce(std::string_view path) {
        auto found = checked.find(std::string(path));
        if (found != checked.end()) return;
        bool ok = false;
        std::string full = resolve(path);
        if (!opened) {
            ok = !full.empty();  // before open(): resolving is all we do
        } else if (!full.empty()) {
            double seconds = 0;
            ok = probeSound(full, seconds) != SoundProbe::NotASound;
            // Undecodable is reported like missing: one line, then silence.
            if (!ok) FileLookup::instance().reportMissing(path);
        }
        checked.emplace(std::string(path), ok);
    }

    // The effect of `path` in the scene's cache, its decoding begun (on the pool, or
    // here at once when the pool does not run).
    Effect& effect(std::string_view path) {
        auto found = effects.find(std::string(path));
        if (found == effects.end()) {
            Effect made;
            std::string full = resolve(path);
            if (!full.empty()) {
                made.job = std::make_shared<EffectDecode>(std::move(full));
                if (!PictureDecoder::instance().submit(std::shared_ptr<DecodeTask>(made.job))) made.job->finish();
            }
            found = effects.emplace(std::string(path), std::move(made)).first;
        }
        found->second.scene = sceneCount;
        return found->second;
    }

    // The effect's chunk, waiting for its decoding; nullptr (reported once) when it
    // is missing or does not decode.
    Mix_Chunk* decoded(std::string_view path, Effect& effect) {
        if (!effect.job) return nullptr;
        effect.job->finish();
        Mix_Chunk* chunk = effect.job->chunk.get();
        // Undecodable is reported like missing: one line, then silence.
        if (!chunk && !effect.reported) FileLookup::instance().reportMissing(path);
        effect.reported = true;
        return chunk;
    }

    void start(int id, Effect& effect, Mix_Chunk* chunk, bool loop) {
        if (!loop) {
            // Two fingers landing in one frame ask for the same click twice: started
            // together it would only sound twice as loud, and clip. The second joins the
            // first while that still sounds (its id plays nothing); one cut meanwhile is
            // started again.
            const auto now = std::chrono::steady_clock::now();
            if (effect.startedAt && now - *effect.startedAt < kSameMoment && sounding(chunk)) return;
            effect.startedAt = now;
        }
        int channel = playChunk(chunk, loop);
        if (channel >= 0 && channel < int(effectOnChannel.size())) effectOnChannel[channel] = id;
    }

    bool sounding(const Mix_Chunk* chunk) const {
        for (size_t channel = 0; channel < effectOnChannel.size(); ++channel)
            if (Mix_Playing(int(channel)) && Mix_GetChunk(int(channel)) == chunk) return true;
        return false;
    }

    // Frees every decoded effect (waiting for decodings already begun).
    void forgetEffects() {
        waiting.clear();
        for (auto& [path, effect] : effects)
            if (effect.job) effect.job->cancelAndSettle();
        effects.clear();
    }

    int playChunk(Mix_Chunk* chunk, bool loop) {
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        int channels = Mix_AllocateChannels(-1);
        if (channel < 0 && channels < kMostChannels) {
            Mix_AllocateChannels(std::min(channels * 2, kMostChannels));
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        if (channel >= 0 && paused) Mix_Pause(channel);
        return channel;
    }

    void applyVolume() const {
        if (opened && !silent) Mix_VolumeMusic(static_cast<int>(std::lround(volume * kMixGain * MIX_MAX_VOLUME)));
    }
};

namespace {

// The sound libraries under SDL (ALSA's configuration reader first) print their own
// complaints on stderr while drivers are tried on a machine without a sound card; the
// game says what it found itself, in one line. Audio opens before any thread of ours
// starts, so nothing else is writing to stderr meanwhile.
class StderrHushed {
public:
    StderrHushed() {
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) ::close(nowhere);
#endif
    }
    ~StderrHushed() {
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
#endif
    }
    StderrHushed(const StderrHushed&) = delete;
    StderrHushed& operator=(const StderrHushed&) = delete;

private:
    int saved_ = -1;
};

// SDL's audio with the driver it picks (nullptr) or the one named; false, with the
// subsystem shut again, when no device opens.
bool openDevice(const char* driver, int frequency, int chunkFrames) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                  Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, chunkFrames) == 0;
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return opened;
}

}  // namespace

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

Audio::Audio() : mixer_(std::make_unique<Mixer>()) {}

Audio::~Audio() { close(); }

void Audio::open(bool silent) {
    if (mixer_->opened) return;
    Mixer& m = *mixer_;
    m.silent = true;
    m.opened = true;
    // The silent back end opens nothing at all: no SDL audio, no mixer, so no audio
    // thread to start or to join when the game quits.
    if (silent) return;
    Mix_Init(MIX_INIT_MP3);
    bool opened = false;
    std::string withoutCard;  // why no card opened, when the dummy device plays instead
    {
        StderrHushed hushed;
        opened = openDevice(nullptr, kFrequency, kChunkFrames);
        if (!opened) {
            // No sound card: SDL's dummy device keeps the mixer and its timing as they are
            // with one, so the game plays the same, only unheard.
            std::string why = SDL_GetError();
            opened = openDevice("dummy", kFrequency, kChunkFrames);
            if (opened) withoutCard = why.empty() ? "no sound card" : why;
        }
    }
    if (!withoutCard.empty()) logWarning("audio: no sound device (%s); playing on unheard", withoutCard.c_str());
    if (opened) {
        m.silent = false;
        Mix_AllocateChannels(kFirstChannels);
        Mix_MasterVolume(static_cast<int>(std::lround(kMixGain * MIX_MAX_VOLUME)));
        m.effectOnChannel.assign(kMostChannels, 0);
        m.applyVolume();
    } else {
        logWarning("audio: no sound device at all (%s); sounds are silent", SDL_GetError());
        Mix_Quit();
    }
}

void Audio::close() {
    Mixer& m = *mixer_;
    const bool device = m.opened && !m.silent;
    if (device) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    m.music.reset();
    m.forgetEffects();
    m.checked.clear();
    m.effectOnChannel.clear();
    m.musicPath.clear();
    m.paused = false;
    if (device) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    m.opened = false;
    m.silent = true;
}

bool Audio::isOpen() const { return mixer_->opened; }
bool Audio::isSilent() const { return mixer_->silent; }

void Audio::playBackgroundMusic(std::string_view path, bool loop) {
    Mixer& m = *mixer_;
    traceEvent("music").str("path", path);
    if (m.silent) {
        m.checkOnce(path);
        m.musicPath = path;
        return;
    }
    if (path == m.musicPath && m.music && Mix_PlayingMusic()) return;  // already on: let it run
    Mix_HaltMusic();
    m.music.reset(Mixer::openMusic(path));
    m.musicPath = path;
    if (m.music) {
        Mix_PlayMusic(m.music.get(), loop ? -1 : 0);
        m.applyVolume();
        if (m.paused) Mix_PauseMusic();
    }
}

void Audio::stopBackgroundMusic() {
    Mixer& m = *mixer_;
    if (m.opened && !m.silent) Mix_HaltMusic();
    m.music.reset();
    m.musicPath.clear();
}

const std::string& Audio::backgroundMusicPath() const { return mixer_->musicPath; }

bool Audio::isBackgroundMusicPlaying() const {
    const Mixer& m = *mixer_;
    return !m.silent && m.music && Mix_PlayingMusic();
}

void Audio::setBackgroundMusicVolume(float volume) {
    Mixer& m = *mixer_;
    // NaN fails both tests and reads as mute.
    if (!(volume >= 0.0f)) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    m.volume = volume;
    traceEvent("volume").num("value", asWritten(volume));
    m.applyVolume();
}

float Audio::backgroundMusicVolume() const { return mixer_->volume; }

void Audio::preloadBackgroundMusic(std::string_view path) {
    Mixer& m = *mixer_;
    if (m.silent) {
        m.checkOnce(path);
        return;
    }
    MusicHandle stream(Mixer::openMusic(path));  // reports a bad file now
}

int Audio::playEffect(std::string_view path, bool loop) {
    Mixer& m = *mixer_;
    int id = m.nextEffectId++;
    traceEvent("effect").str("path", path).boolean("loop", loop);
    if (m.silent) {
        m.checkOnce(path);
        return id;
    }
    Mixer::Effect& effect = m.effect(path);
    if (effect.job && !effect.job->done()) {
        // Starts when its decoding is done: a frame later at most, the frame not held.
        m.waiting.push_back({id, loop, effect.job, std::string(path)});
    } else if (Mix_Chunk* chunk = m.decoded(path, effect)) {
        m.start(id, effect, chunk, loop);
    }
    return id;
}

void Audio::stopEffect(int id) {
    Mixer& m = *mixer_;
    if (id <= 0 || m.silent) return;
    std::erase_if(m.waiting, [id](const Mixer::Waiting& waiting) { return waiting.id == id; });
    for (size_t channel = 0; channel < m.effectOnChannel.size(); ++channel) {
        if (m.effectOnChannel[channel] != id) continue;
        m.effectOnChannel[channel] = 0;
        if (Mix_Playing(int(channel))) Mix_HaltChannel(int(channel));
    }
}

bool Audio::isEffectPlaying(int id) const {
    const Mixer& m = *mixer_;
    if (id <= 0 || m.silent) return false;
    for (const Mixer::Waiting& waiting : m.waiting)
        if (waiting.id == id) return true;
    for (size_t channel = 0; channel < m.effectOnChannel.size(); ++channel) {
        if (m.effectOnChannel[channel] == id) return Mix_Playing(int(channel)) != 0;
    }
    return false;
}

void Audio::stopAllEffects() {
    Mixer& m = *mixer_;
    traceEvent("stop-effects");
    if (m.silent) return;
    m.waiting.clear();
    Mix_HaltChannel(-1);
    std::fill(m.effectOnChannel.begin(), m.effectOnChannel.end(), 0);
}

void Audio::preloadEffect(std::string_view path) {
    Mixer& m = *mixer_;
    if (m.silent) m.checkOnce(path);
    else m.effect(path);
}

void Audio::unloadEffect(std::string_view path) {
    Mixer& m = *mixer_;
    auto found = m.effects.find(std::string(path));
    if (found == m.effects.end()) return;
    std::erase_if(m.waiting, [&path](const Mixer::Waiting& waiting) { return waiting.path == path; });
    if (found->second.job) found->second.job->cancelAndSettle();
    // Freeing a chunk halts the channels that play it.
    m.effects.erase(found);
}

void Audio::startDecodedEffects() {
    Mixer& m = *mixer_;
    if (m.waiting.empty()) return;
    // In the order they were asked for; one still decoding holds back those after it.
    size_t started = 0;
    for (; started < m.waiting.size() && m.waiting[started].job->done(); ++started) {
        Mixer::Waiting& waiting = m.waiting[started];
        auto found = m.effects.find(waiting.path);
        if (found == m.effects.end()) continue;
        if (Mix_Chunk* chunk = m.decoded(waiting.path, found->second))
            m.start(waiting.id, found->second, chunk, waiting.loop);
    }
    m.waiting.erase(m.waiting.begin(), m.waiting.begin() + long(started));
}

void Audio::sceneReplaced() { ++mixer_->sceneCount; }

void Audio::sceneLeft() {
    Mixer& m = *mixer_;
    if (m.silent) return;
    for (auto it = m.effects.begin(); it != m.effects.end();) {
        Mixer::Effect& effect = it->second;
        const bool kept = effect.scene == m.sceneCount ||
                          (effect.job && effect.job->done() && effect.job->chunk && m.sounding(effect.job->chunk.get()));
        bool waited = false;
        for (const Mixer::Waiting& waiting : m.waiting) waited = waited || waiting.path == it->first;
        if (kept || waited) {
            ++it;
            continue;
        }
        if (effect.job) effect.job->cancelAndSettle();
        it = m.effects.erase(it);
    }
}

size_t Audio::keptEffects() const { return mixer_->effects.size(); }

double Audio::soundSeconds(std::string_view path) {
    if (!mixer_->opened) return 0;
    if (mixer_->silent) {
        std::string full = Mixer::resolve(path);
        double seconds = 0;
        if (!full.empty() && probeSound(full, seconds) == SoundProbe::NotASound)
            FileLookup::instance().reportMissing(path);
        return seconds;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) return 0;
    Mix_Chunk* chunk = mixer_->decoded(path, mixer_->effect(path));
    if (!chunk) return 0;
    double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
}

void Audio::pauseAll() {
    Mixer& m = *mixer_;
    m.paused = true;
    if (m.silent) return;
    Mix_PauseMusic();
    Mix_Pause(-1);
}

void Audio::resumeAll() {
    Mixer& m = *mixer_;
    m.paused = false;
    if (m.silent) return;
    Mix_ResumeMusic();
    Mix_Resume(-1);
}

bool Audio::isPaused() const { return mixer_->paused; }

}  // namespace engine
