#include "bridge/mainAd.h"

#include <optional>

#include "app/SettingsKeys.h"
#include "bridge/GrownUpCheck.h"
#include "bridge/NDKHelper.h"
#include "bridge/PromotedApps.h"
#include "bridge/Promotion.h"
#include "bridge/PromotionIndex.h"
#include "engine/base/Log.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/stage/Stage.h"
#include "engine/store/Settings.h"

// The publisher's privacy page, a setting of the build.
#ifndef LAGOONETTE_PRIVACY_PAGE
#define LAGOONETTE_PRIVACY_PAGE "https://fernwick.example/privacy"
#endif

namespace {

namespace keys = app::keys;

constexpr const char* reopenTimer = "reopenGate";
constexpr const char* comeInTimer = "comeIn";
constexpr const char* panelGoneTimer = "panelGone";
constexpr const char* noticeGoneTimer = "noticeGone";
constexpr const char* newAppsTimer = "newApps";

constexpr const char* panelIn = "adIncoming";
constexpr const char* panelOut = "adOutGoing";
constexpr const char* noticeIn = "policyInComing";
constexpr const char* noticeOut = "policyOutGoing";

// The thumbnail: four new apps in 2 x 2 cells, index 0 top left, 1 top right, 2 bottom
// left, 3 bottom right. The big panel is one picture.
constexpr bridge::PictureGrid newAppsGrid{2, 2};
constexpr bridge::PictureGrid wholePanel{1, 1};
// Where the thumbnail's frame sits on it (the thumbnail's pixels, a 150 x 150 cell).
constexpr engine::Vec2 newAppsFrameAt{75.9f, 85.76f};
// A panel counts as up once it has faded in (its opacity goes 0 -> 255 coming in).
constexpr uint8_t panelUpOpacity = 250;

engine::Settings& settings() { return engine::Settings::instance(); }

std::string storedText(std::string_view key) { return settings().getString(key, std::string(keys::noValue)); }

// Out of sight and out of reach: a picture that is not on the device is not shown.
void putAway(engine::Node* node) {
    if (!node) return;
    node->setVisible(false);
    node->setOpacity(0);
}

bool shown(const engine::Node* node) { return node && node->isVisible(); }

}  // namespace

mainAd* mainAd::createmainAd(engine::Menu* menu, engine::Node* layer) { return engine::createNode<mainAd>(menu, layer); }

mainAd::mainAd(engine::Menu* menu, engine::Node* layer) : menu_(menu), layer_(layer) {}

// --- building -------------------------------------------------------------------------------

bool mainAd::init() {
    if (!loadAd::init()) return false;
    buildPanels();
    readWhatIsDownloaded();
    listenToTouches();
    reopenGateAfter(firstOpenSeconds);
    askForPanelIndex();
    buildExitPopup();
    return true;
}

void mainAd::buildPanels() {
    adRoot = engine::SceneFile::createNode(sceneFile);
    adRoot->setName("promotion");
    adRoot->setPosition(engine::kDesignCentre);
    adRoot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    adRoot->setGlobalZOrder(20.0f);
    addChild(adRoot, 0);
    adTimeline = engine::SceneFile::createTimeline(sceneFile);
    adRoot->runAction(adTimeline);
    // Frame 0: every panel out of view.
    adTimeline->gotoFrameAndPause(0);

    panel = dynamic_cast<engine::Sprite*>(adRoot->findDescendant("ad"));
    panelCross = panel ? panel->childByName("cross") : nullptr;
    newApps = dynamic_cast<engine::Sprite*>(adRoot->findDescendant("newImg"));
    newAppsFrame = newApps ? newApps->childByName("newAppImages") : nullptr;
    privacyButton = adRoot->findDescendant("privacyBtn");
    notice = adRoot->findDescendant("modal");
    noticeCross = notice ? notice->childByName("cross") : nullptr;
    noticeLink = notice ? notice->childByName("link") : nullptr;
    noticeOk = notice ? notice->childByName("btnOk") : nullptr;
    if (noticeLink) {
        noticeLink->setPosition(13, 220);
        noticeLink->setAnchorPoint(engine::Vec2(0, 0));
    }
}

void mainAd::readWhatIsDownloaded() {
    isOnMain = settings().getBool(keys::isOnMain, false);
    panelDownloaded = settings().getBool(keys::downloadAdImageComplete, false);
    thumbDownloaded = settings().getBool(keys::downloadThumbImageComplete, false);
    if (!panelDownloaded) putAway(panel);
    if (!thumbDownloaded) putAway(newApps);
    settings().setBool(keys::isAdShowing, false);
}

