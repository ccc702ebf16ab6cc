// The real machines' clock and frame pacing, the window's and the page's alike.
//
// The wall clock runs from the start of the run, less the time the last delay overslept (the
// system woke the program late): program time catches up with the clock only for time spent
// working, so a late wake-up does not lengthen a note, the next delay ends at its own time
// instead. After a wait for a key nothing is forgiven: the time waited has passed.
//
// Frames: a change to the screen is shown when the program waits (a delay, a key read, a look
// for a key) or once a frame's time has passed since the drawing began, whichever comes first,
// so a page is not shown half drawn while it is being drawn quickly.
#pragma once

#include <cstdint>

namespace platform {

class PacedClock {
 public:
  // Microseconds of some steady clock; the clock's start is the run's.
  using Source = int64_t (*)();
  static int64_t SteadyMicros();

  explicit PacedClock(Source now = SteadyMicros);
  // The run begins now, not when the clock was made (nothing is forgiven yet).
  void BeginRun();

  // A frame's time, and the most of an oversleep that is forgiven.
  static constexpr int64_t FrameUs = 16000;
  static constexpr int64_t MostForgivenUs = 20000;

  // Milliseconds since the run began, less the time forgiven.
  uint64_t WallClockMs() const;
  // Microseconds since the run began, nothing forgiven.
  int64_t RealMicros() const;

  // Whether program time programMs has come; if it has, the time it came late is forgiven (up
  // to MostForgivenUs), and if not, waitMs is how long to sleep for it (rounded up).
  bool Reached(uint64_t programMs, int& waitMs);
  // After a wait for a key: nothing is forgiven any more.
  void WaitedForKey() { forgivenUs_ = 0; }

  // The screen changed (the first change since the last frame begins the drawing).
  void ScreenChanged();
  // Whether a change waits to be shown.
  bool Changed() const { return changed_; }
  // Whether a change has waited a frame's time since its drawing began.
  bool FrameDue() const;
  // The screen was shown as it is now.
  void Presented() { changed_ = false; }

 private:
  Source now_;
  int64_t startUs_;
  int64_t forgivenUs_ = 0;
  bool changed_ = false;
  int64_t drawingBeganUs_ = 0;
};

}  // namespace platform
