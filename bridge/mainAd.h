// The main menu's promotion layer ("mainAd.csb"): by the rules of the panel index it
// brings in a big panel for one of the publisher's apps, a thumbnail that shows four
// new apps in turn (a cell every 0.7 s) and a privacy notice with a link to the
// publisher's privacy page; it builds the main menu's exit popup (ExitPopup, as the
// exit menu's) and answers the back key on the main menu. A tap on a promoted app opens
// its store page.
//
//   promoLayer = mainAd::createmainAd(nullptr, this);   // the main menu, added at z 30
//
// Without a panel index (offline, a failed request, nothing stored) the privacy notice
// comes in by itself and there is no panel and no thumbnail. While the panel, the
// notice or the exit popup is in view the scene's touch gate is closed on each change
// and reopens 0.5 s after it, unless the exit popup has opened meanwhile.
//
// The layer and the menu it serves are the caller's (held weakly, not owned); the
// panel's and the popup's nodes are this layer's children, the members only point at
// them. The dispatcher owns the listeners; the keyboard listener goes with the layer.
#pragma once

#include <array>
#include <string>

#include "bridge/ExitPopup.h"
#include "bridge/loadAd.h"
#include "engine/base/Ref.h"

namespace engine {
class Menu;
class Sprite;
class Timeline;
struct Touch;
}  // namespace engine

namespace bridge {
struct PanelIndex;
}

class mainAd : public loadAd {
public:
    // The promotion layer for `layer` (the main menu); `menu` may be nullptr. Nothing
    // when it cannot be built.
    static mainAd* createmainAd(engine::Menu* menu, engine::Node* layer);
    mainAd(engine::Menu* menu, engine::Node* layer);
    const char* className() const override { return "mainAd"; }
    bool init() override;
    void onExit() override;

    // Starts the thumbnail's turn: every 0.7 s the next cell (0, 1, 2, 3, 0, ...).
    void animateNewApps();
    // The back key on the main menu (the rules in mainAd.cpp).
    void backPressed();

    bool isPanelUp() const;
    bool isNoticeUp() const { return noticeUp; }
    bool isExitOpen() const { return exitPopup.isOpen(); }
    int shownNewApp() const { return thumbIndex; }
    const ExitPopup& popup() const { return exitPopup; }

    static constexpr const char* sceneFile = "mainAd.csb";
    // The thumbnail's turn, and the waits before the gate reopens.
    static constexpr float newAppSeconds = 0.7f;
    static constexpr float reopenSeconds = 0.5f;
    static constexpr float linkReopenSeconds = 0.2f;
    static constexpr float firstOpenSeconds = 1.0f;
    // The wait before a panel or the notice comes in.
    static constexpr float comeInSeconds = 0.1f;

private:
    // The steps of init(), in order.
    void buildPanels();
    void readWhatIsDownloaded();
    void listenToTouches();
    void askForPanelIndex();
    void buildExitPopup();
    void showDefaultNotice();
    void applyPanelIndex(const bridge::PanelIndex& index);
    void showThumbnail();

    void touchBegan(engine::Touch* touch);
    // Returns true when the exit popup had a button under the point.
    bool exitPopupTapped(engine::Vec2 world);
    // The notice's link, once a grown-up has passed the check.
    void openPrivacyPage();
    void openExitPopup();
    void closeExitPopup();
    void closePanel(bool openItsApp);
    void openNotice();
    void closeNotice();
    void playComingIn(const char* animation);
    void playPolicyOut();
    void showPrivacyButtonByFlags();
    // Opens the gate after `seconds` (and the menu works again), unless the exit popup
    // is open by then; a later call replaces a pending one.
    void reopenGateAfter(float seconds);
    void setMenuEnabled(bool enabled);
    void hideBannerOverMenu();

    engine::WeakHandle<engine::Menu> menu_;   // not owned
    engine::WeakHandle<engine::Node> layer_;  // not owned
    // Not owned: nodes of this layer's scene graph, the timeline of their root.
    engine::Node* adRoot = nullptr;
    engine::Timeline* adTimeline = nullptr;
    engine::Sprite* panel = nullptr;           // "ad"
    engine::Node* panelCross = nullptr;        // "ad/cross"
    engine::Sprite* newApps = nullptr;         // "newImg"
    engine::Node* newAppsFrame = nullptr;      // "newImg/newAppImages"
    engine::Node* privacyButton = nullptr;     // "privacyBtn"
    engine::Node* notice = nullptr;            // "modal"
    engine::Node* noticeCross = nullptr;       // "modal/cross"
    engine::Node* noticeLink = nullptr;        // "modal/link"
    engine::Node* noticeOk = nullptr;          // "modal/btnOk"
    ExitPopup exitPopup;

    bool isOnMain = false;         // "isOnMain" as read when built
    bool panelDownloaded = false;  // "downloadAdImageComplete" as read when built
    bool thumbDownloaded = false;  // "downloadThumbImageComplete" as read when built
    bool flag1 = false, flag2 = true;  // records 1 and 2 of the panel index
    bool noticeUp = false;
    bool noticeInView = false;     // "policyInComing" played last, not "policyOutGoing"
    bool firstBackDone = false;
    bool secondBackPending = true;
    int thumbIndex = 0;
    std::string panelStoreId;
    std::array<std::string, 4> newAppIds;
    bool gone = false;             // the layer has left the scene graph
};
