// The real machine: an SDL2 window, keyboard and audio.
#pragma once

#include <memory>

#include "platform/machine.h"

namespace platform {

struct SdlOptions {
  bool windowed = false;  // a window instead of full screen
};

std::unique_ptr<Machine> MakeSdlMachine(const SdlOptions& options);

}  // namespace platform
