#include "engine/base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace engine {

namespace {

// Reads at most `count` bytes of an open regular file into `out`; `largestBytes`
// refuses a larger file whole.
FileReadResult readOpened(const std::string& path, size_t largestBytes, size_t count, std::string& out) {
    out.clear();
    // Non-blocking, so opening a FIFO with no writer returns at once; it is then
    // refused by its type before any read could wait on it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileReadResult::Missing : FileReadResult::Unreadable;
    struct stat info;
    FileReadResult result = FileReadResult::Read;
    if (::fstat(fd, &info) != 0) {
        result = FileReadResult::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        result = FileReadResult::NotARegularFile;
    } else if (static_cast<unsigned long long>(info.st_size) > largestBytes) {
        result = FileReadResult::TooLarge;
    } else {
        out.resize(std::min(count, static_cast<size_t>(info.st_size)));
        size_t done = 0;
        // The file may grow or shrink while it is read: read what the cap allows.
        while (done < out.size()) {
            ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = FileReadResult::Unreadable;
                break;
            }
            if (n == 0) break;
            done += static_cast<size_t>(n);
        }
        out.resize(done);
    }
    ::close(fd);
    if (result != FileReadResult::Read) out.clear();
    return result;
}

}  // namespace

FileReadResult readRegularFile(const std::string& path, size_t largestBytes, std::string& out) {
    return readOpened(path, largestBytes, largestBytes, out);
}

FileReadResult readRegularFileHead(const std::string& path, size_t count, std::string& out) {
    return readOpened(path, SIZE_MAX, count, out);
}

const char* describe(FileReadResult result) {
    switch (result) {
        case FileReadResult::Read: return "read";
        case FileReadResult::Missing: return "missing";
        case FileReadResult::NotARegularFile: return "not a regular file";
        case FileReadResult::TooLarge: return "too large";
        case FileReadResult::Unreadable: return "unreadable";
    }
    return "unreadable";
}

}  // namespace engine
