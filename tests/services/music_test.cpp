// The sound service: the switches read at construction, the button's picture, the
// volume-only mute, the touch gate on the button, effects independent of the music
// switch, and stopping every effect.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/scene/Menu.h"
#include "services/Animations.h"
#include "services/Music.h"
#include "services/ServicesTest.h"

namespace {

// Joins the sound service to a real scene node, so one object can be added to a scene, passed as
// the parent of its own button, and driven through the Music calls.
class SoundLayer : public engine::Layer, public Music {};

// Call this before creating a SoundLayer: the object takes its switches from the store when it is
// built, so a later call changes only objects created afterwards.
void storeSwitches(bool music, bool effects) {
    engine::Settings::instance().setBool("soundState", music);
    engine::Settings::instance().setBool("effectState", effects);
}

}  // namespace

class MusicTest : public ServicesTest {};

// Each row runs the whole path from stored switch to volume, track and picture. With true stored,
// the volume is 1 and the track starts; with false, the volume is 0 and the requested track is not
// started at all, so the path stays empty.
TEST_F(MusicTest, ConstructionFollowsTheStoredSwitches) {
    struct Case {
        bool storedMusic;
        float volume;
        const char* picture;
        const char* musicPath;
    } cases[] = {
        {true, 1.0f, "soundOn.png", "sounds/bg.mp3"},
        {false, 0.0f, "soundOff.png", ""},
    };
    for (const Case& c : cases) {
        // Audio is shared by both passes. Without this stop, the track started by the first row
        // could still be the current path when the second row expects an empty one.
        engine::Audio::instance().stopBackgroundMusic();
        storeSwitches(c.storedMusic, true);
        engine::Scene* scene = runEmptyScene();
        SoundLayer* layer = engine::createNode<SoundLayer>();
        scene->addChild(layer);
        EXPECT_FLOAT_EQ(engine::Audio::instance().backgroundMusicVolume(), c.volume);
        layer->playbackGroundMusic("sounds/bg.mp3");
        EXPECT_EQ(engine::Audio::instance().backgroundMusicPath(), c.musicPath);
        layer->addSoundButton(900, 60, layer);
        // Asserted rather than expected, because the checks below dereference the pointer.
        ASSERT_NE(layer->soundButtonItem(), nullptr);
        EXPECT_EQ(layer->soundButtonItem()->normalImage()->picturePath(), c.picture);
        EXPECT_EQ(layer->soundButtonItem()->selectedImage()->picturePath(), c.picture);
        EXPECT_EQ(layer->soundButtonItem()->position(), engine::Vec2(900, 60));
        // Clears the stage so that the next row can run a new scene. The scene and layer pointers
        // of this pass must not be used after it.
        resetEngine();
    }
}

// Nothing is stored here, so both switches come from their defaults. An effect requested while off
// leaves no trace entry, which shows that it is dropped before it is recorded as played.
TEST_F(MusicTest, AbsentSwitchesReadAsOff) {
    SoundLayer* layer = engine::createNode<SoundLayer>();
    EXPECT_FALSE(layer->isMusicOn());
    EXPECT_FALSE(layer->areEffectsOn());
    layer->playEffect("sounds/selection.mp3");
    EXPECT_TRUE(traced({"\"effect\""}).empty());
}

// Starts muted and presses twice, so the volume goes 0, 1, 0 and the stored switch and the picture
// must follow at each step.
TEST_F(MusicTest, ButtonMutesAndUnmutesByVolumeOnly) {
    storeSwitches(false, true);
    engine::Scene* scene = runEmptyScene();
    SoundLayer* layer = engine::createNode<SoundLayer>();
    scene->addChild(layer);
    layer->addSoundButton(engine::Vec2(540, 40), layer);
    // Started on Audio directly, because playbackGroundMusic starts nothing while the music switch
    // is off.
    engine::Audio::instance().playBackgroundMusic("sounds/bg.mp3");

    layer->menuSoundCallback(layer->soundButtonItem());
    EXPECT_FLOAT_EQ(engine::Audio::instance().backgroundMusicVolume(), 1.0f);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check instead of passing by default.
    EXPECT_TRUE(engine::Settings::instance().getBool("soundState", false));
    EXPECT_EQ(layer->soundButtonItem()->normalImage()->picturePath(), "soundOn.png");

    layer->menuSoundCallback(layer->soundButtonItem());
    EXPECT_FLOAT_EQ(engine::Audio::instance().backgroundMusicVolume(), 0.0f);
    EXPECT_FALSE(engine::Settings::instance().getBool("soundState", true));
    EXPECT_EQ(layer->soundButtonItem()->normalImage()->picturePath(), "soundOff.png");
    // The track itself was never stopped or restarted.
    EXPECT_EQ(engine::Audio::instance().backgroundMusicPath(), "sounds/bg.mp3");
    // The single entry comes from the direct start above; a restart on unmuting would add a
    // second.
    EXPECT_EQ(traced({"\"music\""}).size(), 1u);

    // Another sender is not this object's button.
    layer->menuSoundCallback(nullptr);
    // The switch was already off, so a toggle wrongly accepted from the null sender would have
    // turned it on.
    EXPECT_FALSE(engine::Settings::instance().getBool("soundState", true));
}

