#include "engine/base/ThreadPriority.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

void lowerThisThreadsPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // On Linux a nice value belongs to the thread, named by its thread id. A failure
    // leaves the thread as it was, which only costs smoothness.
    constexpr int kBackgroundNice = 10;
    (void)setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kBackgroundNice);
#endif
}

}  // namespace engine
