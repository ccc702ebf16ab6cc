// The random generator: seeded from the time of day, integers in 0..n-1.
#pragma once

#include <cstdint>

void Randomize();
int Random(int n);

namespace platform {
void SetRandomSeed(uint32_t seed);
}  // namespace platform
