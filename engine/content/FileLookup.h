// Where the game's files are: the resource root (the generated data folder), the
// ordered search folders below it ("Armatures", "misc", ...) and the writable folder
// (settings, downloads, photos). A name resolves against the root first, then against
// each search folder in order; an absolute path stands as it is.
//
// A file that cannot be found or decoded is reported once per path: one log line and
// a `missing` trace event. Callers then fall back (placeholder picture, empty node,
// silence) and play goes on.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileLookup {
public:
    static FileLookup& instance();

    void setResourceRoot(const std::string& root);
    const std::string& resourceRoot() const { return root_; }
    // Appended after the root, searched in the order added.
    void addSearchFolder(const std::string& folder);
    void clearSearchFolders() { folders_.clear(); }
    const std::vector<std::string>& searchFolders() const { return folders_; }
    // Ends with a '/', so callers may append a file name.
    void setWritableFolder(const std::string& folder);
    const std::string& writableFolder() const { return writable_; }

    // The full path of an existing regular file, or "" when there is none.
    std::string fullPath(std::string_view name) const;
    bool exists(std::string_view name) const { return !fullPath(name).empty(); }
    // Largest data file read whole (scene files, particle files, pictures): more is a
    // broken data folder, not data.
    static constexpr size_t kLargestDataFile = 64u << 20;
    // The whole file; false (and `out` empty) when it cannot be read, is not a regular
    // file or is larger than kLargestDataFile. Never blocks. Does not report.
    bool readFile(std::string_view name, std::string& out) const;

    // A file name a data file may give (a picture a scene file names, a particle's
    // texture): relative, no ".." step, no NUL, at most 255 bytes. So data names
    // nothing outside the data folders (the game's own code may still name a file of
    // the writable folder by its full path).
    static bool isDataName(std::string_view name);

    // Logs and traces `missing` the first time a path is reported; `why` (when not
    // empty) goes into the log line: "missing data file: a.png (not a PNG)".
    void reportMissing(std::string_view path, std::string_view why = {});
    // Forgets which paths were reported (tests).
    void resetReports() { reported_.clear(); }

private:
    std::string root_;
    std::vector<std::string> folders_;
    std::string writable_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
