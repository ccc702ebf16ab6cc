// What a backend (the machine under the program) must provide. The surface, the keyboard
// queue, the speaker state and the console live above it and are shared by every backend.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/services/run_end.h"
#include "platform/surface/screen.h"

namespace platform {

// The program's time goes down with every call that needs it (SleepUntilMs, SpeakerChanged,
// Ending...): a machine never asks the program's clock.
class Machine {
 public:
  virtual ~Machine() = default;

  // Adapter detection: opens the display that shows 640 x 350 graphics, and the machine's
  // sound with it, the first time it is called; whether there is one. Later calls answer
  // without opening anything again.
  virtual bool OpenDisplay() = 0;

  // The machine's own clock in milliseconds since the run began (virtual when headless).
  virtual uint64_t WallClockMs() = 0;

  // Sleeps until the machine's clock reaches this program time, keeping input and the display
  // alive meanwhile; keystrokes arriving meanwhile go into the keyboard queue.
  virtual void SleepUntilMs(uint64_t programMs) = 0;

  // Blocks until input may have arrived (a keystroke, a break, a window close). Called when
  // the program waits for a keystroke and none is pending, at this program time. Never spins.
  virtual void WaitForInput(uint64_t programMs) = 0;

  // Takes in whatever input has arrived, without waiting.
  virtual void PollInput() = 0;

  // The speaker changed at this program time: a frequency above 0 sounds that pitch, 0 is
  // silence.
  virtual void SpeakerChanged(uint64_t programMs, unsigned frequencyHz) = 0;

  // The screen's contents, palette or display mode changed at this program time.
  virtual void ScreenChanged(uint64_t programMs) = 0;

  // The display switched between text and graphics at this program time.
  virtual void DisplaySwitched(uint64_t programMs, DisplayMode mode) = 0;

  // Text written to the console at this program time; lineEnd marks a line end rather than
  // text.
  virtual void ConsoleWrote(uint64_t programMs, std::string_view text, bool lineEnd) = 0;

  // A runtime error is about to end the run: its report as written, and a sentence of what it
  // means for a parent. The window shows them before it goes when nobody reads the report.
  virtual void RunErrorEnding(std::string_view /*report*/, std::string_view /*meaning*/) {}

  // The run ends now, at this program time, this way out (the program's or the machine's
  // input done) and with this exit status: last chance to silence the speaker and record.
  // Called once, by EndTheRun.
  virtual void Ending(uint64_t nowMs, WayOut way, int status) = 0;

  // The run is ended from outside (a termination signal), on a thread of its own, while the
  // program thread may be blocked anywhere: bring the speaker to rest and record the end with
  // this status, without waiting for the program thread; the process exits right after.
  // Called once, by EndTheRun, instead of Ending.
  virtual void Interrupted(int /*status*/) {}
};

// The machine the program runs on; set once before the program starts.
void SetMachine(Machine* machine);
Machine& TheMachine();
// The machine, or null before one is set; safe from any thread.
Machine* CurrentMachine();

}  // namespace platform
