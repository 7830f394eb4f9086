/*
 * Turns touches into button presses and swaps button pictures to match. While a menu is running,
 * its listener hands it touches; one finger at a time is claimed in finger_, and pressed_ follows
 * the item under it as the finger slides. Lifting the finger deselects that item and then runs its
 * callback, whereas a cancelled touch, a disabled menu or leaving the scene deselects it without
 * one. Items report each state change through updateLook, where image items choose the child
 * sprite to show.
 */
#include "engine/scene/Menu.h"

namespace engine {

// --- items -------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = createNode<MenuItem>();
    if (item) item->setCallback(std::move(callback));
    return item;
}

bool MenuItem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// Disabling drops the selection too, so an item disabled under a finger does not come back
// highlighted when enabled again.
void MenuItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled_) selected_ = false;
    updateLook();
}

void MenuItem::selected() {
    selected_ = true;
    updateLook();
}

void MenuItem::unselected() {
    selected_ = false;
    updateLook();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or the whole scene): keep both alive.
    RefPtr<MenuItem> keep(this);
    // Runs a copy, because the callback may call setCallback on this item and so replace the
    // function that is still executing.
    Callback callback = callback_;
    callback(this);
}

MenuItemImage* MenuItemImage::create(std::string_view normal, std::string_view selected, Callback callback) {
    return create(normal, selected, {}, std::move(callback));
}

MenuItemImage* MenuItemImage::create(std::string_view normal, std::string_view selected, std::string_view disabled,
                                     Callback callback) {
    MenuItemImage* item = createNode<MenuItemImage>();
    if (!item) return nullptr;
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

// Removing the old picture may delete it, so callers must store the result over their old pointer.
// An empty name yields nullptr, which shownImage treats as "no such picture".
Sprite* MenuItemImage::replaceImage(Sprite* old, std::string_view picture) {
    if (old) removeChild(old);
    if (picture.empty()) return nullptr;
    Sprite* image = Sprite::create(picture);
    // Puts the picture's bottom left corner on the item's origin, so the normal picture exactly
    // fills the content box taken from it.
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(0, 0);
    addChild(image);
    return image;
}

void MenuItemImage::setNormalImage(std::string_view picture) {
    normal_ = replaceImage(normal_, picture);
    setContentSize(normal_ ? normal_->contentSize() : Size());
    // A new sprite starts visible, so the look is refreshed to hide it if another picture is due.
    updateLook();
}

void MenuItemImage::setSelectedImage(std::string_view picture) {
    selected_ = replaceImage(selected_, picture);
    updateLook();
}

void MenuItemImage::setDisabledImage(std::string_view picture) {
    disabled_ = replaceImage(disabled_, picture);
    updateLook();
}

// A disabled item without a disabled picture falls through to the normal one, never to the
// selected one.
Sprite* MenuItemImage::shownImage() const {
    if (!isEnabled() && disabled_) return disabled_;
    if (isEnabled() && isSelected() && selected_) return selected_;
    return normal_;
}

void MenuItemImage::updateLook() {
    Sprite* shown = shownImage();
    for (Sprite* image : {normal_, selected_, disabled_})
        if (image) image->setVisible(image == shown);
}

// --- menu --------------------------------------------------------------------------

Menu* Menu::create() { return createNode<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithItems(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items)
        if (item) menu->addItem(item);
    return menu;
}

Menu::~Menu() {
    // The listener's lambdas hold a bare pointer to this menu, so it must not outlive the menu in
    // the dispatcher.
    if (listener_) EventDispatcher::instance().removeEventListener(listener_.get());
}

bool Menu::init() {
    // The menu spans nothing itself: items are placed in its space, (0, 0) at the
    // menu's position.
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) {
        if (MenuItem* item = pressed_.get()) item->unselected();
        pressed_ = WeakHandle<MenuItem>();
        finger_ = -1;
    }
}

void Menu::onEnter() {
    Node::onEnter();
    EventDispatcher& dispatcher = EventDispatcher::instance();
    // Drops any earlier listener first, so entering twice does not deliver each touch twice.
    if (listener_) dispatcher.removeEventListener(listener_.get());
    listener_ = TouchListener::create();
    listener_->swallowTouches = true;
    listener_->onTouchBegan = [this](Touch* touch) { return touchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch) { touchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch) { touchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch) { touchCancelled(touch); };
    dispatcher.addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Menu::onExit() {
    if (listener_) {
        EventDispatcher::instance().removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    // A finger left claimed here would make touchBegan refuse every touch after the menu is
    // entered again.
    if (MenuItem* item = pressed_.get()) item->unselected();
    pressed_ = WeakHandle<MenuItem>();
    finger_ = -1;
    Node::onExit();
}

// Each node stores only its own visible flag, so a hidden ancestor is found by walking up to the
// root.
bool Menu::showsOnScreen() const {
    for (const Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 designPoint) const {
    const auto& items = children();
    // Children are sorted in drawing order, so walking backwards meets the topmost item first.
    // Only direct children are tested.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->worldBoundingBox().containsPoint(designPoint)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A second finger is refused while the first is held, and a refused touch is not swallowed by
    // this menu.
    if (!enabled_ || finger_ >= 0 || !showsOnScreen()) return false;
    MenuItem* item = itemAt(touch->location);
    if (!item) return false;
    finger_ = touch->id;
    pressed_ = item;
    item->selected();
    return true;
}

// Sliding moves the press: go down on A, slide to empty space (pressed_ becomes null), then onto
// B, and lifting there activates B.
void Menu::touchMoved(Touch* touch) {
    if (touch->id != finger_) return;
    MenuItem* now = itemAt(touch->location);
    MenuItem* before = pressed_.get();
    if (now == before) return;
    if (before) before->unselected();
    pressed_ = now;
    if (now) now->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (touch->id != finger_) return;
    // The claim is cleared before the callback runs, so a callback that removes or disables the
    // menu finds no press left to undo.
    finger_ = -1;
    MenuItem* item = pressed_.get();
    pressed_ = WeakHandle<MenuItem>();
    if (!item) return;
    RefPtr<Menu> keep(this);
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch->id != finger_) return;
    finger_ = -1;
    if (MenuItem* item = pressed_.get()) item->unselected();
    pressed_ = WeakHandle<MenuItem>();
}

}  // namespace engine
