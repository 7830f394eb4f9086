// The popup that asks whether to leave the game: "exitMenu.csb" with yes and no, or,
// when the promotion's exit picture is on the device, "exitMenuLand.csb" with yes, no,
// rate-us and two of the publisher's apps (one row of the exit picture). The exit menu
// of the hub, the activities and the photo scene and the main menu's promotion layer
// build it and hit-test it the same way; each opens, closes and answers it by its own
// rules.
//
//   popup.buildFor(this, [self] { ... the back key ... });  // closed: frame 0
//   popup.open();                     // a row of apps picked at random, "exitIn"
//   switch (popup.buttonAt(touch->location)) { ... }
//
// The popup's nodes are children of the layer it is built into, and its timeline runs
// on their root; the members only point at them (not owned) and live as long as that
// layer. The buttons answer only while the popup is open, and while it is open it
// holds the scene's touch gate shut (Animations::holdSceneTouch): nothing built or
// answered beneath it meanwhile opens the gate under it.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"

namespace engine {
class Node;
class Sprite;
class Timeline;
}  // namespace engine

class ExitPopup {
public:
    enum class Button { None, No, RateUs, LeftApp, RightApp, Yes };

    ExitPopup() = default;
    ExitPopup(const ExitPopup&) = delete;
    ExitPopup& operator=(const ExitPopup&) = delete;
    ~ExitPopup();

    // Builds the popup into `layer` the way both menus do: without the exit picture
    // ("downloadExitImageComplete" false) the plain one at once, else the one with the
    // apps once the server has answered again (the plain one when it does not). From
    // then on the back key (a fixed priority of 3, whatever the scene graph holds) calls
    // `backPressed`; `built` runs once the popup is there. Both run only while `layer`
    // lives and until `forget`.
    void buildFor(engine::Node* layer, std::function<void()> backPressed, std::function<void()> built = {});
    // The layer is going: nothing more is built, the back key is no longer heard and an
    // open popup lets go of the gate (opening it if the next scene asked meanwhile).
    void forget();
    // True while some exit popup is open (the banner stays away until it closes).
    static bool anyOpen() { return openPopups_ > 0; }

    bool isBuilt() const { return root_ != nullptr; }
    bool isPromotional() const { return promotional_; }
    bool isOpen() const { return open_; }
    // The row of the exit picture shown: 0 (apps 1 and 2) or 1 (apps 3 and 4).
    int row() const { return row_; }

    // Closed -> open: the promotional variant shows a row picked at random; "exitIn".
    void open();
    // Open -> closed: "exitOut".
    void close();
    // The button under the design-space point `world` (tested in the panel's space, in
    // the order no, rate-us, left app, right app, yes); None while the popup is closed.
    Button buttonAt(engine::Vec2 world) const;
    // The store id a button leads to: the game's own for rate-us, the app of the row
    // on show for the two apps; "" for the others.
    std::string storeIdOf(Button button) const;

    static constexpr const char* plainFile = "exitMenu.csb";
    static constexpr const char* promotionalFile = "exitMenuLand.csb";
    static constexpr int backKeyPriority = 3;

private:
    // Builds the popup into `layer` at the design centre, anchor (0.5, 0.5), global drawing
    // order 20, z 0, closed. With `promotional` the variant with the apps, from the
    // stored exit index ("rulesExitMetaResponce") and the picture at "exitImagePath";
    // when either is not usable the plain variant is built instead. Once only.
    void build(engine::Node* layer, bool promotional);
    void showRow(int row);
    void listenToTheBackKey(std::function<void()> backPressed);
    void letGo(bool grantAsked);

    // Not owned: nodes of the layer's scene graph, the timeline of its root's actions.
    engine::Node* root_ = nullptr;
    engine::Node* panel_ = nullptr;  // "text": the buttons' parent
    engine::Node* yes_ = nullptr;
    engine::Node* no_ = nullptr;
    engine::Node* rateUs_ = nullptr;
    std::array<engine::Sprite*, 2> apps_{};  // "exitAd_0", "exitAd_1"
    engine::Timeline* timeline_ = nullptr;
    // Shared with the dispatcher, which may drop it first (every listener goes when a
    // scene leaves); kept so that `forget` can take it away.
    engine::RefPtr<engine::KeyboardListener> backKey_;
    std::array<std::string, 4> storeIds_;  // row 0: left, right; row 1: left, right
    bool promotional_ = false;
    bool open_ = false;
    bool forgotten_ = false;
    int row_ = 0;
    static inline int openPopups_ = 0;
};