// Calls toggleSound directly, so the refusal has to come from the toggle itself and not from the
// menu's touch handling. Switch, store, volume and picture must all keep their values.
TEST_F(MusicTest, ButtonDoesNothingWhileTheGateIsClosed) {
    storeSwitches(true, true);
    SoundLayer* layer = engine::createNode<SoundLayer>();
    layer->addSoundButton(900, 45, layer);
    Animations::disableSceneTouch();
    layer->toggleSound();
    EXPECT_TRUE(layer->isMusicOn());
    EXPECT_TRUE(engine::Settings::instance().getBool("soundState", false));
    EXPECT_FLOAT_EQ(engine::Audio::instance().backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(layer->soundButtonItem()->normalImage()->picturePath(), "soundOn.png");
}

TEST_F(MusicTest, PressingTheRealButtonToggles) {
    storeSwitches(true, true);
    engine::Scene* scene = runEmptyScene();
    SoundLayer* layer = engine::createNode<SoundLayer>();
    scene->addChild(layer);
    layer->addSoundButton(900, 60, layer);
    steps(1);
    auto& dispatcher = engine::EventDispatcher::instance();
    // Both phases land on the point where the button was placed, so the press reaches the toggle
    // through the dispatcher and the menu rather than by a direct call.
    dispatcher.dispatchTouch(engine::TouchPhase::Began, 0, engine::Vec2(900, 60), engine::Vec2());
    dispatcher.dispatchTouch(engine::TouchPhase::Ended, 0, engine::Vec2(900, 60), engine::Vec2());
    EXPECT_FALSE(layer->isMusicOn());
    // Exactly one change to volume 0 shows that one press toggles once.
    EXPECT_EQ(traced({"\"volume\"", "\"value\": 0"}).size(), 1u);
}

TEST_F(MusicTest, EffectsIgnoreTheMusicSwitchAndStopTogether) {
    storeSwitches(false, true);
    SoundLayer* first = engine::createNode<SoundLayer>();
    SoundLayer* second = engine::createNode<SoundLayer>();
    first->playEffect("sounds/selection.mp3");
    second->playEffect("sounds/hair-colouring/hand-shower.wav", true);
    EXPECT_EQ(traced({"\"effect\"", "sounds/selection.mp3", "\"loop\": false"}).size(), 1u);
    EXPECT_EQ(traced({"\"effect\"", "hand-shower.wav", "\"loop\": true"}).size(), 1u);
    // Called on the first object although the loop was started by the second: stopping reaches
    // effects whoever started them.
    first->stopAllEffect();
    EXPECT_EQ(traced({"\"stop-effects\""}).size(), 1u);
}

TEST_F(MusicTest, HideSoundButtonHidesAndDisablesItsMenu) {
    storeSwitches(true, true);
    SoundLayer* layer = engine::createNode<SoundLayer>();
    layer->hideSoundBtn();  // no button yet: nothing happens
    layer->addSoundButton(158, 569, layer);
    layer->hideSoundBtn();
    engine::Node* menu = layer->childByName("soundMenu");
    // The menu is found by name among the children of the layer given as parent; the cast below
    // needs it to be present.
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(static_cast<engine::Menu*>(menu)->isEnabled());
    EXPECT_EQ(menu->localZOrder(), 2);
}

// The decision rests on the path alone. A "speaking" folder counts at any depth, with or without
// the "sounds/" prefix, while "speakingTube.mp3" and "ex_0.mp3" are near misses that must not
// match.
TEST(MusicVoiceLine, TellsTheVoiceFromEveryOtherSound) {
    struct Case {
        const char* path;
        bool voice;
    } cases[] = {
        {"sounds/pool-repairing/speaking/start.mp3", true},
        {"dress-up/speaking/1.mp3", true},
        {"sounds/expressions/3.mp3", true},
        {"congratulation.mp3", true},
        {"sounds/main-page/welcome.mp3", true},
        {"sounds/selection.mp3", false},
        {"sounds/completion.mp3", false},
        {"sounds/hair-colouring/hand-shower.wav", false},
        {"sounds/ex_0.mp3", false},
        {"allPubSounds/fernWick.mp3", false},
        {"sounds/speakingTube.mp3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Music::isVoiceLine(c.path), c.voice) << c.path;
}

// On SDL's "disk" driver the mixer really plays (into a file), so what is still
// sounding can be asked.
class OneVoiceTest : public MusicTest {
protected:
    // SDL picks its driver when audio is opened, so the variables are set first and the device is
    // then closed and opened again. Music is stored as off and effects as on, which leaves only
    // effects in play.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", dir.file("played.raw").c_str(), 1);
        MusicTest::SetUp();
        engine::Audio::instance().close();
        engine::Audio::instance().open(false);
        storeSwitches(false, true);
    }
    // The variables belong to the whole process; they are removed so that later tests do not
    // inherit the disk driver.
    void TearDown() override {
        MusicTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    static bool sounding(int id) { return engine::Audio::instance().isEffectPlaying(id); }
};

TEST_F(OneVoiceTest, ANewLineStopsTheOneStillSpeakingWhoeverStartedIt) {
    // On a silent Audio the questions about what is still sounding would prove nothing.
    ASSERT_FALSE(engine::Audio::instance().isSilent());
    SoundLayer* scene = engine::createNode<SoundLayer>();
    SoundLayer* popup = engine::createNode<SoundLayer>();
    int welcome = scene->playEffect("sounds/main-page/welcome.mp3");
    // Asserted first, since a line that never sounded would also pass the later check that it was
    // cut.
    ASSERT_TRUE(sounding(welcome));
    int wow = scene->playEffect("sounds/expressions/1.mp3");
    EXPECT_FALSE(sounding(welcome));
    EXPECT_TRUE(sounding(wow));
    // Spoken by another object, yet it cuts the scene's line: the current voice is shared between
    // Music objects, not kept in each.
    int congratulation = popup->playEffect("congratulation.mp3");
    EXPECT_FALSE(sounding(wow));
    EXPECT_TRUE(sounding(congratulation));
    // Both lines were asked for and traced; only the sound was cut.
    EXPECT_EQ(traced({"\"effect\"", "sounds/expressions/1.mp3"}).size(), 1u);
    // The earlier lines were ended one by one, not by stopping every effect.
    EXPECT_TRUE(traced({"\"stop-effects\""}).empty());
}

TEST_F(OneVoiceTest, EffectsAndLoopsPlayOnBesideTheVoice) {
    SoundLayer* layer = engine::createNode<SoundLayer>();
    // Looped, so it cannot run out by itself before the last checks.
    int shower = layer->playEffect("sounds/hair-colouring/hand-shower.wav", true);
    int line = layer->playEffect("sounds/hair-colouring/speaking/at-last.mp3");
    int click = layer->playEffect("sounds/selection.mp3");
    int chime = layer->playEffect("sounds/completion.mp3");
    for (int id : {shower, line, click, chime}) EXPECT_TRUE(sounding(id)) << id;
    // The next line stops only the line.
    int next = layer->playEffect("sounds/hair-colouring/speaking/when-dryer-use.mp3");
    EXPECT_FALSE(sounding(line));
    for (int id : {shower, click, chime, next}) EXPECT_TRUE(sounding(id)) << id;
    // Stopping every effect still stops the voice too.
    layer->stopAllEffect();
    EXPECT_FALSE(sounding(next));
    EXPECT_FALSE(sounding(shower));
}

TEST_F(OneVoiceTest, WithEffectsOffNothingIsStartedOrStopped) {
    SoundLayer* speaking = engine::createNode<SoundLayer>();
    int line = speaking->playEffect("sounds/expressions/3.mp3");
    // Only the object created after this sees effects off; the one already speaking keeps the
    // switches it was built with.
    storeSwitches(false, false);
    SoundLayer* muted = engine::createNode<SoundLayer>();
    // The id 0 means nothing was started. The refusal also comes before the current voice is cut,
    // so the earlier line plays on.
    EXPECT_EQ(muted->playEffect("sounds/expressions/2.mp3"), 0);
    EXPECT_TRUE(sounding(line));
}
