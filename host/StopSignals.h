// SIGINT and SIGTERM (Ctrl-C, `timeout`, a test harness) end a run cleanly: the
// handler only notes the signal, the frame loop sees it at the top of its next step
// and ends the way a quit does (trace `exit`, settings flushed, everything closed),
// with exit status 128 + the signal. A second signal of the same kind while shutting
// down ends the process at once (the default action is back).
#pragma once

namespace host {

// Installs the handlers and tells SDL to leave these signals to us (its own handlers
// turn them into a window's quit event, which a headless loop never polls).
void catchStopSignals();
// The signal that asked the run to end, or 0.
int stopSignal();

}  // namespace host
