#include "bridge/ExitPopup.h"

#include <optional>

#include "app/SettingsKeys.h"
#include "bridge/PromotedApps.h"
#include "bridge/Promotion.h"
#include "bridge/PromotionIndex.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/FileLookup.h"
#include "engine/content/SceneFile.h"
#include "engine/content/Timeline.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/scene/Sprite.h"
#include "engine/store/Settings.h"
#include "services/Animations.h"

namespace {

// The exit picture: four apps in 2 x 2 cells, a row of two on show at a time.
constexpr bridge::PictureGrid exitGrid{2, 2};

}  // namespace

// With no downloaded picture the popup is built, and built called, before this returns; otherwise
// both wait for the answer. built comes last, so it finds the nodes and the back key ready. finish
// uses this but the waiting callback tests the layer's handle, so the popup has to live as long as
// the layer.
void ExitPopup::buildFor(engine::Node* layer, std::function<void()> backPressed, std::function<void()> built) {
    auto finish = [this, layer, backPressed = std::move(backPressed), built = std::move(built)](bool promotional) {
        // An answer may arrive after forget() or once a popup exists; neither case may build
        // another.
        if (forgotten_ || root_) return;
        build(layer, promotional);
        listenToTheBackKey(backPressed);
        if (built) built();
    };
    if (!engine::Settings::instance().getBool(app::keys::downloadExitImageComplete, false)) {
        finish(false);
        return;
    }
    // The stored index and picture are used only while the server still answers.
    engine::WeakHandle<engine::Node> alive(layer);
    Promotion::instance()->askAgain(Promotion::Index::Exit, [alive, finish](bool answered) {
        if (alive.alive()) finish(answered);
    });
}

// The key is passed on whether the popup is open or closed, so backPressed has to tell the two
// apart where it matters.
void ExitPopup::listenToTheBackKey(std::function<void()> backPressed) {
    backKey_ = engine::KeyboardListener::create();
    backKey_->onKeyPressed = [backPressed = std::move(backPressed)](engine::KeyCode key) {
        if (key == engine::KeyCode::Back && backPressed) backPressed();
    };
    engine::EventDispatcher::instance().addEventListenerWithFixedPriority(backKey_.get(), backKeyPriority);
}

ExitPopup::~ExitPopup() { letGo(true); }

// The open_ test makes this harmless to repeat: after forget() has released an open popup, the
// destructor finds open_ false and does not lower the count a second time. grantAsked goes
// straight to releaseSceneTouch: false from close(), true when the popup is going away.
void ExitPopup::letGo(bool grantAsked) {
    if (!open_) return;
    open_ = false;
    --openPopups_;
    Animations::releaseSceneTouch(grantAsked);
}

void ExitPopup::forget() {
    letGo(true);
    forgotten_ = true;
    engine::EventDispatcher::instance().removeEventListener(backKey_.get());
    backKey_ = nullptr;
}

void ExitPopup::build(engine::Node* layer, bool promotional) {
    if (root_ || !layer) return;
    namespace keys = app::keys;
    auto& settings = engine::Settings::instance();
    std::optional<bridge::ExitIndex> index;
    std::string picture;
    if (promotional) {
        index = bridge::parseExitIndex(settings.getString(keys::rulesExitMetaResponce, std::string(keys::noValue)));
        picture = settings.getString(keys::exitImagePath, std::string(keys::noValue));
        bool pictureThere = picture != keys::noValue && !engine::FileLookup::instance().fullPath(picture).empty();
        if (!index || !pictureThere) {
            engine::logLine("exit popup: %s; the plain popup instead",
                            !index ? "the stored exit index is not usable" : "no exit picture on the device");
            promotional = false;
        }
    }
    promotional_ = promotional;
    const char* file = promotional ? promotionalFile : plainFile;

    root_ = engine::SceneFile::createNode(file);
    root_->setName(promotional ? "exitPopupApps" : "exitPopup");
    root_->setPosition(engine::kDesignCentre);
    root_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root_->setGlobalZOrder(20.0f);
    layer->addChild(root_, 0);
    timeline_ = engine::SceneFile::createTimeline(file);
    root_->runAction(timeline_);
    timeline_->gotoFrameAndPause(0);
    // Closed, the popup is not shown at all: its closed pose lies above the screen, but
    // a layer squeezed under a tall banner would pull it down into view. It shows from
    // the moment it opens until it has slid out again.
    root_->setVisible(false);
    timeline_->setAnimationEndCallback("exitOut", [root = root_] { root->setVisible(false); });

    panel_ = root_->findDescendant("text");
    engine::Node* buttons = panel_ ? panel_ : root_;
    yes_ = buttons->childByName("yes");
    no_ = buttons->childByName("no");
    if (!promotional) return;
    rateUs_ = buttons->childByName("rateus");
    for (int i = 0; i < 2; ++i) {
        apps_[i] = dynamic_cast<engine::Sprite*>(buttons->childByName(i == 0 ? "exitAd_0" : "exitAd_1"));
        bridge::showPicture(apps_[i], picture, exitGrid);
    }
    storeIds_ = index->exitStoreIds;
    showRow(0);
}

// row_ must change together with the cells, since storeIdOf uses it to name the app that is on
// show.
void ExitPopup::showRow(int row) {
    row_ = row;
    for (int column = 0; column < 2; ++column) bridge::showCell(apps_[column], exitGrid, column, row);
}

void ExitPopup::open() {
    if (!root_ || open_) return;
    if (promotional_) showRow(engine::Random::between(0, 1));
    // Fingers already on the scene let go (a carried tool goes home): nothing beneath
    // the popup goes on with what they were doing.
    engine::EventDispatcher::instance().cancelAllTouches();
    open_ = true;
    ++openPopups_;
    Animations::holdSceneTouch();
    root_->setVisible(true);
    timeline_->play("exitIn", false);
}

// Touches are released before the slide out starts, so the scene does not wait for the animation.
void ExitPopup::close() {
    if (!root_ || !open_) return;
    letGo(false);
    timeline_->play("exitOut", false);
}

// The first hit wins: where areas overlap, No comes before the others and Yes comes last.
ExitPopup::Button ExitPopup::buttonAt(engine::Vec2 world) const {
    // The closed pose keeps the panel off screen, but a closed popup answers nothing
    // whatever its pose: its buttons may be sliding out under the finger.
    if (!open_) return Button::None;
    if (bridge::touches(no_, world)) return Button::No;
    if (bridge::touches(rateUs_, world)) return Button::RateUs;
    if (bridge::touches(apps_[0], world)) return Button::LeftApp;
    if (bridge::touches(apps_[1], world)) return Button::RightApp;
    if (bridge::touches(yes_, world)) return Button::Yes;
    return Button::None;
}

// Ids lie row by row, two to a row: with row_ 1, the left app is entry 2 and the right app entry
// 3. Buttons that lead to no store give an empty string.
std::string ExitPopup::storeIdOf(Button button) const {
    switch (button) {
        case Button::RateUs:
            return std::string(bridge::kOwnStoreId);
        case Button::LeftApp:
            return storeIds_[size_t(row_) * 2];
        case Button::RightApp:
            return storeIds_[size_t(row_) * 2 + 1];
        default:
            return {};
    }
}
