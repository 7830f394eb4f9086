// The desktop host: opens a window (or runs headless), starts the game through its
// entry, runs the frame loop at a fixed 1/30 s step, plays the input script and
// writes the trace. Owns every SDL handle it opens.
#pragma once

#include <memory>
#include <string>

#include "host/Options.h"

namespace host {

class HostDriver;

// Runs the game from launch to its end; returns the process exit status. With a
// driver (the monkey) the driver plays instead of a script. May be called again in the
// same process for a fresh launch.
int runHost(const Options& options, HostDriver* driver = nullptr);

}  // namespace host
