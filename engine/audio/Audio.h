// The audio engine: one looping background track with a volume, and any number of
// sound effects, each started once or looping and named by the id it returns.
// Sounds are named by path and resolved through FileLookup; a sound that cannot be
// found or decoded is reported once (`missing`) and plays as silence.
//
// Two back ends behind one interface: SDL2_mixer on a real device, or silent
// (headless, or when no device opens), which opens no mixer and no audio device at
// all (so no audio thread, and quitting never waits on one): every file is still
// resolved and read once, frame headers only (engine/audio/SoundFile.h), so a sound
// that is not there or is no sound is reported, but nothing is decoded and nothing
// plays. Both record what the game asked for in the trace (`music`, `volume`,
// `effect`, `stop-effects`), so a headless run traces the same as a windowed one.
//
// Audio owns the mixer, the decoded effects and the music stream. Main thread only
// (decoder threads only fill the effects it asked them for).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Audio {
public:
    static Audio& instance();

    // Opens the mixer: on the sound device unless `silent`; when no device opens the
    // silent back end is used and one log line says so. Calls before open() are
    // traced and remembered (volume) but do not decode anything.
    void open(bool silent);
    // Stops everything, frees every decoded sound and closes the mixer.
    void close();
    bool isOpen() const;
    // True while the silent back end is in use (or the engine is closed).
    bool isSilent() const;

    // --- background music ------------------------------------------------------
    // Starts `path` as the one background track (looping unless `loop` is false).
    // The track already playing under the same path keeps playing from where it is.
    void playBackgroundMusic(std::string_view path, bool loop = true);
    void stopBackgroundMusic();
    // What the game last started (the path as asked); "" after stop.
    const std::string& backgroundMusicPath() const;
    // True while a track sounds on the device (paused counts); always false on the
    // silent back end, where nothing sounds.
    bool isBackgroundMusicPlaying() const;
    // 0.0 (mute) .. 1.0 (full); values outside are clamped. Kept across tracks.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const;
    // Decodes the track's header now so the first start does not wait.
    void preloadBackgroundMusic(std::string_view path);

    // --- effects ---------------------------------------------------------------------
    // Plays `path` once, or until stopped when `loop`; returns the effect's id (never
    // 0; ids are not reused). A missing sound still returns an id: its silence.
    int playEffect(std::string_view path, bool loop = false);
    // Stops the effect `id` if it is still playing; an unknown id does nothing.
    void stopEffect(int id);
    // True while the effect sounds on the device (paused counts); always false on
    // the silent back end.
    bool isEffectPlaying(int id) const;
    // Stops every effect, looping ones included.
    void stopAllEffects();
    // Begins decoding an effect and keeps it, so playing it later does not wait.
    void preloadEffect(std::string_view path);
    // Frees a decoded effect (it is decoded again when next played).
    void unloadEffect(std::string_view path);
    // How long `path` plays, in seconds, as the mixer decodes it (the silent back end
    // reads it from the frames); 0 when it is missing or does not decode, or before
    // open(). The device back end decodes it into the scene's effects, once.
    double soundSeconds(std::string_view path);

    // --- the scene's effects (device back end) ------------------------------------
    // Effects are decoded once per scene: on the decoder pool when it runs, so a play
    // never decodes on the main thread; one asked for before its decoding is done
    // starts at the next startDecodedEffects() (the host calls it every frame) and
    // counts as playing meanwhile. Without the pool an effect decodes when first asked.
    void startDecodedEffects();
    // The stage tells of scene changes: a replace begins (sounds asked for from now
    // on are the new scene's), and the old scene has gone (its effects are freed,
    // except those still sounding, freed when a later scene has gone).
    void sceneReplaced();
    void sceneLeft();
    // How many effects are kept decoded (tests).
    size_t keptEffects() const;

    // --- everything ---------------------------------------------------------------
    // The game goes to the background: music and effects hold where they are.
    void pauseAll();
    void resumeAll();
    bool isPaused() const;

    ~Audio();

private:
    Audio();
    struct Mixer;
    std::unique_ptr<Mixer> mixer_;
};

}  // namespace engine
