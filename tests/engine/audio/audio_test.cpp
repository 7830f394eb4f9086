// The audio engine's silent back end (what headless runs use): every request is
// traced with the path as the game asked for it, volumes are clamped, and a sound
// that is missing or cannot be decoded is one `missing` line however often it is
// asked for. Fixtures: a short MP3 and WAV made with sox, plus garbage written here.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/PictureDecoder.h"
#include "support/TempDir.h"

using engine::Audio;
using engine::FileLookup;

namespace {

const std::string kFixtures = std::string(LAGOONETTE_SOURCE_DIR) + "/tests/engine/audio/fixtures/";

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

class SilentAudio : public testing::Test {
protected:
    void SetUp() override {
        // The data folder of a small game: a root, a "sounds" search folder.
        std::filesystem::create_directories(dir.file("data/sounds/spa-scene/speaking"));
        std::filesystem::copy_file(kFixtures + "beep.mp3", dir.file("data/sounds/bg.mp3"));
        std::filesystem::copy_file(kFixtures + "beep.mp3", dir.file("data/sounds/congratulation.mp3"));
        std::filesystem::copy_file(kFixtures + "beep.mp3", dir.file("data/sounds/spa-scene/speaking/start.mp3"));
        std::filesystem::copy_file(kFixtures + "click.wav", dir.file("data/sounds/hand-shower.wav"));
        std::string noise;
        for (int i = 0; i < 3000; ++i) noise += char((i * 7919) % 251);
        dir.write("data/sounds/noise.mp3", noise);
        dir.write("data/sounds/text.wav", "this is not a sound\n");
        auto& lookup = FileLookup::instance();
        lookup.setResourceRoot(dir.file("data"));
        lookup.clearSearchFolders();
        lookup.addSearchFolder("sounds");
        lookup.resetReports();
        ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
        Audio::instance().open(true);
    }
    void TearDown() override {
        Audio::instance().close();
        Audio::instance().setBackgroundMusicVolume(1.0f);
        engine::Trace::close();
        FileLookup::instance().clearSearchFolders();
        FileLookup::instance().resetReports();
    }
    std::vector<std::string> trace() {
        engine::Trace::close();
        return lines(dir.read("trace.jsonl"));
    }
    std::vector<std::string> traceOf(const std::string& kind) {
        std::vector<std::string> matching;
        for (const std::string& line : trace()) {
            if (line.find("\"ev\": \"" + kind + "\"") != std::string::npos) matching.push_back(line);
        }
        return matching;
    }
    TempDir dir;
};

TEST_F(SilentAudio, IsSilentAndOpen) {
    EXPECT_TRUE(Audio::instance().isOpen());
    EXPECT_TRUE(Audio::instance().isSilent());
}

// Threads of this process, as the kernel lists them.
size_t threadCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

TEST_F(SilentAudio, StartsNoThreadSoQuittingWaitsOnNothing) {
    Audio::instance().close();
    const size_t before = threadCount();
    Audio::instance().open(true);
    Audio::instance().playBackgroundMusic("sounds/bg.mp3");
    Audio::instance().playEffect("sounds/hand-shower.wav");
    EXPECT_EQ(threadCount(), before);
}

TEST_F(SilentAudio, NeverReachesADeviceEvenWhenTheEnvironmentNamesOne) {
    Audio::instance().close();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.file("played.raw").c_str(), 1);
    Audio::instance().open(true);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_TRUE(Audio::instance().isSilent());
    Audio::instance().playEffect("sounds/hand-shower.wav");
    EXPECT_FALSE(std::filesystem::exists(dir.file("played.raw")));
}

