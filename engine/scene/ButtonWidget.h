// A button from a scene file: a sprite showing its normal, pressed or disabled picture,
// reporting touches on it to one callback (began, moved, ended, cancelled). When made it
// registers its own one-at-a-time touch listener with its scene-graph priority (front-
// most first, heard only while it runs in the running scene); a touch that begins on
// the visible, enabled button is claimed and swallowed, so nodes behind it do not hear
// it. The button owns its listener (gone with the button, or with "remove every
// listener") and keeps its pictures alive.
//
// The box is the normal picture's size unless a content size was set. Without a
// pressed picture of its own the pressed look is the normal picture a little darker;
// without a disabled picture the disabled look is the normal picture greyed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ButtonWidget : public Sprite {
public:
    enum class TouchEvent { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(ButtonWidget* sender, TouchEvent event)>;

    // Pictures are paths for the file lookup (or sprite-frame names); "" for none.
    static ButtonWidget* create(std::string_view normal, std::string_view pressed = {},
                                std::string_view disabled = {});
    ButtonWidget() = default;
    ~ButtonWidget() override;

    const char* className() const override { return "Button"; }
    bool init() override;

    // The one touch callback; a new one replaces the old, nullptr removes it. Began
    // comes with the claim; ended only when the finger lifts inside the button, else
    // cancelled.
    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }

    // A disabled button shows its disabled look and claims no touch.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // A finger is down on it and inside it.
    bool isHighlighted() const { return highlighted_; }
    // Off: a claimed touch still reaches the listeners behind the button.
    void setSwallowTouches(bool swallow);

    void setNormalPicture(std::string_view picture);
    void setPressedPicture(std::string_view picture);
    void setDisabledPicture(std::string_view picture);
    const std::string& normalPicture() const { return normal_.name; }
    const std::string& pressedPicture() const { return pressed_.name; }
    const std::string& disabledPicture() const { return disabled_.name; }

    // True when `world` (design space) lies in the button's box and the button and all
    // its ancestors are visible. A button scaled to 0 is never hit.
    bool hitTest(Vec2 world) const;
    TouchListener* touchListener() const { return listener_.get(); }

    void setContentSize(Size size) override;
    void draw(DrawList& list, const Affine& world, uint8_t opacity) override;

private:
    struct Picture {
        std::string name;
        RefPtr<Texture> texture;
        RefPtr<SpriteFrame> frame;
        bool empty() const { return name.empty(); }
    };
    static Picture loadPicture(std::string_view name);
    void showLook();
    void deliver(TouchEvent event);

    Picture normal_, pressed_, disabled_;
    const Picture* shown_ = nullptr;
    RefPtr<TouchListener> listener_;
    TouchCallback callback_;
    Size buttonSize_;
    bool customSize_ = false;
    bool switching_ = false;  // a picture change is setting the content size
    bool enabled_ = true;
    bool highlighted_ = false;
    bool dimmed_ = false;  // the shown look is the normal picture tinted down
    float dimFactor_ = 1;
};

}  // namespace engine
