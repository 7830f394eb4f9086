// The sound service every scene, the level-complete popup and the coin layer carry as
// their second base: background music, effects and the music on/off button. Each
// object keeps its own copy of the two switches, read from the settings store when it
// is built ("soundState", "effectState"); only its own toggleSound changes them.
//
// The button and its menu belong to the scene graph of the layer they were added to;
// the members below only point at them. The music itself belongs to the engine's
// audio engine and carries on from scene to scene.
//
// The princess has one voice: a voice line (`isVoiceLine`) started while another is
// still speaking stops that one first, whichever object started either. Effects and
// music are never stopped by it.
#pragma once

#include <memory>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/scene/Forward.h"

class Music {
public:
    // Reads the two switches and sets the music volume to 1.0 (music on) or 0.0.
    Music();
    virtual ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Starts `path` as the looping background music while music is on.
    void playbackGroundMusic(std::string_view path);
    // 0.0 (mute) .. 1.0.
    void setbackGroundMusicVolume(float volume);
    // Plays `path` once or looping while effects are on (the music switch does not
    // count); a voice line first stops the line still speaking. Returns the engine's
    // effect id, 0 when effects are off.
    int playEffect(std::string_view path, bool loop = false);
    // Stops every effect playing, looping ones included, whoever started them.
    void stopAllEffect();

    // Adds the on/off button ("soundOn.png" / "soundOff.png") at `position` (design
    // space) in a one-item menu at z 2 of `layer`.
    void addSoundButton(engine::Vec2 position, engine::Node* layer);
    void addSoundButton(float x, float y, engine::Node* layer);
    // The button's callback: toggles when `sender` is this object's button.
    void menuSoundCallback(engine::MenuItem* sender);
    // Mutes or unmutes the music (volume only, the track keeps running) and stores
    // the choice in "soundState"; does nothing while the touch gate is closed.
    void toggleSound();
    // Hides and disables the button's menu, if there is one.
    void hideSoundBtn();

    bool isMusicOn() const { return musicOn; }
    bool areEffectsOn() const { return effectsOn; }
    engine::MenuItemImage* soundButtonItem() const { return soundButton; }

    // Spoken by the princess: anything under a "speaking/" folder or under
    // "sounds/expressions/", the popup's "congratulation.mp3" and the main menu's
    // welcome. Every other effect (clicks, chimes, tool loops, jingles) is not.
    static bool isVoiceLine(std::string_view path);
    // The effect id of the voice line started last, in any scene (0: none yet); it may
    // have ended since.
    static int lastVoiceLine();

    // The click of every button and every tool picked up, in every scene.
    static constexpr const char* clickSound = "sounds/selection.mp3";
    static constexpr const char* backgroundMusic = "sounds/bg.mp3";  // the music of every scene
    static constexpr const char* congratulationSound = "congratulation.mp3";  // the level-complete popup's

    // Pictures of the button.
    static constexpr std::string_view soundOnPicture = "soundOn.png";
    static constexpr std::string_view soundOffPicture = "soundOff.png";

protected:
    bool musicOn = false;
    bool effectsOn = false;
    engine::MenuItemImage* soundButton = nullptr;  // not owned: child of soundMenu
    engine::Menu* soundMenu = nullptr;             // not owned: child of the layer given

private:
    // Lets the button's callback tell whether this object still lives (the button may
    // sit on another layer than the object it calls back).
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
