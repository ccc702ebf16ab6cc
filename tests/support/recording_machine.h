// The machine for in-process tests: a virtual clock that only Delay moves, keystrokes handed over
// by the test, and a record of what the program did to the speaker, the display and the console.
// When a run ends (a runtime error ends it), it writes "N pixels drawn" to standard error: the
// pixels of the active page that are not 0, so that a death test can tell what was drawn.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/services/keyboard.h"
#include "support/speaker_event.h"

class RecordingMachine final : public platform::Machine {
 public:
  bool display = true;
  uint64_t clock = 0;
  std::vector<SpeakerEvent> speaker;  // timed by the machine's clock
  std::vector<std::string> console;   // "" for a line end
  std::vector<platform::DisplayMode> modes;
  // Keystrokes typed, one at a time, whenever the program blocks for a key; a block with none
  // left fails the test.
  std::deque<platform::Keystroke> typed;
  int waits = 0;

  bool OpenDisplay() override { return display; }
  uint64_t WallClockMs() override { return clock; }
  void SleepUntilMs(uint64_t t) override {
    if (t > clock) clock = t;
  }
  void WaitForInput(uint64_t programMs) override;
  void PollInput() override {}
  void SpeakerChanged(uint64_t t, unsigned hz) override { speaker.push_back({t, hz}); }
  void ScreenChanged(uint64_t) override {}
  void DisplaySwitched(uint64_t, platform::DisplayMode mode) override { modes.push_back(mode); }
  void ConsoleWrote(uint64_t, std::string_view text, bool lineEnd) override {
    console.push_back(lineEnd ? std::string() : std::string(text));
  }
  void Ending(uint64_t nowMs, platform::WayOut way, int status) override;
};

// Everything the program keeps from one run to the next in a process as a run starts: program
// time 0, the speaker silent, no keys, tap zones, child lock or parent's way out, an empty text
// screen, the graphics surface as the program starts (nothing registered, both pages clear),
// the printer closed and printing to a file of its own, the random seed 0. For a test with a
// machine of its own; StartRecordingMachine does it.
void StartProgramAfresh();

// Installs a fresh RecordingMachine as the machine on a program started afresh (above) and
// starts graphics in mode 1 with the built-in driver and fonts registered: both pages cleared,
// page 0 active and shown, the drawing state as a fresh start leaves it. A test that sets the
// printer, or any of these, sets it after this.
RecordingMachine& StartRecordingMachine();

// The colour of a pixel of the active page.
int PagePixel(int x, int y);
// How many pixels of the active page are not 0.
int DrawnPixels();
// The colours of every pixel of a page, row by row.
std::vector<uint8_t> PageColors(int page);
