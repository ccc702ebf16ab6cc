/*
 * Ends the run on a termination signal in two stages: first from a handler, later from a detached
 * thread that collects the signals with sigwait. The handler must be installed first, as it
 * remains the fallback when blocking the signals or starting the thread fails.
 */
#include "platform/services/termination.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/services/run_end.h"

namespace platform {
namespace {

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void EndAtOnce(int) { EndTheRunFromASignalHandler(BreakExitStatus); }

bool waiting = false;

}  // namespace

void CatchTerminationSignals() {
#if defined(__EMSCRIPTEN__)
  return;  // a page in a browser gets no signals
#endif
  struct sigaction action {};
  action.sa_handler = EndAtOnce;
  action.sa_mask = TerminationSignals();  // one end at a time
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    if (sigaction(signal, &action, nullptr) != 0)
      std::fprintf(stderr, "abc-corner: signal %d cannot be caught: it ends the run as it always would\n", signal);
}

void WaitForTerminationSignals() {
#if defined(__EMSCRIPTEN__)
  return;
#endif
  if (waiting) return;
  // Set before the attempt, so a failed one is not retried.
  waiting = true;
  const sigset_t set = TerminationSignals();
  // Blocked before the thread starts, because a new thread inherits this mask and sigwait needs
  // its signals blocked.
  if (int error = pthread_sigmask(SIG_BLOCK, &set, nullptr); error != 0) {
    std::fprintf(stderr, "abc-corner: termination signals cannot be waited for (error %d)\n", error);
    return;  // the handler still ends the run
  }
  try {
    std::thread([set] {
      int signal = 0;
      while (sigwait(&set, &signal) != 0) {
      }
      EndTheRun(WayOut::Signal, BreakExitStatus);
    }).detach();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "abc-corner: termination signals cannot be waited for: %s\n", error.what());
    // Left blocked, the signals would stay pending with no thread to collect them.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // then the handler ends the run
  }
}

}  // namespace platform
