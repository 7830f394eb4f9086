// Background threads (picture and sound decoding, the settings writer) yield to the
// frame: on a device with two cores, a decoder busy at the moment a frame is due must
// not push its present past the beat.
#pragma once

namespace engine {

// Lowers the calling thread's scheduling priority (on Linux: a batch thread at nice 10,
// which does not preempt the frame when it wakes; nothing where threads have no
// priority of their own). Background threads call it first.
void lowerThisThreadsPriority();

}  // namespace engine
