// A machine for tests that call the program's routines in-process: a clock that only Delay
// moves, a record of every speaker change, and graphics started on it. When a run ends (a
// failed load ends it with a runtime error), it writes "N pixels drawn" to standard error: the
// pixels of the active page that are not 0, so a death test can tell what was drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"

struct SpeakerChange {
  uint64_t time;
  unsigned hz;  // 0: silence
  bool operator==(const SpeakerChange&) const = default;
};

class TestMachine final : public platform::Machine {
 public:
  bool HasDisplay() override { return true; }
  uint64_t WallClockMs() override { return clock; }
  void SleepUntilMs(uint64_t t) override { clock = t; }
  void WaitForInput() override {}
  void PollInput() override {}
  void SpeakerChanged(uint64_t t, unsigned hz) override { changes.push_back({t, hz}); }
  void ScreenChanged() override {}
  void DisplaySwitched(platform::DisplayMode) override {}
  void ConsoleWrote(std::string_view, bool) override {}
  void Ending(int status) override;

  uint64_t clock = 0;
  std::vector<SpeakerChange> changes;
};

// The one test machine of the test program, with graphics started on it (once), page 0
// active and cleared.
TestMachine& StartTestMachine();

// The colour of a pixel of the active page.
int PagePixel(int x, int y);
// How many pixels of the active page are not 0.
int DrawnPixels();
