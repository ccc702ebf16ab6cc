/*
 * Blocks SIGINT and SIGTERM in the calling thread, then has a detached thread collect them with
 * sigwait and push an SDL event for each while turning is true. Blocking has to come first, since
 * new threads inherit the mask and sigwait needs its signals blocked. Clearing the flag stops the
 * events but not the collecting.
 */
#include "platform/backends/sdl/break_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace platform {
namespace {

std::atomic<bool> turning{false};  // whether signals still become events (SDL is up)

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void HoldBackTerminationSignals() {
  sigset_t set = TerminationSignals();
  if (int error = pthread_sigmask(SIG_BLOCK, &set, nullptr); error != 0)
    std::fprintf(stderr, "abc-corner: SIGINT and SIGTERM cannot be held back (error %d)\n", error);
}

void TurnTerminationSignalsInto(Uint32 breakEvent) {
  turning = true;
  std::thread([breakEvent] {
    const sigset_t set = TerminationSignals();
    for (;;) {
      int signal = 0;
      if (sigwait(&set, &signal) != 0) return;
      // sigwait has already consumed the signal, so dropping it here neither kills the process nor
      // touches SDL.
      if (!turning) continue;  // the run is ending already
      SDL_Event event{};
      event.type = breakEvent;
      if (SDL_PushEvent(&event) < 0)
        std::fprintf(stderr, "abc-corner: a break signal was lost: %s\n", SDL_GetError());
    }
  }).detach();
}

void StopTurningTerminationSignals() { turning = false; }

}  // namespace platform
