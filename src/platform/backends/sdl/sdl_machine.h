// The real machine: an SDL2 window, keyboard and audio.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/speaker_wave.h"
#include "platform/machine.h"

namespace platform {

struct SdlOptions {
  bool windowed = false;  // a window instead of full screen
  int volume = DefaultVolume;  // 0 (silent: no audio output is opened) to 100
  // A runtime error that ends the run shows in a message box too, for a minute at most (set
  // when standard output is no terminal: a run started from the desktop's menu).
  bool errorBox = false;
  // For measuring: a line on standard error for each key that a frame shows, with the time
  // from the key's event to the call that sends that frame to the display.
  bool traceFrames = false;
};

class SdlMachine : public Machine {
 public:
  // Claims the display for this run, one copy a display: true when this is the only copy,
  // whose window a later start then brings to the front; false when another copy runs, which
  // has been asked to come to the front (this one should end without opening anything).
  virtual bool ClaimTheDisplay() = 0;
  // Shows the screen as it is now, at once (what a frame costs, for measuring); false when the
  // window showed it so already and nothing was sent.
  virtual bool PresentNow() = 0;
};

// The machine; never null (error stays empty): a machine without a display says so when the
// program opens it (Machine::OpenDisplay).
std::unique_ptr<SdlMachine> MakeSdlMachine(const SdlOptions& options, std::string& error);

}  // namespace platform
