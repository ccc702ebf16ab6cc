// The real machine: an SDL2 window, keyboard and audio.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace platform {

struct SdlOptions {
  bool windowed = false;  // a window instead of full screen
};

class SdlMachine : public Machine {
 public:
  // Shows the screen as it is now, at once (what a frame costs, for measuring).
  virtual void PresentNow() = 0;
};

std::unique_ptr<SdlMachine> MakeSdlMachine(const SdlOptions& options);

}  // namespace platform
