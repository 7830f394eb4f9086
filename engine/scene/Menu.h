// Menus of image buttons. A MenuItem is a node that can be selected (finger down on
// it), activated (finger lifted on it: its callback runs) and disabled; a
// MenuItemImage shows its normal, selected or disabled picture accordingly. A Menu
// is the node that holds items and listens to touches through the event dispatcher
// with its own scene-graph priority (front-most first), while it runs: it claims
// and swallows a touch that goes down on an enabled, visible item.
//
// The menu owns its items (children); each item owns its pictures (children). The
// callback gets the item that was pressed; it may remove the menu or leave the scene.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;
    static MenuItem* create(Callback callback);
    MenuItem() = default;

    const char* className() const override { return "MenuItem"; }
    bool init() override;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    // Finger down on the item / moved off it / lifted on it (runs the callback when
    // the item is enabled).
    virtual void selected();
    virtual void unselected();
    virtual void activate();

protected:
    // Shows the picture of the current state (image items).
    virtual void updateLook() {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    // `selected` and `disabled` may be "" (the normal picture stands in).
    static MenuItemImage* create(std::string_view normal, std::string_view selected, Callback callback);
    static MenuItemImage* create(std::string_view normal, std::string_view selected, std::string_view disabled,
                                 Callback callback);
    MenuItemImage() = default;

    const char* className() const override { return "MenuItemImage"; }

    void setNormalImage(std::string_view picture);
    void setSelectedImage(std::string_view picture);
    void setDisabledImage(std::string_view picture);
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selected_; }
    Sprite* disabledImage() const { return disabled_; }
    // The picture on show now.
    Sprite* shownImage() const;

protected:
    void updateLook() override;

private:
    Sprite* replaceImage(Sprite* old, std::string_view picture);

    // Children of this item, not owned separately.
    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

class Menu : public Node {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    Menu() = default;
    ~Menu() override;

    const char* className() const override { return "Menu"; }
    bool init() override;

    void addItem(MenuItem* item) { addChild(item); }
    // A disabled menu ignores touches (its items keep their own flags).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The enabled, visible item under a point of design space, front-most first.
    MenuItem* itemAt(Vec2 designPoint) const;

    void onEnter() override;
    void onExit() override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    bool showsOnScreen() const;

    RefPtr<TouchListener> listener_;
    WeakHandle<MenuItem> pressed_;  // the item under the claimed finger
    int finger_ = -1;               // the claimed finger, -1 for none
    bool enabled_ = true;
};

}  // namespace engine
