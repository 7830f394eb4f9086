// The exit menu: the layer the hub, every activity and the photo scene add for the
// device back key (Escape or Backspace on the desktop). Back opens the exit popup
// (ExitPopup: yes, no and, with the promotion's exit picture, rate-us and two apps)
// and closes it again. Yes ends the game; no closes the popup; rate-us and an app
// close it and open their store page.
//
//   addChild(exitMenu::createExitMenu(hubMenu, this), 100);
//
// While the popup is open the scene's touch gate is closed and the scene's menu (if
// any) is off, so nothing of the scene answers a finger; both come back 0.5 s after
// the popup closes, unless it has opened again by then; nothing built beneath it
// meanwhile (the level-complete popup) opens the gate under it.
//
// Over an activity's loading screen the popup opens in front of the cover, whose
// touches stay the cover's except for the popup's buttons. The banner stays away while
// the popup is open, also when the screen goes meanwhile; the popup's close brings it
// back and squeezes the layer below it (or keeps it away while the screen is still up).
//
// The layer and the menu it serves are the caller's (held weakly, not owned); the
// popup's nodes are this layer's children. The dispatcher owns the listeners; the
// keyboard listener goes with the layer.
#pragma once

#include "bridge/ExitPopup.h"
#include "bridge/loadAd.h"
#include "engine/base/Ref.h"

namespace engine {
class Menu;
struct Touch;
}  // namespace engine

class exitMenu : public loadAd {
public:
    // An exit menu for `layer` (the scene layer it is added to); `menu` may be nullptr.
    // The caller adds the result to its scene. Nothing when it cannot be built.
    static exitMenu* createExitMenu(engine::Menu* menu, engine::Node* layer);
    exitMenu(engine::Menu* menu, engine::Node* layer);
    const char* className() const override { return "exitMenu"; }
    // Reads the promotion keys, asks for the links again, puts the banner in place and
    // builds the popup: the plain one at once without the exit picture, else once the
    // server has answered (the plain one when it does not).
    bool init() override;
    void onExit() override;

    // The back key: opens a closed popup, closes an open one. Not heard before the
    // popup is built, nor while the layer's scene is not the one on show.
    void backPressed();
    void openExitMenu();
    void closeExitMenu();
    bool isOpen() const { return popup_.isOpen(); }
    const ExitPopup& popup() const { return popup_; }

    // Seconds from closing the popup to the touch gate and the menu working again.
    static constexpr float reopenSeconds = 0.5f;
private:
    void touchBegan(engine::Touch* touch);
    // The banner after the popup: shown and the layer squeezed below it, except on the
    // main menu and over the loading screen, where it stays hidden.
    void placeBanner();
    engine::Node* servedLayer() const { return layer_.get(); }

    engine::WeakHandle<engine::Menu> menu_;   // not owned
    engine::WeakHandle<engine::Node> layer_;  // not owned
    ExitPopup popup_;
    bool isOnMain_ = false;     // "isOnMain" as read when built
    bool isOnLoading_ = false;  // "isOnLoading" as last read
};
