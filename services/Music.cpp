/*
 * Turns two stored switches into calls on the engine's shared audio object. The constructor copies
 * both switches and sets the shared volume; starting music or an effect then tests the copies,
 * while stopping effects tests neither. A press on the button runs through menuSoundCallback to
 * toggleSound, which brings copy, store, volume and pictures into step.
 */
#include "services/Music.h"

#include "app/SettingsKeys.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Menu.h"
#include "engine/store/Settings.h"

namespace {

// The effect id of the voice line last started (0: none yet). One for the whole game:
// the popup's congratulation and the level under it share the princess's voice.
int speakingLine = 0;

}  // namespace

bool Music::isVoiceLine(std::string_view path) {
    // The prefix test catches "speaking/a.mp3", which has no slash before the folder name; the
    // search catches the folder deeper in a path.
    bool speaking = path.substr(0, 9) == "speaking/" || path.find("/speaking/") != std::string_view::npos;
    bool expression = path.substr(0, 19) == "sounds/expressions/";
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare file name is compared
    // whole.
    bool congratulation = path.substr(path.rfind('/') + 1) == congratulationSound;  // in any folder
    return speaking || expression || congratulation || path == "sounds/main-page/welcome.mp3";
}

int Music::lastVoiceLine() { return speakingLine; }

Music::Music() {
    auto& settings = engine::Settings::instance();
    musicOn = settings.getBool(app::keys::soundState, false);
    effectsOn = settings.getBool(app::keys::effectState, false);
    setbackGroundMusicVolume(musicOn ? 1.0f : 0.0f);
}

Music::~Music() { *alive_ = false; }

void Music::playbackGroundMusic(std::string_view path) {
    if (!musicOn) return;
    engine::Audio::instance().playBackgroundMusic(path, true);
}

void Music::setbackGroundMusicVolume(float volume) { engine::Audio::instance().setBackgroundMusicVolume(volume); }

int Music::playEffect(std::string_view path, bool loop) {
    // Leaving before the voice check keeps speakingLine as it was: an object with effects off
    // doesn't cut off a line.
    if (!effectsOn) return 0;
    auto& audio = engine::Audio::instance();
    if (!isVoiceLine(path)) return audio.playEffect(path, loop);
    // A line that has already ended is stopped harmlessly.
    audio.stopEffect(speakingLine);
    speakingLine = audio.playEffect(path, loop);
    return speakingLine;
}

void Music::stopAllEffect() { engine::Audio::instance().stopAllEffects(); }

void Music::addSoundButton(engine::Vec2 position, engine::Node* layer) {
    std::string_view picture = musicOn ? soundOnPicture : soundOffPicture;
    std::weak_ptr<bool> alive = alive_;
    soundButton = engine::MenuItemImage::create(picture, picture, [this, alive](engine::MenuItem* sender) {
        // The flag is tested before the raw this is used: lock gives null once alive_ is
        // destroyed, and false covers a destruction still under way.
        auto living = alive.lock();
        if (living && *living) menuSoundCallback(sender);
    });
    soundButton->setName("soundButton");
    soundButton->setPosition(position);
    soundMenu = engine::Menu::create({soundButton});
    soundMenu->setName("soundMenu");
    soundMenu->setPosition(0, 0);
    if (layer) layer->addChild(soundMenu, 2);
}

void Music::addSoundButton(float x, float y, engine::Node* layer) { addSoundButton(engine::Vec2(x, y), layer); }

void Music::menuSoundCallback(engine::MenuItem* sender) {
    // Before a button exists soundButton is null too, so a null sender would otherwise match it.
    if (sender && sender == soundButton) toggleSound();
}

void Music::toggleSound() {
    auto& settings = engine::Settings::instance();
    // A missing key counts as an open gate.
    if (!settings.getBool(app::keys::touchState, true)) return;
    musicOn = !musicOn;
    settings.setBool(app::keys::soundState, musicOn);
    setbackGroundMusicVolume(musicOn ? 1.0f : 0.0f);
    if (soundButton) {
        std::string_view picture = musicOn ? soundOnPicture : soundOffPicture;
        soundButton->setNormalImage(picture);
        soundButton->setSelectedImage(picture);
    }
}

void Music::hideSoundBtn() {
    // Null until addSoundButton has run.
    if (!soundMenu) return;
    soundMenu->setVisible(false);
    soundMenu->setEnabled(false);
}
