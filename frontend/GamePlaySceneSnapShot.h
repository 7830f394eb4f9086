// The photo scene, the last of a run: pool cleaning captured the screen into
// "GalleryImageName.png" of the writable folder and this scene shows that picture over
// the whole screen with three buttons: save (capture again, without the buttons, and
// tell the Java side the photo is ready), replay (pool cleaning again) and home (the
// main menu). Save works once per visit; the picture saved is the photo as it shows,
// unsqueezed and without the buttons, and a saved one flashes and flies into the
// corner (a failed one puts a sad face on save). It starts no music and has no sound
// button.
//
// The scene graph owns every node; the members only point at them.
#pragma once

#include <string>

#include "bridge/loadAd.h"
#include "engine/scene/Forward.h"
#include "services/PhotoCapture.h"

class Coins;

class GamePlaySceneSnapShot : public loadAd {
public:
    static engine::Scene* createScene();
    static GamePlaySceneSnapShot* create();
    const char* className() const override { return "GamePlaySceneSnapShot"; }
    bool init() override;
    // A tap on save while the scene fades in is not lost: it is held and counts once
    // the photo has come in.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // The three buttons' callback.
    void eventHandler(engine::MenuItem* sender);
    // Completion of the capture started by save.
    void onScreenShot(bool succeeded, const std::string& path);

    bool hasPhoto() const { return photoSprite != nullptr; }

    static constexpr const char* photoFile = PhotoCapture::photoFile;

private:
    void showPhoto();
    void save();

    Coins* coinLayer = nullptr;                     // not owned
    engine::MenuItemImage* homeButton = nullptr;    // not owned: child of photoMenu
    engine::MenuItemImage* replayButton = nullptr;  // not owned: child of photoMenu
    engine::MenuItemImage* saveButton = nullptr;    // not owned: child of photoMenu
    engine::Menu* photoMenu = nullptr;              // not owned
    engine::Sprite* photoSprite = nullptr;          // not owned; nullptr when there is no photo
    engine::Node* exitMenuLayer = nullptr;          // not owned
    PhotoCapture photo;
};
