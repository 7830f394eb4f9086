// Window metrics: the window's size in pixels and how the 960 x 640 design area is
// stretched onto it (each axis on its own: no bands, nothing cropped). View points
// are window pixels with y down; design points have y up.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// The game is laid out on this area; the window stretches it on each axis.
constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 640;
constexpr Size kDesignSize{kDesignWidth, kDesignHeight};
// The middle of the design area: where full-screen roots, popups and cards are placed.
constexpr Vec2 kDesignCentre{kDesignWidth / 2, kDesignHeight / 2};

class WindowMetrics {
public:
    static Size designSize() { return kDesignSize; }
    static void setPixelSize(int width, int height);
    static Size pixelSize();
    static float scaleX();  // pixels per design unit, horizontally
    static float scaleY();
    static Vec2 viewToDesign(Vec2 view);
    static Vec2 designToView(Vec2 design);
    // The visible part of the design area (all of it: the fit never crops).
    static Size visibleSize() { return designSize(); }
    static Vec2 visibleOrigin() { return {0, 0}; }
};

}  // namespace engine
