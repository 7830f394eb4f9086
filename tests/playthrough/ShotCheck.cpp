/*
 * Decides whether a picture still looks like its stored reference by comparing mean colours over a
 * coarse grid, so a change of a few pixels mostly averages out. compareWithReference() decodes the
 * shot, reduces it with cellsOf() and looks for a reference of the same file name. With
 * LAGOONETTE_UPDATE_SHOTS set it stores the grid as the new reference and compares nothing.
 * Otherwise it measures every cell and, when some changed too much, writes a picture made by
 * pictureOf() to show where.
 */
#include "playthrough/ShotCheck.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/content/PngFile.h"

namespace shots {

namespace {

// A 960 x 640 shot gives cells of 10 x 10 pixels. References are stored at exactly this size, so
// changing it means making them all again.
constexpr int kColumns = 96, kRows = 64;
// A cell's mean may move this much on a channel (0..255) before it counts as changed.
constexpr int kCellTolerance = 24;
// A panel is then 384 x 256 pixels.
constexpr int kPanelScale = 4;  // each cell as 4 x 4 pixels in the difference picture

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
// Mean colours, row 0 at the top as the picture is stored.
using Cells = std::vector<std::array<int, 3>>;

Surface readPicture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Surface(in ? engine::decodePng(bytes.str()) : nullptr, SDL_FreeSurface);
}

// Expects four bytes a pixel and a position inside the picture. Rows are stepped by pitch, which
// may be more than the width times four.
std::array<int, 3> pixelAt(const SDL_Surface* picture, int x, int y) {
    const auto* pixel = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
    return {pixel[0], pixel[1], pixel[2]};  // RGBA32: bytes in R, G, B, A order
}

// The picture cut into kColumns x kRows cells of as near equal size as its own allows.
Cells cellsOf(const SDL_Surface* picture) {
    Cells cells(size_t(kColumns * kRows));
    for (int row = 0; row < kRows; ++row) {
        const int top = row * picture->h / kRows, bottom = std::max(top + 1, (row + 1) * picture->h / kRows);
        for (int column = 0; column < kColumns; ++column) {
            const int left = column * picture->w / kColumns;
            const int right = std::max(left + 1, (column + 1) * picture->w / kColumns);
            std::array<long long, 3> sum{};
            for (int y = top; y < bottom && y < picture->h; ++y) {
                for (int x = left; x < right && x < picture->w; ++x) {
                    auto colour = pixelAt(picture, x, y);
                    for (size_t c = 0; c < 3; ++c) sum[c] += colour[c];
                }
            }
            // The floor of 1 avoids dividing by zero for a picture without pixels.
            const long long count = std::max(1LL, (long long)(std::min(bottom, picture->h) - top) * (std::min(right, picture->w) - left));
            auto& cell = cells[size_t(row * kColumns + column)];
            for (size_t c = 0; c < 3; ++c) cell[c] = int(sum[c] / count);
        }
    }
    return cells;
}

// Draws the panels side by side, first one leftmost. Each must hold a full grid of cells; the
// result is null if the surface cannot be made.
Surface pictureOf(const std::vector<const Cells*>& panels) {
    const int width = kColumns * kPanelScale, height = kRows * kPanelScale;
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, width * int(panels.size()), height, 32, SDL_PIXELFORMAT_RGBA32),
                SDL_FreeSurface);
    if (!out) return out;
    for (size_t panel = 0; panel < panels.size(); ++panel) {
        for (int y = 0; y < height; ++y) {
            auto* line = static_cast<Uint8*>(out->pixels) + y * out->pitch;
            for (int x = 0; x < width; ++x) {
                // At x = 7, y = 9 this is column 1 of row 2: cell 2 * 96 + 1 = 193.
                const auto& cell = (*panels[panel])[size_t((y / kPanelScale) * kColumns + x / kPanelScale)];
                Uint8* pixel = line + (int(panel) * width + x) * 4;
                for (size_t c = 0; c < 3; ++c) pixel[c] = Uint8(cell[c]);
                pixel[3] = 255;
            }
        }
    }
    return out;
}

// Only the file name counts, so shots named alike in different playthroughs share one reference.
std::string referencePath(const std::string& shot) {
    return std::string(LAGOONETTE_SOURCE_DIR) + "/tests/shots/" + std::filesystem::path(shot).filename().string();
}

}  // namespace

std::string compareWithReference(const std::string& path) {
    Surface shot = readPicture(path);
    if (!shot) return path + ": not a picture";
    const Cells cells = cellsOf(shot.get());
    const std::string reference = referencePath(path);
    // Being set is enough, even to an empty value.
    if (std::getenv("LAGOONETTE_UPDATE_SHOTS")) {
        // Kept at one pixel a cell: a few kilobytes in the tree.
        Surface tiny(SDL_CreateRGBSurfaceWithFormat(0, kColumns, kRows, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
        for (int i = 0; tiny && i < kColumns * kRows; ++i) {
            // Cell 200 goes to row 2, column 8.
            Uint8* pixel = static_cast<Uint8*>(tiny->pixels) + (i / kColumns) * tiny->pitch + (i % kColumns) * 4;
            for (size_t c = 0; c < 3; ++c) pixel[c] = Uint8(cells[size_t(i)][c]);
            pixel[3] = 255;
        }
        return tiny && engine::writePng(tiny.get(), reference) ? "" : reference + ": could not be written";
    }
    Surface expected = readPicture(reference);
    // cellsOf() would reduce any size to the grid, so a reference of another size has to be
    // refused here.
    if (!expected || expected->w != kColumns || expected->h != kRows) {
        return reference + ": no reference picture (tools/assets/update-shots makes it)";
    }
    // At one pixel a cell the means are the stored pixels themselves.
    const Cells wanted = cellsOf(expected.get());
    Cells difference(cells.size());
    int changed = 0, worst = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) {
            int d = std::abs(cells[i][c] - wanted[i][c]);
            most = std::max(most, d);
            // Made four times stronger to be visible: a difference of 24 is drawn as 96, and 64 or
            // more as 255.
            difference[i][c] = std::min(255, d * 4);
        }
        worst = std::max(worst, most);
        // The channel that moved most decides: 24 still passes, 25 counts, and a single such cell
        // fails the shot.
        if (most > kCellTolerance) ++changed;
    }
    if (changed == 0) return "";
    // "a/hub.png" gives "a/hub-diff.png", beside the shot, where Playthrough::play() picks it up
    // with the other pictures.
    std::string diffPath = path.substr(0, path.size() - std::filesystem::path(path).extension().string().size()) + "-diff.png";
    Surface panels = pictureOf({&wanted, &cells, &difference});
    if (panels) engine::writePng(panels.get(), diffPath);
    return path + ": " + std::to_string(changed) + " of " + std::to_string(cells.size()) +
           " cells differ from its reference (by up to " + std::to_string(worst) + "); see " + diffPath;
}

}  // namespace shots
