#include "platform/services/clock.h"

#include "platform/machine.h"
#include "platform/services/keyboard.h"

namespace platform {
namespace {

uint64_t programTime = 0;
// How far program time may fall behind the wall clock before it catches up.
constexpr uint64_t CatchUpSlack = 2;

}  // namespace

uint64_t ProgramTimeMs() { return programTime; }

uint64_t StampNowMs() {
  uint64_t wall = TheMachine().WallClockMs();
  if (wall > programTime + CatchUpSlack) programTime = wall;
  return programTime;
}

void ResetProgramTime() { programTime = 0; }

void CatchUpAfterWait() {
  uint64_t wall = TheMachine().WallClockMs();
  if (wall > programTime) programTime = wall;
}

}  // namespace platform

void Delay(unsigned ms) {
  if (ms == 0) return;
  platform::programTime = platform::StampNowMs() + ms;
  platform::TheMachine().SleepUntilMs(platform::programTime);
  platform::CheckWindowClose();  // a close cuts the sleep short
}
