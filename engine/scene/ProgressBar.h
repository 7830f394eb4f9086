// A progress bar: a picture shown in part, growing with a percentage 0..100. Which
// part shows follows two settings, as the loading screen uses them: the midpoint (the
// point of the picture, 0..1 on each axis, the bar grows out from) and the change rate
// (per axis, 1 = that axis grows with the percentage, 0 = that axis always shows
// whole). Midpoint (0, 0.5) with change rate (1, 0) fills from the left edge.
//
// The bar keeps its own sprite (not a child) for the picture and its texture.
#pragma once

#include <string_view>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressBar : public Node {
public:
    // A bar over a picture found through the file lookup (placeholder when missing).
    static ProgressBar* create(std::string_view picture);
    static ProgressBar* createWithSprite(Sprite* sprite);
    ProgressBar() = default;

    const char* className() const override { return "ProgressBar"; }
    bool init() override;

    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return sprite_.get(); }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float percentage() const { return percentage_; }
    // Each component clamped to 0..1.
    void setMidpoint(Vec2 midpoint);
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 barChangeRate() const { return changeRate_; }

    // The part of the picture shown, in node space (empty at 0 %).
    Rect filledRect() const;

    void draw(DrawList& list, const Affine& world, uint8_t opacity) override;

private:
    RefPtr<Sprite> sprite_;
    float percentage_ = 0;
    Vec2 midpoint_{0, 0.5f};
    Vec2 changeRate_{1, 0};
};

// Moves a progress bar's percentage from where it is (or from `fromPercent`) to
// `toPercent` over `seconds`. On a node that is no progress bar the action only waits.
FiniteAction* progressTo(float seconds, float toPercent);
FiniteAction* progressFromTo(float seconds, float fromPercent, float toPercent);

}  // namespace engine
