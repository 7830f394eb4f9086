// The desktop host: opens a window (or runs headless), starts the game through its
// entry, runs the frame loop at a fixed 1/30 s step, plays the input script and
// writes the trace. Owns every SDL handle it opens.
#pragma once

#include <memory>
#include <string>

#include "host/Options.h"

namespace host {

// Runs the game to its end; returns the process exit status.
int runHost(const Options& options);

}  // namespace host
