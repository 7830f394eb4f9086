/*
 * Turns names into paths of existing regular files, trying the root before the search folders, and
 * reads the file found. Existence checks and reads share one resolution, so both agree on which
 * file a name means. Set the root before adding relative search folders: each is joined to the
 * root of that moment, and a later root leaves it unchanged.
 */
#include "engine/content/FileLookup.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/base/FileRead.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Follows symbolic links, so a link to a regular file counts, while a folder or a pipe does not.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Empty stays empty: a lone "/" would turn relative names into paths from the filesystem's top.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

FileLookup& FileLookup::instance() {
    static FileLookup lookup;
    return lookup;
}

void FileLookup::setResourceRoot(const std::string& root) {
    // Held as an absolute path: a full path handed back for reading is looked up again,
    // and a relative root would be put in front of it a second time.
    std::error_code failed;
    const std::filesystem::path absolute = root.empty() ? std::filesystem::path() : std::filesystem::absolute(root, failed);
    root_ = withSlash(failed ? root : absolute.string());
}

void FileLookup::addSearchFolder(const std::string& folder) {
    if (folder.empty()) return;
    folders_.push_back(folder[0] == '/' ? withSlash(folder) : root_ + withSlash(folder));
}

void FileLookup::setWritableFolder(const std::string& folder) { writable_ = withSlash(folder); }

std::string FileLookup::fullPath(std::string_view name) const {
    if (name.empty()) return {};
    std::string path(name);
    if (path[0] == '/') return isRegularFile(path) ? path : std::string();
    std::string candidate = root_ + path;
    if (isRegularFile(candidate)) return candidate;
    for (const std::string& folder : folders_) {
        candidate = folder + path;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileLookup::readFile(std::string_view name, std::string& out) const {
    out.clear();
    std::string path = fullPath(name);
    if (path.empty()) return false;
    return readRegularFile(path, kLargestDataFile, out) == FileReadResult::Read;
}

bool FileLookup::isDataName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name[0] == '/' || name.find('\0') != std::string_view::npos) return false;
    // Compares whole steps between slashes: "a/../b" fails at its second step, while "a..b"
    // passes. The last step ends at the name's size, which puts start past it and ends the loop.
    for (size_t start = 0; start <= name.size();) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        if (name.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

void FileLookup::reportMissing(std::string_view path, std::string_view why) {
    if (reported_.find(path) != reported_.end()) return;
    reported_.emplace(path);
    // A string_view need not end in NUL, so the length is passed along.
    if (why.empty()) logWarning("missing data file: %.*s", static_cast<int>(path.size()), path.data());
    else
        logWarning("missing data file: %.*s (%.*s)", static_cast<int>(path.size()), path.data(),
                static_cast<int>(why.size()), why.data());
    traceEvent("missing").str("path", path);
}

}  // namespace engine