TEST_F(SilentAudio, RecordsWhatTheGameAskedForWithItsOwnPaths) {
    Audio& audio = Audio::instance();
    audio.playBackgroundMusic("sounds/bg.mp3");
    audio.setBackgroundMusicVolume(0.0f);
    audio.playEffect("sounds/spa-scene/speaking/start.mp3", false);
    // Resolved through the "sounds" search folder, traced as asked.
    audio.playEffect("congratulation.mp3", true);
    audio.playEffect("sounds/hand-shower.wav");
    audio.stopAllEffects();
    EXPECT_EQ(audio.backgroundMusicPath(), "sounds/bg.mp3");
    std::vector<std::string> expected = {
        R"({"t": 0, "ev": "music", "path": "sounds/bg.mp3"})",
        R"({"t": 0, "ev": "volume", "value": 0})",
        R"({"t": 0, "ev": "effect", "path": "sounds/spa-scene/speaking/start.mp3", "loop": false})",
        R"({"t": 0, "ev": "effect", "path": "congratulation.mp3", "loop": true})",
        R"({"t": 0, "ev": "effect", "path": "sounds/hand-shower.wav", "loop": false})",
        R"({"t": 0, "ev": "stop-effects"})",
    };
    EXPECT_EQ(trace(), expected);  // nothing missing, nothing else logged
}

TEST_F(SilentAudio, VolumeIsClampedToZeroToOne) {
    struct Case {
        float asked;
        float kept;
        const char* traced;
    } cases[] = {
        {0.0f, 0.0f, "0"},      {1.0f, 1.0f, "1"},   {0.3f, 0.3f, "0.3"}, {-0.5f, 0.0f, "0"},
        {1.7f, 1.0f, "1"},      {NAN, 0.0f, "0"},    {INFINITY, 1.0f, "1"},
    };
    for (const Case& c : cases) {
        Audio::instance().setBackgroundMusicVolume(c.asked);
        EXPECT_FLOAT_EQ(Audio::instance().backgroundMusicVolume(), c.kept) << c.asked;
    }
    std::vector<std::string> volumes = traceOf("volume");
    ASSERT_EQ(volumes.size(), std::size(cases));
    for (size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_EQ(volumes[i], std::string(R"({"t": 0, "ev": "volume", "value": )") + cases[i].traced + "}");
    }
}

TEST_F(SilentAudio, AMissingOrUndecodableSoundIsOneMissingLineAndPlayGoesOn) {
    struct Case {
        const char* path;
        bool asMusic;
    } cases[] = {
        {"sounds/nowhere.mp3", false},   // no such file
        {"sounds/noise.mp3", false},     // bytes that are no MP3
        {"sounds/text.wav", false},      // text named .wav
        {"sounds/missing-bg.mp3", true}, // music that is not there
        {"sounds/noise.mp3", true},      // music that does not decode (same path: reported already)
    };
    Audio& audio = Audio::instance();
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            if (c.asMusic) audio.playBackgroundMusic(c.path);
            else EXPECT_GT(audio.playEffect(c.path), 0) << c.path;
        }
    }
    audio.preloadEffect("sounds/nowhere.mp3");
    audio.preloadBackgroundMusic("sounds/missing-bg.mp3");
    audio.playEffect("sounds/hand-shower.wav");  // a good one is not reported

    std::vector<std::string> expected = {
        R"({"t": 0, "ev": "missing", "path": "sounds/nowhere.mp3"})",
        R"({"t": 0, "ev": "missing", "path": "sounds/noise.mp3"})",
        R"({"t": 0, "ev": "missing", "path": "sounds/text.wav"})",
        R"({"t": 0, "ev": "missing", "path": "sounds/missing-bg.mp3"})",
    };
    EXPECT_EQ(traceOf("missing"), expected);
    // Each request is still recorded: the game asked, silence answered.
    EXPECT_EQ(traceOf("effect").size(), 3u * 3u + 1u);
    EXPECT_EQ(traceOf("music").size(), 2u * 3u);
}

