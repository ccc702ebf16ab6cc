/*
 * Keeps the current machine in one atomic pointer, without owning it; while none is set,
 * TheMachine aborts the process and CurrentMachine returns null.
 */
#include "platform/machine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
std::atomic<Machine*> current{nullptr};
}

void SetMachine(Machine* machine) { current = machine; }

Machine& TheMachine() {
  Machine* machine = current;
  if (machine == nullptr) {
    std::fputs("abc-corner: no machine to run on\n", stderr);
    std::abort();
  }
  return *machine;
}

Machine* CurrentMachine() { return current; }

}  // namespace platform
