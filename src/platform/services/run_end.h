// The one place a run ends, whichever way out it takes. A run ends once: a second end while
// the first is under way (a failure inside the machine's last records) leaves at once, and a
// signal that comes while the program is ending gives it a moment more, no more.
#pragma once

#include <cstdint>

namespace platform {

// The ways out of a run.
enum class WayOut {
  Program,        // the program ended (Halt, a runtime error, a window closed)
  InputDone,      // the machine has no more input to give (the headless key script ran out)
  MachineFailed,  // the machine cannot go on (its trace cannot be written): no last records
  Signal,         // a termination signal, on the thread that waits for them
};

// Ends the run with this exit status. On the program's way out, standard output is flushed,
// the machine records the end with the program time now (Machine::Ending) and the process
// exits. On a signal's, "^C" is echoed as Ctrl-Break echoes it and the machine brings its
// speaker to rest from this thread (Machine::Interrupted), whatever the program thread is
// blocked in; a watchdog exits the process if that takes longer than SignalEndMs.
[[noreturn]] void EndTheRun(WayOut way, int status);

// The end of a run by a signal from its handler, while the process has no thread but its own
// and nothing shows or sounds: "^C" is echoed and the process exits with this status. When
// the program is ending already it returns, and the program's end goes on.
void EndTheRunFromASignalHandler(int status);

}  // namespace platform
