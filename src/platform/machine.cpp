#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
Machine* current = nullptr;
}

void SetMachine(Machine* machine) { current = machine; }

Machine& TheMachine() {
  if (current == nullptr) {
    std::fputs("abc-corner: no machine to run on\n", stderr);
    std::abort();
  }
  return *current;
}

}  // namespace platform