void mainAd::listenToTouches() {
    // Never claimed: the main menu behind hears every touch (and its closed gate keeps
    // it still while a panel is in view).
    engine::WeakHandle<mainAd> self(this);
    engine::TouchListener* touches = engine::TouchListener::create();
    touches->onTouchBegan = [self](engine::Touch* touch) {
        if (mainAd* layer = self.get()) layer->touchBegan(touch);
        return false;
    };
    engine::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(touches, this);
}

void mainAd::askForPanelIndex() {
    engine::WeakHandle<mainAd> self(this);
    if (storedText(keys::rulesMetaResponce) == keys::noValue) {
        showDefaultNotice();
    } else {
        // What is stored is used only while the server still answers.
        Promotion::instance()->askAgain(Promotion::Index::Panel, [self](bool answered) {
            mainAd* layer = self.get();
            if (!layer || layer->gone) return;
            std::string text = storedText(keys::rulesMetaResponce);
            std::optional<bridge::PanelIndex> index;
            if (answered && !text.empty() && text != keys::noValue) index = bridge::parsePanelIndex(text);
            if (index) {
                layer->applyPanelIndex(*index);
            } else {
                layer->showDefaultNotice();
            }
        });
    }
}

// The back key is heard once the popup is built.
void mainAd::buildExitPopup() {
    engine::WeakHandle<mainAd> self(this);
    exitPopup.buildFor(
        this,
        [self] {
            if (mainAd* layer = self.get()) layer->backPressed();
        },
        [self] {
            mainAd* layer = self.get();
            if (layer && !layer->exitPopup.isPromotional()) layer->secondBackPending = false;
        });
}

void mainAd::onExit() {
    gone = true;
    exitPopup.forget();
    engine::EventDispatcher::instance().removeEventListenersForTarget(this);
    loadAd::onExit();
}

void mainAd::showDefaultNotice() {
    // No index: nothing to promote, so no panel and no thumbnail either.
    putAway(panel);
    putAway(newApps);
    if (privacyButton) privacyButton->setVisible(false);
    setScaleY(1.0f);
    settings().setBool(keys::isAdShowing, true);
    noticeUp = true;
    // The notice is modal: the menu under it hears nothing until OK (or its cross)
    // closes it, so a tap meant for the notice cannot start the game behind it.
    disableSceneTouch();
    playComingIn(noticeIn);
}

void mainAd::applyPanelIndex(const bridge::PanelIndex& index) {
    settings().setInt(keys::useCase, index.useCase);
    settings().setInt(keys::load, index.load);
    settings().setInt(keys::show, index.show);
    flag1 = index.flag1;
    flag2 = index.flag2;
    panelStoreId = index.panelStoreId;
    newAppIds = index.newAppIds;

    showThumbnail();

    std::string picture = storedText(keys::adImagePath);
    bool panelThere = panelDownloaded && picture != keys::noValue && bridge::showPicture(panel, picture, wholePanel);
    if (!panelThere) putAway(panel);
    bool comesIn = panelThere && !(flag1 && flag2);
    // Off / off and off / on hide the privacy button, on / off shows it, on / on leaves it.
    if (privacyButton && !(flag1 && flag2)) privacyButton->setVisible(flag1 && !flag2);
    if (!panelThere) return;
    enableSceneTouch();
    if (!comesIn) return;
    settings().setBool(keys::isAdShowing, true);
    if (!flag1 && flag2) {
        noticeUp = true;
        disableSceneTouch();  // modal, as above
        playComingIn(noticeIn);
    } else {
        playComingIn(panelIn);
    }
}

void mainAd::showThumbnail() {
    if (!thumbDownloaded) return;
    std::string picture = storedText(keys::newImagePath);
    if (newAppsFrame) newAppsFrame->setPosition(newAppsFrameAt);
    if (picture == keys::noValue || !bridge::showPicture(newApps, picture, newAppsGrid)) {
        putAway(newApps);
        return;
    }
    thumbIndex = 0;
    for (engine::Node* node : {static_cast<engine::Node*>(newApps), newAppsFrame}) {
        if (!node) continue;
        node->setVisible(true);
        node->setOpacity(255);
    }
    animateNewApps();
}

void mainAd::animateNewApps() {
    if (!newApps) return;
    engine::WeakHandle<mainAd> self(this);
    schedule(
        [self](float) {
            mainAd* layer = self.get();
            if (!layer) return;
            layer->thumbIndex = (layer->thumbIndex + 1) % 4;
            bridge::showCell(layer->newApps, newAppsGrid, layer->thumbIndex % 2, layer->thumbIndex / 2);
        },
        newAppSeconds, newAppsTimer);
}

