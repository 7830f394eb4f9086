/*
 * Keeps one window size and derives the scales from it on every call, so conversions follow a
 * resize at once.
 */
#include "engine/platform/WindowMetrics.h"

namespace engine {
namespace {
Size pixels = kDesignSize;
}

void WindowMetrics::setPixelSize(int width, int height) {
    // At least 1 pixel, so no scale is zero when viewToDesign divides by it.
    pixels = Size(static_cast<float>(width > 0 ? width : 1), static_cast<float>(height > 0 ? height : 1));
}
Size WindowMetrics::pixelSize() { return pixels; }
float WindowMetrics::scaleX() { return pixels.width / designSize().width; }
float WindowMetrics::scaleY() { return pixels.height / designSize().height; }

// In a 1920 x 1280 window both scales are 2: view (200, 100) gives design (100, 590).
Vec2 WindowMetrics::viewToDesign(Vec2 view) {
    return {view.x / scaleX(), designSize().height - view.y / scaleY()};
}

Vec2 WindowMetrics::designToView(Vec2 design) {
    return {design.x * scaleX(), (designSize().height - design.y) * scaleY()};
}

}  // namespace engine
