#include "bridge/exitMenu.h"

#include "app/SettingsKeys.h"
#include "bridge/GrownUpCheck.h"
#include "bridge/NDKHelper.h"
#include "bridge/PromotedApps.h"
#include "bridge/Promotion.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/stage/Stage.h"
#include "engine/store/Settings.h"

namespace {

constexpr const char* reopenTimer = "reopenGate";

}  // namespace

exitMenu* exitMenu::createExitMenu(engine::Menu* menu, engine::Node* layer) {
    return engine::createNode<exitMenu>(menu, layer);
}

exitMenu::exitMenu(engine::Menu* menu, engine::Node* layer) : menu_(menu), layer_(layer) {}

bool exitMenu::init() {
    if (!loadAd::init()) return false;
    namespace keys = app::keys;
    auto& settings = engine::Settings::instance();
    isOnMain_ = settings.getBool(keys::isOnMain, false);
    isOnLoading_ = settings.getBool(keys::isOnLoading, false);

    // Heard before the scene's own listeners (this layer is in front of the scene), and
    // never claimed: a closed gate keeps the scene from acting on the same touch.
    engine::WeakHandle<exitMenu> self(this);
    engine::TouchListener* touches = engine::TouchListener::create();
    touches->onTouchBegan = [self](engine::Touch* touch) {
        if (exitMenu* menu = self.get()) menu->touchBegan(touch);
        return false;
    };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, this);

    Promotion::instance()->callForLinks();
    placeBanner();

    // The back key reaches no popup before one is built.
    popup_.buildFor(this, [self] {
        if (exitMenu* menu = self.get()) menu->backPressed();
    });
    return true;
}

void exitMenu::onExit() {
    popup_.forget();
    engine::EventDispatcher::instance().removeEventListenersForTarget(this);
    loadAd::onExit();
}

void exitMenu::placeBanner() {
    engine::Node* layer = servedLayer();
    bridge::NDKHelper::sendMessage("showAd");
    setSceneScale(layer);
    if (isOnMain_ || isOnLoading_) {
        bridge::NDKHelper::sendMessage("hideAd");
        if (layer) layer->setScaleY(1.0f);
    }
}

void exitMenu::backPressed() {
    auto& stage = engine::Stage::instance();
    if (!popup_.isBuilt() || !isRunning() || stage.inTransition() || scene() != stage.runningScene()) return;
    if (GrownUpCheck::isUp()) return;  // the back key is the grown-up check's: it goes
    if (popup_.isOpen()) {
        closeExitMenu();
    } else {
        openExitMenu();
    }
}

void exitMenu::openExitMenu() {
    if (!popup_.isBuilt() || popup_.isOpen()) return;
    // A reopening still pending from the last close must not open the gate under it.
    unschedule(reopenTimer);
    bridge::NDKHelper::sendMessage("hideAd");
    if (engine::Node* layer = servedLayer()) layer->setScaleY(1.0f);
    disableSceneTouch();
    popup_.open();
    if (engine::Menu* menu = menu_.get()) menu->setEnabled(false);
}

void exitMenu::closeExitMenu() {
    if (!popup_.isOpen()) return;
    popup_.close();
    isOnLoading_ = engine::Settings::instance().getBool(app::keys::isOnLoading, false);
    placeBanner();
    // The menu comes back with the gate: on at once, it would take the very touch
    // that pressed "no" on a button of its own beneath.
    engine::WeakHandle<exitMenu> self(this);
    scheduleOnce(
        [self] {
            exitMenu* menu = self.get();
            if (!menu || menu->popup_.isOpen()) return;
            enableSceneTouch();
            if (engine::Menu* sceneMenu = menu->menu_.get()) sceneMenu->setEnabled(true);
        },
        reopenSeconds, reopenTimer);
}

void exitMenu::touchBegan(engine::Touch* touch) {
    ExitPopup::Button button = popup_.buttonAt(touch->location);
    switch (button) {
        case ExitPopup::Button::None:
            return;
        case ExitPopup::Button::Yes:
            // Once a grown-up has said so: then at once, no sound. The host ends the loop
            // and writes the settings.
            GrownUpCheck::ask([] { engine::Stage::instance().end(); });
            return;
        case ExitPopup::Button::No:
            closeExitMenu();
            return;
        case ExitPopup::Button::RateUs:
        case ExitPopup::Button::LeftApp:
        case ExitPopup::Button::RightApp: {
            // A store page leaves the game: a grown-up first; the popup closes (and the
            // banner messages go) only then. Given up, the popup stays open.
            std::string storeId = popup_.storeIdOf(button);
            engine::WeakHandle<exitMenu> self(this);
            GrownUpCheck::ask([self, storeId] {
                if (exitMenu* menu = self.get()) menu->closeExitMenu();
                bridge::openStorePage(storeId);
            });
            return;
        }
    }
}
