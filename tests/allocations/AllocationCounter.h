// Counts the C++ allocations (operator new) of the main thread while counting is on.
// Linked only into the allocation test binary, which replaces the global operator new
// and delete with counting ones; C libraries (SDL, the GL driver) allocate with malloc
// and are not counted: the figure is our code's.
#pragma once

#include <cstddef>

namespace allocations {

void startCounting();
// Stops counting and returns how many allocations were made since startCounting().
long long stopCounting();
// While counting: the return address of the first allocation counted (for a message).
void* firstCaller();
// The first counted allocation's call stack (innermost first); returns its depth.
int firstStackTrace(void** frames, int most);

}  // namespace allocations