// --- what comes in and goes -------------------------------------------------------------------

bool mainAd::isPanelUp() const { return shown(panel) && panel->opacity() > panelUpOpacity; }

void mainAd::playComingIn(const char* animation) {
    engine::WeakHandle<mainAd> self(this);
    scheduleOnce(
        [self, animation] {
            mainAd* layer = self.get();
            if (!layer) return;
            bool isNotice = animation == noticeIn;
            // A notice closed before it came in stays out.
            if (isNotice && !layer->noticeUp) return;
            // So does what the server's answer brings while the exit popup is open: it
            // would come in under the popup, in the way of its buttons.
            if (layer->exitPopup.isOpen()) {
                layer->noticeUp = false;
                settings().setBool(keys::isAdShowing, false);
                return;
            }
            if (isNotice) layer->noticeInView = true;
            layer->adTimeline->play(animation, false);
        },
        comeInSeconds, comeInTimer);
}

void mainAd::playPolicyOut() {
    // Only a notice in view goes out: played on one that is not, the animation would
    // bring it back to the middle of the screen and slide it away again.
    if (!noticeInView) return;
    noticeInView = false;
    adTimeline->play(noticeOut, false);
}

void mainAd::showPrivacyButtonByFlags() {
    if (privacyButton && !(!flag1 && flag2)) privacyButton->setVisible(true);
}

void mainAd::closePanel(bool openItsApp) {
    disableSceneTouch();
    adTimeline->play(panelOut, false);
    reopenGateAfter(reopenSeconds);
    engine::WeakHandle<mainAd> self(this);
    scheduleOnce(
        [self, openItsApp] {
            mainAd* layer = self.get();
            if (!layer) return;
            if (openItsApp) bridge::openStorePage(layer->panelStoreId);
            settings().setBool(keys::isAdShowing, false);
        },
        reopenSeconds, panelGoneTimer);
}

void mainAd::openNotice() {
    disableSceneTouch();
    if (privacyButton) privacyButton->setVisible(false);
    if (noticeLink) noticeLink->setVisible(true);
    noticeInView = true;
    adTimeline->play(noticeIn, false);
    settings().setBool(keys::isAdShowing, true);
    noticeUp = true;
    // The gate stays closed while the notice is up (reopenGateAfter waits for it to go).
    reopenGateAfter(reopenSeconds);
}

void mainAd::closeNotice() {
    disableSceneTouch();
    showPrivacyButtonByFlags();
    noticeUp = false;
    if (noticeLink) noticeLink->setVisible(false);
    playPolicyOut();
    reopenGateAfter(reopenSeconds);
    scheduleOnce([] { settings().setBool(keys::isAdShowing, false); }, reopenSeconds, noticeGoneTimer);
}

void mainAd::openExitPopup() {
    unschedule(reopenTimer);
    exitPopup.open();
    hideBannerOverMenu();
    showPrivacyButtonByFlags();
    noticeUp = false;
    playPolicyOut();
    disableSceneTouch();
    setMenuEnabled(false);
}

void mainAd::closeExitPopup() {
    exitPopup.close();
    reopenGateAfter(reopenSeconds);
}

void mainAd::reopenGateAfter(float seconds) {
    engine::WeakHandle<mainAd> self(this);
    scheduleOnce(
        [self] {
            mainAd* layer = self.get();
            // The exit popup and the privacy notice keep the menu still while they are up.
            if (!layer || layer->exitPopup.isOpen() || layer->noticeUp) return;
            enableSceneTouch();
            layer->setMenuEnabled(true);
        },
        seconds, reopenTimer);
}

void mainAd::setMenuEnabled(bool enabled) {
    if (engine::Menu* menu = menu_.get()) menu->setEnabled(enabled);
}

void mainAd::hideBannerOverMenu() {
    bridge::NDKHelper::sendMessage("hideAd");
    if (engine::Node* layer = layer_.get()) layer->setScaleY(1.0f);
}

// --- touches -------------------------------------------------------------------------------------

