// Checks that a downloaded file is a picture the game can show: a PNG that decodes
// whole, no larger than a bound on each side (so a hostile header cannot make the
// game allocate gigabytes). Used before a downloaded picture is trusted.
#pragma once

#include <string>

#include "engine/content/PictureHeader.h"

namespace engine::net {

constexpr int kLargestDownloadedPictureSide = kLargestPictureSide;

// True when `path` is a PNG that decodes and is at most `largestSide` pixels wide and high.
bool decodesAsPng(const std::string& path, int largestSide = kLargestDownloadedPictureSide);

}  // namespace engine::net
