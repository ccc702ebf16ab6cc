// The real machine: an SDL2 window, keyboard and audio.
#pragma once

#include <memory>

#include "platform/audio/speaker_wave.h"
#include "platform/machine.h"

namespace platform {

struct SdlOptions {
  bool windowed = false;  // a window instead of full screen
  int volume = DefaultVolume;  // 0 (silent: no audio output is opened) to 100
  // Whether a second start on the same display brings this one to the front and ends
  // (the program's own runs; a test that makes machines of its own leaves it off).
  bool oneCopyPerDisplay = false;
};

class SdlMachine : public Machine {
 public:
  // Shows the screen as it is now, at once (what a frame costs, for measuring).
  virtual void PresentNow() = 0;
};

std::unique_ptr<SdlMachine> MakeSdlMachine(const SdlOptions& options);

}  // namespace platform
