// A machine for in-process tests: a virtual clock, keystrokes handed over by the test, and a
// record of what the program did to the speaker, the display and the console.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/services/keyboard.h"

class RecordingMachine final : public platform::Machine {
 public:
  struct SpeakerEvent {
    uint64_t time;
    unsigned hz;
    bool operator==(const SpeakerEvent&) const = default;
  };

  bool display = true;
  uint64_t clock = 0;
  std::vector<SpeakerEvent> speaker;
  std::vector<std::string> console;  // "" for a line end
  std::vector<platform::DisplayMode> modes;
  // Keystrokes typed, one at a time, whenever the program blocks for a key.
  std::deque<platform::Keystroke> typed;
  int waits = 0;

  bool HasDisplay() override { return display; }
  uint64_t WallClockMs() override { return clock; }
  void SleepUntilMs(uint64_t t) override {
    if (t > clock) clock = t;
  }
  void WaitForInput() override;
  void PollInput() override {}
  void SpeakerChanged(uint64_t t, unsigned hz) override { speaker.push_back({t, hz}); }
  void ScreenChanged() override {}
  void DisplaySwitched(platform::DisplayMode mode) override { modes.push_back(mode); }
  void ConsoleWrote(std::string_view text, bool lineEnd) override {
    console.push_back(lineEnd ? std::string() : std::string(text));
  }
  void Ending(int) override {}
};

// Installs a fresh RecordingMachine as the machine and starts graphics in mode 1 with the
// built-in driver and fonts registered.
RecordingMachine& StartRecordingMachine();
