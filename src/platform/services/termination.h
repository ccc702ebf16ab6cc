// Termination signals (SIGTERM, SIGHUP, SIGINT). A signal ends the run (EndTheRun) at once,
// whatever the program thread is doing or blocked in (an open, a write, a print server, a
// display that does not answer): the speaker is brought to rest, the machine records the end,
// "^C" is echoed as Ctrl-Break echoes it, and the process exits with Ctrl-Break's status.
#pragma once

namespace platform {

// The exit status of a run ended by Ctrl-Break or a termination signal.
constexpr int BreakExitStatus = 255;

// How long a signalled end may take before the process exits regardless (leaving the rest of
// a tenth of a second for the process to go).
constexpr int SignalEndMs = 70;

// Catches SIGTERM, SIGHUP and SIGINT. Until WaitForTerminationSignals, while the process has
// no thread but its own and nothing shows or sounds, a signal ends the run from its handler:
// "^C" and the exit. The first thing main does.
void CatchTerminationSignals();

// Takes the termination signals out of normal delivery, for this thread and every thread
// started after it, and starts the thread that waits for them, which ends the run
// (EndTheRun). Once; a later call does nothing. The harness calls it at once; the window once
// its display is open, so that the process has a single thread while libX11 sets up the
// keyboard's input method (it reads the compose table a character at a time through stdio,
// which takes a lock on each read once a second thread runs).
void WaitForTerminationSignals();

}  // namespace platform
