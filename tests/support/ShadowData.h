// A data folder like the generated one (a link to each of its files) with some files
// replaced, for runs of the host with `--data`: a broken scene file, a picture gone.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

// `replaced` maps a path in the data folder to its new content ("" keeps the file
// out of the shadow: a missing file).
inline void shadowData(const TempDir& shadow, const std::map<std::string, std::string>& replaced) {
    const std::filesystem::path source(LAGOONETTE_TEST_DATA);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        std::string relative = std::filesystem::relative(entry.path(), source).string();
        if (replaced.count(relative)) continue;
        std::filesystem::path target = std::filesystem::path(shadow.path()) / relative;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::create_symlink(entry.path(), target);
    }
    for (const auto& [relative, content] : replaced)
        if (!content.empty()) shadow.write(relative, content);
}
