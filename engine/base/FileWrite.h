// Writing a file whole or not at all: the bytes go to a temporary file beside it,
// which is then renamed over it. The temporary file has a name of its own each time,
// so two processes (or threads) writing the same file never write into each other's
// temporary file, and a link or folder left under some name cannot redirect a write.
#pragma once

#include <string>

namespace engine {

// Creates a new, empty file beside `path` named `path` + ".XXXXXX" + `suffix` (the X's
// made unique), readable by all and writable by the owner, not inherited by child
// processes. Returns its descriptor with its name in `temporary`, or -1 with errno set.
int createFileBeside(const std::string& path, const char* suffix, std::string& temporary);

}  // namespace engine
