/*
 * Fits downloaded pictures into the sprites of a scene, tests touches on nodes and opens an app's
 * store page. `showPicture` comes first: it gives the sprite its picture and derives the scale
 * from the box the sprite had before. `showCell` then only moves the texture rectangle, so it
 * needs the same grid to keep that fit.
 */
#include "bridge/PromotedApps.h"

#include <algorithm>
#include <cmath>

#include "bridge/PromotionIndex.h"
#include "engine/base/Log.h"
#include "engine/content/FileLookup.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/Sprite.h"

namespace bridge {

std::string storePageLink(std::string_view storeId) {
    if (!isStoreId(storeId)) return {};
    return std::string(kStorePagePrefix) + std::string(storeId);
}

bool openStorePage(std::string_view storeId) {
    std::string link = storePageLink(storeId);
    if (link.empty()) {
        engine::logLine("promotion: no store page for the id '%.*s'", int(std::min<size_t>(storeId.size(), 64)),
                        storeId.data());
        return false;
    }
    return engine::OpenUrl::open(link);
}

engine::Rect pictureCell(engine::Size pixels, PictureGrid grid, int column, int row) {
    // Grid and cell are forced into range, so a grid of 0 counts as 1 and a column past the end
    // gives the last one. A 512 x 256 picture cut 2 x 2 has cell (1, 0) at x 256, y 0, sized 256 x
    // 128.
    int columns = std::max(grid.columns, 1), rows = std::max(grid.rows, 1);
    column = std::clamp(column, 0, columns - 1);
    row = std::clamp(row, 0, rows - 1);
    float width = pixels.width / float(columns), height = pixels.height / float(rows);
    return engine::Rect(width * float(column), height * float(row), width, height);
}

namespace {

engine::Size pictureSize(const engine::Sprite* sprite) {
    const engine::Texture* texture = sprite->texture();
    return texture ? engine::Size(float(texture->pixelsWide()), float(texture->pixelsHigh())) : engine::Size();
}

}  // namespace

bool showPicture(engine::Sprite* sprite, const std::string& path, PictureGrid grid) {
    if (!sprite || path.empty() || engine::FileLookup::instance().fullPath(path).empty()) return false;
    // The slot, as the scene file drew it: the box the app has to fill on screen.
    const engine::Size before = sprite->contentSize();
    const float scaleX = sprite->scaleX(), scaleY = sprite->scaleY();
    sprite->setPicture(path);
    const engine::Rect cell = pictureCell(pictureSize(sprite), grid, 0, 0);
    sprite->setTextureRect(cell);
    // An empty slot or cell gives no ratio to work with: the picture stays set, scale and children
    // are left alone, and the result is still true.
    if (before.width <= 0 || before.height <= 0 || cell.size.width <= 0 || cell.size.height <= 0) return true;

    // One scale for both sides: the whole cell inside the slot, centred on the anchor.
    const float fit = std::min(before.width * std::fabs(scaleX) / cell.size.width,
                               before.height * std::fabs(scaleY) / cell.size.height);
    // The fit is a positive size; taking the sign from the old scale keeps a mirrored sprite
    // mirrored.
    const float newX = std::copysign(fit, scaleX), newY = std::copysign(fit, scaleY);
    sprite->setScale(newX, newY);
    // Children were placed in the slot's pixels: same place from the anchor, same size
    // on screen, in the cell's pixels.
    const engine::Vec2 anchor = sprite->anchorPoint();
    // A 100 x 80 slot at scale 1 with a 200 x 200 cell gets a fit of 0.4 and a ratio of 2.5. With
    // the anchor in the middle, a child 20 to its right moves to 50, which at 0.4 is 20 on screen
    // again.
    const float ratioX = scaleX / newX, ratioY = scaleY / newY;
    for (engine::Node* child : sprite->children()) {
        engine::Vec2 at = child->position();
        child->setPosition(anchor.x * cell.size.width + (at.x - anchor.x * before.width) * ratioX,
                           anchor.y * cell.size.height + (at.y - anchor.y * before.height) * ratioY);
        child->setScale(child->scaleX() * ratioX, child->scaleY() * ratioY);
    }
    return true;
}

void showCell(engine::Sprite* sprite, PictureGrid grid, int column, int row) {
    if (!sprite) return;
    sprite->setTextureRect(pictureCell(pictureSize(sprite), grid, column, row));
}

bool touches(const engine::Node* node, engine::Vec2 world) {
    if (!node) return false;
    engine::Rect box = node->boundingBox();
    if (box.size.width <= 0 || box.size.height <= 0) return false;
    // The bounding box is in the parent's space, so the point has to be brought there; a node
    // without a parent is tested against `world` directly.
    engine::Vec2 point = node->parent() ? node->parent()->convertToNodeSpace(world) : world;
    return box.containsPoint(point);
}

}  // namespace bridge
