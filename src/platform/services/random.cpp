#include "platform/services/random.h"

#include <chrono>

namespace platform {
namespace {
uint32_t seed = 0;
}
void SetRandomSeed(uint32_t value) { seed = value; }
}  // namespace platform

void Randomize() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  platform::SetRandomSeed(static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

// A linear congruential generator; the upper half of seed * n picks the value.
int Random(int n) {
  platform::seed = platform::seed * 134775813u + 1u;
  if (n <= 0) return 0;
  return static_cast<int>((static_cast<uint64_t>(platform::seed) * static_cast<uint32_t>(n)) >> 32);
}
