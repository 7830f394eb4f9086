// What every fuzz target shares: a scratch folder in memory (files a target must read
// from disk go there), and quiet logging (a target runs millions of inputs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/base/Log.h"

namespace fuzz {

// A folder of this process's own, made once: in /dev/shm when there is one.
inline const std::string& scratch() {
    static const std::string folder = [] {
        std::error_code ignored;
        std::filesystem::path base = std::filesystem::exists("/dev/shm", ignored) ? "/dev/shm" : "/tmp";
        std::filesystem::path path = base / ("lagoonette-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, ignored);
        engine::Trace::setQuiet(true);
        return path.string();
    }();
    return folder;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline std::string_view text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
