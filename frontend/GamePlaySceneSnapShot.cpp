#include "frontend/GamePlaySceneSnapShot.h"

#include "activities/GamePlaySceneCleaning.h"
#include "bridge/NDKHelper.h"
#include "bridge/exitMenu.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/content/Texture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frontend/MainMenu.h"
#include "services/Coins.h"

engine::Scene* GamePlaySceneSnapShot::createScene() { return engine::sceneHolding<GamePlaySceneSnapShot>(); }

GamePlaySceneSnapShot* GamePlaySceneSnapShot::create() { return engine::createNode<GamePlaySceneSnapShot>(); }

bool GamePlaySceneSnapShot::init() {
    if (!loadAd::init()) return false;
    using namespace engine;

    coinLayer = Coins::create();
    if (coinLayer) {
        coinLayer->setName("coinLayer");
        addChild(coinLayer, 6);
        coinLayer->setLevel(1);
        // Out of sight: no coins are counted in this game.
        coinLayer->setBucketPosition(Vec2(-654, 560));
    }

    auto button = [this](const char* picture, const char* name, Vec2 at) {
        MenuItemImage* item = MenuItemImage::create(picture, picture, [this](MenuItem* sender) { eventHandler(sender); });
        item->setName(name);
        item->setPosition(at);
        scaleUpDown(item, kUsualPulse.seconds, kUsualPulse.peak, kUsualPulse.rest);
        return item;
    };
    homeButton = button("home.png", "homeButton", Vec2(84, 360));
    saveButton = button("save.png", "saveButton", Vec2(84, 220));
    replayButton = button("replay.png", "replayButton", Vec2(84, 80));
    photoMenu = Menu::create({homeButton, replayButton, saveButton});
    photoMenu->setName("photoMenu");
    photoMenu->setPosition(0, 0);
    addChild(photoMenu, 5);

    showPhoto();
    TextureCache::instance().removeUnusedTextures();

    if (exitMenu* exitLayer = exitMenu::createExitMenu(photoMenu, this)) {
        exitLayer->setName("exitMenuLayer");
        addChild(exitLayer, 100);
        exitMenuLayer = exitLayer;
    }

    addBlackMask(this);
    return true;
}

void GamePlaySceneSnapShot::onEnter() {
    loadAd::onEnter();
    // The child has just seen the camera flash and reaches for save at once.
    engine::EventDispatcher::instance().holdTapsDuringTheFade();
}

void GamePlaySceneSnapShot::onEnterTransitionDidFinish() {
    loadAd::onEnterTransitionDidFinish();
    engine::EventDispatcher::instance().deliverHeldTaps();
}

void GamePlaySceneSnapShot::showPhoto() {
    using namespace engine;
    // The name is appended without a separator, so writableFolder() has to end with one.
    std::string path = FileLookup::instance().writableFolder() + photoFile;
    if (FileLookup::instance().fullPath(path).empty()) {
        // Nothing to show and nothing to save: the scene still leads home or to a
        // replay, and save stays off.
        logLine("photo scene: no photo at %s", path.c_str());
        saveButton->setEnabled(false);
        return;
    }
    // The file is rewritten by every capture: never show an older copy from the cache.
    TextureCache::instance().removeTextureForKey(path);
    photoSprite = Sprite::create(path);
    photoSprite->setName("photoSprite");
    // With the anchor in the lower left corner at the origin, the scaling below stretches the
    // picture up and to the right over the design area.
    photoSprite->setAnchorPoint(Vec2(0, 0));
    photoSprite->setPosition(0, 0);
    addChild(photoSprite, 0);
    // Cover the whole design area whatever the size of the captured window.
    Size picture = photoSprite->contentSize();
    // Each axis gets its own factor: a picture half the design width and exactly its height is
    // scaled by 2 and 1, so its proportions may change. An empty picture is left alone, which
    // avoids a division by zero.
    if (picture.width > 0 && picture.height > 0)
        photoSprite->setScale(kDesignWidth / picture.width, kDesignHeight / picture.height);
}

void GamePlaySceneSnapShot::eventHandler(engine::MenuItem* sender) {
    // Stopping comes first, or it would cut off the click started on the next line.
    stopAllEffect();
    playEffect(clickSound);
    auto& dispatcher = engine::EventDispatcher::instance();
    if (sender == homeButton) {
        homeButton->setEnabled(false);
        dispatcher.removeAllEventListeners();
        runScene(MainMenu::createScene());
    } else if (sender == replayButton) {
        playEffect(clickSound);
        dispatcher.removeAllEventListeners();
        runScene(GamePlaySceneCleaning::createScene());
    } else if (sender == saveButton) {
        save();
    }
}

void GamePlaySceneSnapShot::save() {
    saveButton->setEnabled(false);
    playEffect("sounds/camera.mp3");
    // The buttons stay out of the picture, and the exit menu's banner squeeze too (the
    // pool picture would be squeezed a second time); both come back with the capture.
    photo.take(this, {photoMenu}, [this](bool ok, const std::string& path) { onScreenShot(ok, path); });
}

void GamePlaySceneSnapShot::onScreenShot(bool succeeded, const std::string& path) {
    if (succeeded) {
        bridge::NDKHelper::sendMessage("savePhoto");
        PhotoCapture::flash(this);
        PhotoCapture::showSaved(this, path);
    } else {
        // The child is not left without buttons; save stays off for this visit.
        engine::logLine("photo scene: the photo could not be written to %s", path.c_str());
        PhotoCapture::showFailed(this, saveButton);
    }
    photoMenu->setVisible(true);
}
