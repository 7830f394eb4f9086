// The promotion server's own pictures: the exit picture (400 x 400, four app cells of
// 200 x 200), the new-apps thumbnail (300 x 300, four cells of 150 x 150) and the big
// panel (600 x 400), drawn in the game's palette and written as PNG. Each app is a
// rounded icon with its own emblem (a cupcake, a flower, a puppy, a castle: the four
// apps of the indexes), transparent at its corners; the panel is a card with a
// sunburst, the flower app big and a play button. Same bytes on every run, so tests
// and traces can rely on them.
#pragma once

#include <cstdint>
#include <string>

namespace promo {

std::string exitPicturePng();
std::string thumbnailPicturePng();
std::string panelPicturePng();

// A PNG of `width` x `height` straight RGBA pixels (row by row, 4 bytes a pixel).
std::string encodePng(int width, int height, const std::string& rgba);

}  // namespace promo