TEST_F(SilentAudio, EffectIdsAreDistinctAndStoppingAnyIdIsHarmless) {
    Audio& audio = Audio::instance();
    int first = audio.playEffect("sounds/hand-shower.wav", true);
    int second = audio.playEffect("sounds/hand-shower.wav", true);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    audio.stopEffect(first);
    audio.stopEffect(0);
    audio.stopEffect(-7);
    audio.stopEffect(second + 1000);
    audio.pauseAll();
    EXPECT_TRUE(audio.isPaused());
    audio.resumeAll();
    EXPECT_FALSE(audio.isPaused());
    // Stopping one effect is not "all effects stopped".
    EXPECT_TRUE(traceOf("stop-effects").empty());
}

TEST_F(SilentAudio, SaysHowLongASoundPlays) {
    struct Case {
        const char* path;
        double seconds;  // as sox measures the fixture; the mixer may pad the last frame
    } cases[] = {
        {"sounds/hand-shower.wav", 1103 / 22050.0},
        {"congratulation.mp3", 4013 / 22050.0},
        {"sounds/noise.mp3", 0},
        {"sounds/nowhere.mp3", 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Audio::instance().soundSeconds(c.path), c.seconds, 0.03) << c.path;
    EXPECT_EQ(traceOf("missing").size(), 2u);
    Audio::instance().close();
    EXPECT_EQ(Audio::instance().soundSeconds("sounds/hand-shower.wav"), 0);
}

TEST_F(SilentAudio, TheVolumeOutlivesAReopen) {
    Audio::instance().setBackgroundMusicVolume(0.25f);
    Audio::instance().close();
    Audio::instance().open(true);
    EXPECT_FLOAT_EQ(Audio::instance().backgroundMusicVolume(), 0.25f);
    EXPECT_EQ(Audio::instance().backgroundMusicPath(), "");
}

// The device back end, on SDL's "disk" driver (it plays into a file): effect ids stop
// the right sounds, looping effects play until stopped, more effects than the first
// channels still play, and a missing track stops the one before it.
class DeviceAudio : public SilentAudio {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", dir.file("played.raw").c_str(), 1);
        SilentAudio::SetUp();
        Audio::instance().close();
        Audio::instance().open(false);
    }
    void TearDown() override {
        SilentAudio::TearDown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
};

TEST_F(DeviceAudio, TheMixersLengthsAreTheOnesTheSilentBackEndReads) {
    std::vector<double> decoded;
    for (const char* path : {"sounds/hand-shower.wav", "congratulation.mp3"})
        decoded.push_back(Audio::instance().soundSeconds(path));
    Audio::instance().close();
    Audio::instance().open(true);
    // The mixer converts in whole buffers and may drop or pad part of the last MP3
    // frame (576 samples at 22,050 Hz, 0.026 s); a WAV is exact.
    EXPECT_NEAR(Audio::instance().soundSeconds("sounds/hand-shower.wav"), decoded[0], 0.001);
    EXPECT_NEAR(Audio::instance().soundSeconds("congratulation.mp3"), decoded[1], 0.03);
}

TEST_F(DeviceAudio, EffectIdsStopTheirOwnSounds) {
    Audio& audio = Audio::instance();
    ASSERT_FALSE(audio.isSilent());
    int click = audio.playEffect("sounds/hand-shower.wav", true);
    int beep = audio.playEffect("congratulation.mp3", true);
    EXPECT_TRUE(audio.isEffectPlaying(click));
    EXPECT_TRUE(audio.isEffectPlaying(beep));
    audio.stopEffect(click);
    EXPECT_FALSE(audio.isEffectPlaying(click));
    EXPECT_TRUE(audio.isEffectPlaying(beep));
    audio.stopEffect(click);  // again: harmless
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(beep));
    // A missing effect has an id but no sound.
    int missing = audio.playEffect("sounds/nowhere.mp3", true);
    EXPECT_GT(missing, beep);
    EXPECT_FALSE(audio.isEffectPlaying(missing));
}

