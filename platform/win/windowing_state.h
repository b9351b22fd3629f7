// The one owner of the windowing layer's process-wide state: a reset back to a fresh start.
#pragma once

namespace tarnix::platform {

// Destroys the calling thread's windows, removes its hooks, timers, queued messages and key
// state, unregisters the classes the program registered and destroys every accelerator table.
// The resource modules stay: their loaders free them. Windows of other threads are left to
// their threads. For test harnesses between tests and before nested loops.
void reset_windowing_state();

}  // namespace tarnix::platform
