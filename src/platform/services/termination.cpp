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

}  // namespace

void CatchTerminationSignals() {
#if defined(__EMSCRIPTEN__)
  return;  // a page in a browser gets no signals
#endif
  const sigset_t set = TerminationSignals();
  if (int error = pthread_sigmask(SIG_BLOCK, &set, nullptr); error != 0) {
    std::fprintf(stderr, "abc-corner: termination signals cannot be caught (error %d)\n", error);
    return;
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
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // then they end the run as they always would
  }
}

}  // namespace platform
