#include "platform/services/termination.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/machine.h"

namespace platform {
namespace {

// Who ends the run: nobody yet, the program, or a signal.
enum class EndBy { Nobody, Program, Signal };
std::atomic<EndBy> endBy{EndBy::Nobody};

bool Claim(EndBy by) {
  EndBy nobody = EndBy::Nobody;
  return endBy.compare_exchange_strong(nobody, by);
}

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

// The end of a run by a signal, on the signal thread.
[[noreturn]] void EndBySignal() {
  if (!Claim(EndBy::Signal)) {
    // The program is ending on its own already: it has the moment it needs, no more.
    std::this_thread::sleep_for(std::chrono::milliseconds(SignalEndMs));
    _exit(BreakExitStatus);
  }
  // Whatever blocks below (a stalled audio device, a trace on a full pipe) is cut short.
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(SignalEndMs));
    _exit(BreakExitStatus);
  }).detach();
  WriteAll(STDOUT_FILENO, "^C\r\n", 4);
  if (Machine* machine = CurrentMachine()) machine->Interrupted(BreakExitStatus);
  _exit(BreakExitStatus);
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
      EndBySignal();
    }).detach();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "abc-corner: termination signals cannot be waited for: %s\n", error.what());
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);  // then they end the run as they always would
  }
}

bool ClaimTheEnd() { return Claim(EndBy::Program); }

bool EndingBySignal() { return endBy == EndBy::Signal; }

void AwaitTheSignalledEnd() {
  for (;;) pause();
}

}  // namespace platform
