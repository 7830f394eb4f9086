/*
 * Shows the part of a picture that a percentage calls for, and animates that percentage. The
 * setters only store clamped values; filledRect() turns them into a rectangle in node space when
 * asked, and draw() maps that rectangle onto the sprite's texture rect, so the picture is cropped
 * and not squeezed. The sprite serves as a source of texture, rect and colour; the bar adds the
 * quad itself. The actions at the end feed setPercentage() on each update.
 */
#include "engine/scene/ProgressBar.h"

#include <algorithm>

namespace engine {

ProgressBar* ProgressBar::create(std::string_view picture) { return createWithSprite(Sprite::create(picture)); }

ProgressBar* ProgressBar::createWithSprite(Sprite* sprite) {
    ProgressBar* bar = createNode<ProgressBar>();
    if (bar) bar->setSprite(sprite);
    return bar;
}

bool ProgressBar::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is taken once, here, while draw() reads the sprite's texture and rect afresh. A
    // sprite given a picture of another size later is stretched into the old size until
    // setSprite() is called again.
    setContentSize(sprite ? sprite->contentSize() : Size());
}

void ProgressBar::setPercentage(float percent) { percentage_ = std::clamp(percent, 0.0f, 100.0f); }

void ProgressBar::setMidpoint(Vec2 midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressBar::setBarChangeRate(Vec2 rate) {
    changeRate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

Rect ProgressBar::filledRect() const {
    const float alpha = percentage_ / 100.0f;
    // Per axis, the shown share: all of it where the rate is 0, `alpha` where it is 1.
    // The share is split around the midpoint in proportion to the room on each side.
    const Vec2 share{(1 - changeRate_.x) + changeRate_.x * alpha, (1 - changeRate_.y) + changeRate_.y * alpha};
    // At 25 % with rate (1, 0) and midpoint (0, 0.5), share is (0.25, 1), so x runs 0..0.25 and y
    // 0..1: the left quarter. With midpoint x 0.5, x runs 0.375..0.625 and the bar grows both ways
    // from the middle.
    const Vec2 low{midpoint_.x - share.x * midpoint_.x, midpoint_.y - share.y * midpoint_.y};
    const Vec2 high{midpoint_.x + share.x * (1 - midpoint_.x), midpoint_.y + share.y * (1 - midpoint_.y)};
    const Size size = contentSize();
    return Rect(low.x * size.width, low.y * size.height, (high.x - low.x) * size.width,
                (high.y - low.y) * size.height);
}

void ProgressBar::draw(DrawList& list, const Affine& world, uint8_t opacity) {
    if (!sprite_ || !sprite_->texture() || opacity == 0) return;
    const Rect filled = filledRect();
    const Size size = contentSize();
    // Also keeps u() and v() below from dividing by a zero size.
    if (filled.size.width <= 0 || filled.size.height <= 0 || size.width <= 0 || size.height <= 0) return;
    Texture* texture = sprite_->texture();
    const float w = float(texture->pixelsWide()), h = float(texture->pixelsHigh());
    const Rect pixels = sprite_->textureRect();
    // Node x maps left to right onto the texture rect; node y runs up, texture v down.
    // Clamped: the renderer refuses coordinates outside 0..1, even by a rounding error.
    auto u = [&](float x) {
        return std::clamp((pixels.minX() + x / size.width * pixels.size.width) / w, 0.0f, 1.0f);
    };
    auto v = [&](float y) {
        // The flip in numbers: y = height gives the rect's top row, y = 0 its bottom row.
        return std::clamp((pixels.minY() + (1 - y / size.height) * pixels.size.height) / h, 0.0f, 1.0f);
    };
    const Color3 tint = color();
    const Color3 pictureTint = sprite_->color();
    const Color4 shade{uint8_t(tint.r * pictureTint.r / 255), uint8_t(tint.g * pictureTint.g / 255),
                       uint8_t(tint.b * pictureTint.b / 255), opacity};
    // The upper edge's v goes first, the same order Sprite::draw() uses.
    list.addQuad(world, filled, texture, u(filled.minX()), v(filled.maxY()), u(filled.maxX()), v(filled.minY()),
                 shade);
}

namespace {

class ProgressAction : public FiniteAction {
public:
    ProgressAction(int steps, bool hasStart, float from, float to)
        : FiniteAction(steps), hasStart_(hasStart), from_(from), to_(to) {}
    void startWithTarget(Node* target) override {
        FiniteAction::startWithTarget(target);
        // Null for a node of another class; update() then does nothing while the steps still run
        // out.
        bar_ = dynamic_cast<ProgressBar*>(target);
        // Read when the action starts, not when it is made, so progressTo() goes on from whatever
        // the bar shows by then.
        start_ = hasStart_ ? from_ : (bar_ ? bar_->percentage() : 0.0f);
    }
    void update(float t) override {
        if (target_ && bar_) bar_->setPercentage(start_ + (to_ - start_) * t);
    }

private:
    ProgressBar* bar_ = nullptr;  // the target, not owned
    bool hasStart_;
    float from_, to_, start_ = 0;
};

}  // namespace

FiniteAction* progressTo(float seconds, float toPercent) {
    // The 0.0f is not used: without a start value the bar's own percentage is taken.
    return makeAutoreleased<ProgressAction>(secondsToSteps(seconds), false, 0.0f, toPercent);
}

FiniteAction* progressFromTo(float seconds, float fromPercent, float toPercent) {
    return makeAutoreleased<ProgressAction>(secondsToSteps(seconds), true, fromPercent, toPercent);
}

}  // namespace engine
