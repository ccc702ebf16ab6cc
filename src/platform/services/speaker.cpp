/*
 * Remembers the pitch now sounding and tells the machine, with the time, only when a call changes
 * it.
 */
#include "platform/services/speaker.h"

#include "platform/machine.h"
#include "platform/services/clock.h"

namespace platform {
namespace {
unsigned pitch = 0;
}
unsigned SpeakerPitch() { return pitch; }
void ResetSpeaker() { pitch = 0; }
}  // namespace platform

void Sound(unsigned hz) {
  // Sound(18) during a tone leaves that tone playing.
  if (hz <= 18 || hz == platform::pitch) return;
  platform::pitch = hz;
  platform::TheMachine().SpeakerChanged(platform::StampNowMs(), hz);
}

void NoSound() {
  if (platform::pitch == 0) return;
  platform::pitch = 0;
  platform::TheMachine().SpeakerChanged(platform::StampNowMs(), 0);
}