TEST_F(DeviceAudio, ManyLoopingEffectsAllPlayUntilStopped) {
    Audio& audio = Audio::instance();
    std::vector<int> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio.playEffect("sounds/hand-shower.wav", true));
    for (int id : ids) EXPECT_TRUE(audio.isEffectPlaying(id)) << id;
    audio.stopAllEffects();
    for (int id : ids) EXPECT_FALSE(audio.isEffectPlaying(id)) << id;
}

// The same sound asked for twice at one moment sounds once, unless it loops or the
// first was cut meanwhile (the back button stops every effect, then clicks).
TEST_F(DeviceAudio, TheSameSoundTwiceAtOneMomentSoundsOnce) {
    Audio& audio = Audio::instance();
    int first = audio.playEffect("congratulation.mp3");
    int second = audio.playEffect("congratulation.mp3");
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    EXPECT_FALSE(audio.isEffectPlaying(second));
    audio.stopAllEffects();
    int again = audio.playEffect("congratulation.mp3");
    EXPECT_TRUE(audio.isEffectPlaying(again));
    audio.playEffect("sounds/hand-shower.wav", true);
    audio.playEffect("sounds/hand-shower.wav", true);
    EXPECT_EQ(Mix_Playing(-1), 3);
    audio.stopAllEffects();
}

