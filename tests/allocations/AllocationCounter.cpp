/*
 * Replaces the global operator new and delete for the whole binary, so that C++ allocations pass
 * through note() before memory is taken from malloc. Between startCounting() and stopCounting(),
 * those of the thread that started the count are added up, and the first leaves its caller and
 * stack behind. The results stay readable after the count stops, until another count overwrites
 * them.
 */
#include "allocations/AllocationCounter.h"

#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace allocations {

namespace {

std::atomic<bool> counting{false};
std::atomic<long long> count{0};
std::atomic<void*> first{nullptr};
void* firstStack[16];
int firstDepth = 0;
std::thread::id countedThread;

void note(void* caller) {
    if (!counting.load(std::memory_order_relaxed) || std::this_thread::get_id() != countedThread) return;
    // fetch_add returns the value before the addition, so only the allocation that finds 0 records
    // its stack.
    if (count.fetch_add(1) == 0) {
        first.store(caller);
        firstDepth = backtrace(firstStack, 16);  // prepared in startCounting: allocates nothing here
    }
}

void* allocate(std::size_t size, void* caller) {
    note(caller);
    // malloc(0) may return null, which would look like a failure here; asking for one byte avoids
    // that.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment, void* caller) {
    note(caller);
    std::size_t align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16
    // * 16 = 32.
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void startCounting() {
    static bool prepared = [] {
        void* frames[2];
        return backtrace(frames, 2) > 0;  // loads the unwinder once, outside any count
    }();
    (void)prepared;
    countedThread = std::this_thread::get_id();
    count = 0;
    first = nullptr;
    // Switched on last, once the thread and the zeroed count are in place.
    counting = true;
}

long long stopCounting() {
    counting = false;
    return count.load();
}

void* firstCaller() { return first.load(); }

// Read it only after a count above zero: startCounting() does not clear the stack.
int firstStackTrace(void** frames, int most) {
    int depth = firstDepth < most ? firstDepth : most;
    for (int i = 0; i < depth; ++i) frames[i] = firstStack[i];
    return depth;
}

}  // namespace allocations

// The return address is taken here, since inside allocate() it would point back into this
// operator.
void* operator new(std::size_t size) { return allocations::allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return allocations::allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocations::allocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocations::allocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocations::allocate(size, __builtin_return_address(0));
    } catch (...) {
        // A failed allocation becomes null, but it has been counted already.
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocations::allocate(size, __builtin_return_address(0));
    } catch (...) {
        return nullptr;
    }
}
// free() takes memory from both malloc and aligned_alloc, so every form of delete can ignore size
// and alignment.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
