// SIGINT and SIGTERM end the run as Ctrl-Break does. They are taken out of normal delivery and
// waited for by a thread of their own, which wakes the event loop with an SDL event of the
// given type; the program thread then treats it as the break key.
#pragma once

#include <SDL.h>

namespace platform {

// Holds SIGINT and SIGTERM back from this thread and every thread started after it. Call
// before anything starts a thread.
void HoldBackTerminationSignals();

// Starts the thread that turns each held-back signal into an event of breakEvent type.
void TurnTerminationSignalsInto(Uint32 breakEvent);

// From now on the signals are taken and ignored (the run is ending, SDL is going down).
void StopTurningTerminationSignals();

}  // namespace platform