void mainAd::touchBegan(engine::Touch* touch) {
    const engine::Vec2 world = touch->location;
    if (exitPopup.isOpen()) {
        // Nothing under the popup answers while it is open, the panel included (it
        // would take the popup's "no", which lies within its box).
        exitPopupTapped(world);
        return;
    }
    if (isPanelUp() && bridge::touches(panelCross, world)) {
        closePanel(false);
        return;
    }
    // What leads out of the game (a store page, the privacy page) waits for a grown-up.
    engine::WeakHandle<mainAd> self(this);
    if (isPanelUp() && bridge::touches(panel, world)) {
        GrownUpCheck::ask([self] {
            if (mainAd* layer = self.get()) layer->closePanel(true);
        });
        return;
    }
    if (shown(newApps) && !noticeUp && bridge::touches(newApps, world)) {
        // The app shown when the thumbnail was touched.
        std::string storeId = newAppIds[size_t(thumbIndex)];
        GrownUpCheck::ask([self, storeId] {
            mainAd* layer = self.get();
            if (!layer) return;
            disableSceneTouch();
            bridge::openStorePage(storeId);
            layer->reopenGateAfter(reopenSeconds);
        });
        return;
    }
    if (shown(privacyButton) && bridge::touches(privacyButton, world)) {
        openNotice();
        return;
    }
    // The notice's buttons, in the notice's own space, and only while it is in view.
    bool noticeAnswers = !shown(privacyButton) && noticeInView;
    if (noticeAnswers && (bridge::touches(noticeCross, world) || bridge::touches(noticeOk, world))) {
        closeNotice();
        return;
    }
    if (noticeAnswers && shown(noticeLink) && bridge::touches(noticeLink, world)) {
        GrownUpCheck::ask([self] {
            if (mainAd* layer = self.get()) layer->openPrivacyPage();
        });
        return;
    }
}

void mainAd::openPrivacyPage() {
    if (noticeLink) noticeLink->setVisible(false);
    engine::logLine("current opacity = %d", noticeLink ? int(noticeLink->opacity()) : 0);
    disableSceneTouch();
    engine::logLine("me clicked");
    engine::OpenUrl::open(LAGOONETTE_PRIVACY_PAGE);
    reopenGateAfter(linkReopenSeconds);
    noticeUp = false;
    playPolicyOut();
    showPrivacyButtonByFlags();
    scheduleOnce([] { settings().setBool(keys::isAdShowing, false); }, linkReopenSeconds, noticeGoneTimer);
}

bool mainAd::exitPopupTapped(engine::Vec2 world) {
    ExitPopup::Button button = exitPopup.buttonAt(world);
    if (button == ExitPopup::Button::None) return false;
    if (button == ExitPopup::Button::Yes) {
        // Once a grown-up has said so: then at once, no sound. The host ends the loop
        // and writes the settings.
        GrownUpCheck::ask([] { engine::Stage::instance().end(); });
        return true;
    }
    std::string storeId = exitPopup.storeIdOf(button);
    if (storeId.empty()) {  // no
        closeExitPopup();
        hideBannerOverMenu();
        return true;
    }
    // A store page: a grown-up first; the popup closes the main menu's way only then.
    engine::WeakHandle<mainAd> self(this);
    GrownUpCheck::ask([self, storeId] {
        if (mainAd* layer = self.get()) {
            layer->closeExitPopup();
            layer->hideBannerOverMenu();
        }
        bridge::openStorePage(storeId);
    });
    return true;
}

// --- the back key ------------------------------------------------------------------------------

void mainAd::backPressed() {
    auto& stage = engine::Stage::instance();
    if (!exitPopup.isBuilt() || gone || !isRunning() || stage.inTransition() || scene() != stage.runningScene())
        return;
    if (GrownUpCheck::isUp()) return;  // the back key is the grown-up check's: it goes
    const bool anyPicture = panelDownloaded || thumbDownloaded;
    const bool privacyButtonHidden = !shown(privacyButton);
    // 1. A panel in view goes.
    if (isPanelUp() && anyPicture) {
        closePanel(false);
        return;
    }
    // 2. and 3. With nothing to promote the notice takes the first presses.
    if (privacyButtonHidden && !anyPicture && !firstBackDone) {
        firstBackDone = true;
        closeNotice();
        return;
    }
    if (privacyButtonHidden && !anyPicture && secondBackPending) {
        secondBackPending = false;
        closeNotice();
        return;
    }
    // 4. An open exit popup closes.
    if (exitPopup.isOpen()) {
        closeExitPopup();
        if (isOnMain || settings().getBool(keys::isOnLoading, false)) hideBannerOverMenu();
        return;
    }
    // 5. A notice still up goes the usual way (its gate reopens); else the exit popup opens.
    if (noticeUp) {
        closeNotice();
        return;
    }
    openExitPopup();
}
