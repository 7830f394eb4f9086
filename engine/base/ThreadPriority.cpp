#include "engine/base/ThreadPriority.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

void lowerThisThreadsPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // A batch thread never takes the core from a running one when it wakes (a decoder
    // woken for the next picture used to hold the frame's thread for 2 ms); it waits for
    // the frame to sleep or for the next tick. A nice value belongs to the thread on
    // Linux, named by its thread id. Neither needs a privilege; a failure leaves the
    // thread as it was, which only costs smoothness.
    sched_param batch{};
    batch.sched_priority = 0;
    (void)pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    constexpr int kBackgroundNice = 10;
    (void)setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kBackgroundNice);
#endif
}

}  // namespace engine
