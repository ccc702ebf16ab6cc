// Program time: a millisecond clock that Delay advances by exactly its argument.
#pragma once

#include <cstdint>

// Waits ms milliseconds of program time; keys typed meanwhile stay waiting.
void Delay(unsigned ms);

namespace platform {
// Program time now, caught up to the wall clock when it has fallen behind.
uint64_t StampNowMs();
// Program time without catching up.
uint64_t ProgramTimeMs();
// After a wait for a key, program time is the machine's clock: the time waited has passed.
void CatchUpAfterWait();
// Program time back to 0, as a run starts (a fresh run in the same process, in tests).
void ResetProgramTime();
}  // namespace platform
