#include "engine/base/FileWrite.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine {

int createFileBeside(const std::string& path, const char* suffix, std::string& temporary) {
    const size_t suffixLength = std::strlen(suffix);
    std::string name = path + ".XXXXXX" + suffix;
    // O_EXCL is implied: an existing name (a link among them) is never opened.
    int fd = ::mkostemps(name.data(), int(suffixLength), O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fchmod(fd, 0644) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.c_str());
        errno = error;
        return -1;
    }
    temporary = std::move(name);
    return fd;
}

}  // namespace engine
