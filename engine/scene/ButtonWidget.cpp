/*
 * Turns touches into button looks and callback events. The listener made in init tests the finger
 * against the box, records the result in highlighted_, then calls showLook before deliver, so the
 * callback already sees the new look. showLook picks one of three pictures from enabled_ and
 * highlighted_, or asks draw for a darker tint. The box size is held in buttonSize_, apart from
 * the sprite's own size, so that a picture change cannot alter where touches land.
 */
#include "engine/scene/ButtonWidget.h"

namespace engine {

namespace {
constexpr float kPressedDim = 0.8f;   // pressed look without a pressed picture
constexpr float kDisabledDim = 0.55f;  // disabled look without a disabled picture
}  // namespace

ButtonWidget* ButtonWidget::create(std::string_view normal, std::string_view pressed, std::string_view disabled) {
    ButtonWidget* button = createNode<ButtonWidget>();
    if (!button) return nullptr;
    button->setNormalPicture(normal);
    button->setPressedPicture(pressed);
    button->setDisabledPicture(disabled);
    return button;
}

ButtonWidget::~ButtonWidget() {
    if (listener_) EventDispatcher::instance().removeEventListener(listener_.get());
}

bool ButtonWidget::init() {
    if (!Sprite::init()) return false;
    listener_ = TouchListener::create();
    listener_->swallowTouches = true;
    // The listener dies with the button (destructor), so `this` stays valid in it.
    listener_->onTouchBegan = [this](Touch* touch) {
        if (!enabled_ || !hitTest(touch->location)) return false;
        highlighted_ = true;
        showLook();
        deliver(TouchEvent::Began);
        return true;
    };
    // Sliding off the button restores the unpressed look and sliding back presses it again; Moved
    // is delivered in both cases.
    listener_->onTouchMoved = [this](Touch* touch) {
        bool inside = enabled_ && hitTest(touch->location);
        if (inside != highlighted_) {
            highlighted_ = inside;
            showLook();
        }
        deliver(TouchEvent::Moved);
    };
    listener_->onTouchEnded = [this](Touch* touch) {
        // Tested again at the lifting point. A button disabled during a touch gives false here, so
        // that touch finishes as Cancelled.
        bool inside = enabled_ && hitTest(touch->location);
        highlighted_ = false;
        showLook();
        deliver(inside ? TouchEvent::Ended : TouchEvent::Cancelled);
    };
    listener_->onTouchCancelled = [this](Touch*) {
        highlighted_ = false;
        showLook();
        deliver(TouchEvent::Cancelled);
    };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

void ButtonWidget::deliver(TouchEvent event) {
    if (!callback_) return;
    RefPtr<ButtonWidget> keep(this);   // the callback may take the button out of the tree
    TouchCallback callback = callback_;  // and may replace itself
    callback(this, event);
}

void ButtonWidget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled_) highlighted_ = false;
    showLook();
}

void ButtonWidget::setSwallowTouches(bool swallow) {
    if (listener_) listener_->swallowTouches = swallow;
}

ButtonWidget::Picture ButtonWidget::loadPicture(std::string_view name) {
    Picture picture;
    picture.name = name;
    if (name.empty()) return picture;
    // The sprite-frame cache is asked first, so a frame wins over a file of the same name.
    if (SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(name)) {
        picture.frame = frame;
        picture.texture = frame->texture();
    } else {
        picture.texture = TextureCache::instance().addImage(name);  // placeholder when missing
    }
    return picture;
}

void ButtonWidget::setNormalPicture(std::string_view picture) {
    normal_ = loadPicture(picture);
    if (!customSize_) {
        // The frame's original size is preferred to the size of its texture; with neither, the box
        // is a default Size.
        Size size;
        if (normal_.frame) size = normal_.frame->originalSize();
        else if (normal_.texture) size = normal_.texture->contentSize();
        buttonSize_ = size;
    }
    // shown_ points at the member, whose address stays the same when its contents are replaced.
    // Without this reset showLook would see no change and keep the old picture.
    shown_ = nullptr;
    showLook();
}

void ButtonWidget::setPressedPicture(std::string_view picture) {
    pressed_ = loadPicture(picture);
    shown_ = nullptr;
    showLook();
}

void ButtonWidget::setDisabledPicture(std::string_view picture) {
    disabled_ = loadPicture(picture);
    shown_ = nullptr;
    showLook();
}

void ButtonWidget::showLook() {
    const Picture* want = &normal_;
    dimmed_ = false;
    if (!enabled_) {
        if (!disabled_.empty()) {
            want = &disabled_;
        } else {
            dimmed_ = true;
            dimFactor_ = kDisabledDim;
        }
    } else if (highlighted_) {
        // A pressed picture that is the normal one gives no feedback by itself.
        if (!pressed_.empty() && pressed_.name != normal_.name) {
            want = &pressed_;
        } else {
            dimmed_ = true;
            dimFactor_ = kPressedDim;
        }
    }
    // The tint fields are already set by now, so a press without its own picture changes the
    // dimming and needs no picture switch.
    if (want == shown_) return;
    shown_ = want;
    // Marks size changes made during the switch as coming from the picture, so setContentSize does
    // not record them as a custom size.
    switching_ = true;
    if (want->frame) setSpriteFrame(want->frame.get(), want->name);
    else setTexture(want->texture.get(), want->name);
    switching_ = false;
}

void ButtonWidget::setContentSize(Size size) {
    if (!switching_) {
        customSize_ = true;
        buttonSize_ = size;
    }
    // Passes on the stored box rather than the argument: during a picture switch the picture's own
    // size is dropped.
    Node::setContentSize(buttonSize_);
}

bool ButtonWidget::hitTest(Vec2 world) const {
    for (const Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    Affine transform = nodeToWorldTransform();
    // A zero determinant, as from a scale of 0, leaves no inverse to bring the point into node
    // space.
    if (transform.a * transform.d - transform.b * transform.c == 0) return false;
    Vec2 local = transform.inverse().apply(world);
    Size size = contentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

void ButtonWidget::draw(DrawList& list, const Affine& world, uint8_t opacity) {
    if (!dimmed_) {
        Sprite::draw(list, world, opacity);
        return;
    }
    // Tint for this draw only: the node's own colour stays what the game set.
    Color3 own = color();
    // Scales each channel and cuts off the fraction: 200 becomes 160 when pressed and 110 when
    // disabled. The saved colour is put back right after the draw.
    setColor(Color3{uint8_t(own.r * dimFactor_), uint8_t(own.g * dimFactor_), uint8_t(own.b * dimFactor_)});
    Sprite::draw(list, world, opacity);
    setColor(own);
}

}  // namespace engine
