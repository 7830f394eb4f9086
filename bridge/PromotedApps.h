// How the promotion shows one of the publisher's apps and leads to it: a cell of a
// downloaded picture shown in the place a scene file made for it, and the app's page
// in the store. The exit menu and the main menu's promotion layer both use these.
//
//   showPicture(exitApp, path, {2, 2});  // the picture, cut in 2 x 2, fitted to the slot
//   showCell(exitApp, {2, 2}, 1, row);   // the right-hand app of that row
//   openStorePage(ids[1]);               // "market://details?id=..." (traced `open-url`)
//
// The sprites are the caller's (nodes of its scene graph); nothing here keeps them.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace bridge {

// The game's own store id (the rate-us button).
inline constexpr std::string_view kOwnStoreId = "com.fernwick.Lagoonette";
inline constexpr std::string_view kStorePagePrefix = "market://details?id=";

// The store page of `storeId`, or "" when it is not a store package id (isStoreId).
std::string storePageLink(std::string_view storeId);
// Opens that page through the engine's link opener; an empty or unusable id opens
// nothing and says so in the log. True when a link was opened.
bool openStorePage(std::string_view storeId);

// A picture cut into a grid of cells: 2 x 2 for the exit and thumbnail pictures, 1 x 1
// for a whole panel.
struct PictureGrid {
    int columns = 1;
    int rows = 1;
};

// Cell (column, row) of a picture of `pixels` cut by `grid`, in texture pixels with the
// origin at the top left: the picture's own size divided by the grid, whatever that
// size is, so every cell lies inside the picture.
engine::Rect pictureCell(engine::Size pixels, PictureGrid grid, int column, int row);

// Gives `sprite` the downloaded picture at `path` (a full path) and shows its cell
// (0, 0), fitted into the box the sprite had until now (its slot: content size times
// scale, as the scene file drew it). The fit is one scale for both sides, so an app
// never looks stretched; the sprite's children keep their place and size on screen.
// False (the sprite untouched) when there is no file at `path`.
bool showPicture(engine::Sprite* sprite, const std::string& path, PictureGrid grid);
// Shows another cell of the picture `showPicture` gave (same size, same fit).
void showCell(engine::Sprite* sprite, PictureGrid grid, int column, int row);

// True when `node` is there, its box in its parent's space is not empty and holds the
// design-space point `world` (so a node under a moved or squeezed parent is tested
// where it is seen).
bool touches(const engine::Node* node, engine::Vec2 world);

}  // namespace bridge
