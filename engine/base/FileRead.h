// Reading a whole file that came from outside the program (settings, data files)
// without ever blocking or aborting: only a regular file is read (a FIFO, a device or
// a folder is refused before anything waits on it), only up to a size cap, and every
// failure comes back as a reason instead of an exception.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

enum class FileReadResult { Read, Missing, NotARegularFile, TooLarge, Unreadable };

// Reads `path` into `out` (emptied first) when it is a regular file of at most
// `largestBytes` bytes. A symbolic link is followed to what it names; a loop of links
// is Unreadable.
FileReadResult readRegularFile(const std::string& path, size_t largestBytes, std::string& out);

// The first `count` bytes of `path` (fewer when the file is shorter), with the same
// refusals as readRegularFile but no size cap: a file's header.
FileReadResult readRegularFileHead(const std::string& path, size_t count, std::string& out);

// "missing", "not a regular file", "too large", "unreadable": for log lines.
const char* describe(FileReadResult result);

}  // namespace engine
