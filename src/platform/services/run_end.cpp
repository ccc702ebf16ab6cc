#include "platform/services/run_end.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/machine.h"
#include "platform/services/clock.h"
#include "platform/services/termination.h"

namespace platform {
namespace {

// Who ends the run: nobody yet, the program thread, or a signal.
enum class EndBy { Nobody, Program, Signal };
std::atomic<EndBy> endBy{EndBy::Nobody};

bool Claim(EndBy by) {
  EndBy nobody = EndBy::Nobody;
  return endBy.compare_exchange_strong(nobody, by);
}

void WriteAll(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

[[noreturn]] void EndBySignal(int status) {
  if (!Claim(EndBy::Signal)) {
    // The program is ending on its own already: it has the moment it needs, no more.
    std::this_thread::sleep_for(std::chrono::milliseconds(SignalEndMs));
    _exit(status);
  }
  // Whatever blocks below (a stalled audio device, a trace on a full pipe) is cut short.
  std::thread([status] {
    std::this_thread::sleep_for(std::chrono::milliseconds(SignalEndMs));
    _exit(status);
  }).detach();
  WriteAll(STDOUT_FILENO, "^C\r\n", 4);
  if (Machine* machine = CurrentMachine()) machine->Interrupted(status);
  _exit(status);
}

}  // namespace

void EndTheRunFromASignalHandler(int status) {
  static_assert(std::atomic<EndBy>::is_always_lock_free, "a signal handler may only take a lock-free claim");
  if (!Claim(EndBy::Signal)) return;
  WriteAll(STDOUT_FILENO, "^C\r\n", 4);
  _exit(status);
}

void EndTheRun(WayOut way, int status) {
  if (way == WayOut::Signal) EndBySignal(status);
  if (!Claim(EndBy::Program)) {
    if (endBy == EndBy::Signal) {
      for (;;) pause();  // the signal's end exits the process
    }
    std::_Exit(status);  // a second end inside the first
  }
  std::fflush(stdout);
  if (way != WayOut::MachineFailed) {
    if (Machine* machine = CurrentMachine()) machine->Ending(StampNowMs(), way, status);
  }
  std::exit(status);
}

}  // namespace platform
