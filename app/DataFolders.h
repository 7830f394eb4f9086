// Where the game's data files are found: a path the game names is looked up under the
// resource root and then under each of these folders, in this order.
#pragma once

#include <array>

#include "engine/content/FileLookup.h"

namespace app {

inline constexpr std::array<const char*, 5> searchFolders{"Armatures", "misc", "scenes", "sounds", "starsPop"};

// The file lookup's search folders become the game's (under its current root).
inline void useSearchFolders(engine::FileLookup& lookup) {
    lookup.clearSearchFolders();
    for (const char* folder : searchFolders) lookup.addSearchFolder(folder);
}

}  // namespace app