TEST_F(DeviceAudio, TheTrackPlaysUntilAnotherOneIsAskedFor) {
    Audio& audio = Audio::instance();
    audio.playBackgroundMusic("sounds/bg.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("sounds/bg.mp3");  // the same track again: still on
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseAll();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // held, not stopped
    audio.resumeAll();
    audio.playBackgroundMusic("sounds/missing-bg.mp3");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundMusicPath(), "sounds/missing-bg.mp3");
    audio.playBackgroundMusic("sounds/bg.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundMusicPath(), "");
}

// The spa's loudest moment, with the game's own sounds: the click (two fingers), the
// strip coming off and the princess's line start in one step over the music. Mixed they must not clip
// (a crackle), and still be heard. The disk device runs some 23 times real time here.
TEST_F(DeviceAudio, TheSpasLoudestMomentIsMixedWithoutClipping) {
    Audio& audio = Audio::instance();
    audio.close();
    FileLookup& lookup = FileLookup::instance();
    lookup.setResourceRoot(LAGOONETTE_TEST_DATA);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    audio.open(false);
    ASSERT_FALSE(audio.isSilent());
    audio.playBackgroundMusic("sounds/bg.mp3");
    // Two fingers: the click twice.
    for (const char* path : {"sounds/selection.mp3", "sounds/selection.mp3", "sounds/spa-scene/strip-remove.mp3",
                             "sounds/spa-scene/speaking/when-wax-strip-use.mp3"})
        audio.playEffect(path);
    // Three seconds of sound mixed (at most a minute of the wall clock, however busy the machine).
    const uintmax_t threeSeconds = 44100u * 4 * 3;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::file_size(dir.file("played.raw")) < threeSeconds &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    audio.close();
    unsetenv("SDL_DISKAUDIODELAY");
    const std::string played = dir.read("played.raw");
    ASSERT_GE(played.size(), threeSeconds) << "under three seconds were mixed";
    int loudest = 0, clipped = 0;
    for (size_t i = 0; i + 1 < played.size(); i += 2) {
        const int sample = int16_t(uint16_t(uint8_t(played[i])) | uint16_t(uint8_t(played[i + 1])) << 8);
        loudest = std::max(loudest, std::abs(sample));
        if (sample >= 32767 || sample <= -32768) ++clipped;
    }
    EXPECT_EQ(clipped, 0) << "loudest " << loudest;
    EXPECT_GT(loudest, 32768 / 4);
}

// With the decoder pool (the window), effects decode on its threads, once per scene:
// a play asked for before its sound is decoded starts at the next
// startDecodedEffects() and counts as playing meanwhile; one stopped before it starts
// never sounds (so a voice line cut by the next one stays cut); the scene's effects go
// with it, except one still sounding.
class PooledDeviceAudio : public DeviceAudio {
protected:
    void SetUp() override {
        DeviceAudio::SetUp();
        if (engine::PictureDecoder::instance().start(2) == 0) GTEST_SKIP() << "a single core: no decoder pool";
    }
    void TearDown() override {
        DeviceAudio::TearDown();
        engine::PictureDecoder::instance().stop();
    }
    // Starts what is decoded until every one sounds, or a minute of wall clock (the
    // decoders are background threads: a busy machine gives them little).
    static void startWhenDecoded(const std::vector<int>& ids) {
        Audio& audio = Audio::instance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            audio.startDecodedEffects();
            bool channelsTaken = Mix_Playing(-1) >= int(ids.size());
            if (channelsTaken) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(PooledDeviceAudio, APlayStartsOnceDecodedAndOneStoppedBeforeNeverSounds) {
    Audio& audio = Audio::instance();
    int cut = audio.playEffect("sounds/spa-scene/speaking/start.mp3", true);
    int line = audio.playEffect("congratulation.mp3", true);
    int click = audio.playEffect("sounds/hand-shower.wav", true);
    EXPECT_TRUE(audio.isEffectPlaying(cut));
    audio.stopEffect(cut);
    EXPECT_FALSE(audio.isEffectPlaying(cut));
    startWhenDecoded({line, click});
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_TRUE(audio.isEffectPlaying(line));
    EXPECT_TRUE(audio.isEffectPlaying(click));
    audio.stopEffect(line);
    EXPECT_FALSE(audio.isEffectPlaying(line));
    EXPECT_TRUE(audio.isEffectPlaying(click));
    // The same sounds again are not decoded again: three paths, three kept.
    audio.playEffect("congratulation.mp3");
    EXPECT_EQ(audio.keptEffects(), 3u);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(click));
}

TEST_F(PooledDeviceAudio, TheScenesEffectsGoWithItExceptOneStillSounding) {
    Audio& audio = Audio::instance();
    int beep = audio.playEffect("congratulation.mp3", true);
    int loop = audio.playEffect("sounds/hand-shower.wav", true);
    startWhenDecoded({beep, loop});
    // The next scene is built and asks for a sound of its own; the old scene's beep ends.
    audio.sceneReplaced();
    audio.preloadEffect("sounds/spa-scene/speaking/start.mp3");
    audio.stopEffect(beep);
    audio.sceneLeft();
    EXPECT_EQ(audio.keptEffects(), 2u);  // the loop still sounding, the new scene's line
    EXPECT_TRUE(audio.isEffectPlaying(loop));
    audio.stopAllEffects();
    audio.sceneReplaced();
    audio.sceneLeft();
    EXPECT_EQ(audio.keptEffects(), 0u);
    // What is asked for again decodes again and plays.
    startWhenDecoded({audio.playEffect("sounds/hand-shower.wav", true)});
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// A scene asks for its voice lines together, so the pool decodes several MP3s at once,
// the first of them while the mixer's MP3 decoder is first used: every one must come
// out and sound. Only a process's first MP3s meet that moment, so each round runs in a
// new process (the test binary run again for it).
TEST_F(PooledDeviceAudio, VoiceLinesDecodedTogetherAllSound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        names.push_back("line-" + std::to_string(i) + ".mp3");
        std::filesystem::copy_file(kFixtures + "beep.mp3", dir.file("data/sounds/" + names.back()));
    }
    auto playAll = [&names] {
        Audio& audio = Audio::instance();
        std::vector<int> ids;
        for (const std::string& name : names) ids.push_back(audio.playEffect(name, true));
        startWhenDecoded(ids);
        int sounding = Mix_Playing(-1);
        std::fprintf(stderr, "%d of %zu sounding\n", sounding, ids.size());
        std::_Exit(sounding == int(ids.size()) ? 0 : 1);
    };
    for (int round = 0; round < 16; ++round)
        ASSERT_EXIT(playAll(), testing::ExitedWithCode(0), "of 4 sounding") << "round " << round;
}
