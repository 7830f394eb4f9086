// The princess's rig as the levels and the main menu reach into it: the bone paths of
// her eye lens and of what she wears in her hair (every girl of the scene files is
// built on the same bones). The rig belongs to the scene graph; these only find parts.
//
//   PrincessRig::hidePoolDayHair(princess, {.drops = true, .rollers = false});
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace engine {
class Node;
}

namespace PrincessRig {

inline constexpr char lensPath[] = "centerBone/headBone/lensBone/lenz";
inline constexpr char hairPath[] = "centerBone/headBone/hairBone/";
inline constexpr int rollerCount = 6;  // "roll1" .. "roll6", set in the hair-colouring level

// Parts of a path joined at compile time, for the rows that name a part of the rig
// ("girl/" + hairPath + "foam"); `.data()` is the path.
template <size_t... N>
constexpr auto joinPath(const char (&... parts)[N]) {
    std::array<char, (N + ...) - sizeof...(N) + 1> joined{};
    size_t at = 0;
    ((std::copy_n(parts, N - 1, joined.begin() + at), at += N - 1), ...);
    return joined;
}

// A part of her hair ("waterDrops", "roll3", "foam"); nullptr without her or the part.
engine::Node* hairPart(engine::Node* princess, std::string_view part);
// Roller `number` (1 .. rollerCount) in her hair.
engine::Node* roller(engine::Node* princess, int number);

// What the pool day leaves in her hair, which a level may not want: the water drops
// of the spa, the rollers of the hair colouring.
struct PoolDayHair {
    bool drops = false;
    bool rollers = false;
};
void hidePoolDayHair(engine::Node* princess, PoolDayHair what);

}  // namespace PrincessRig
