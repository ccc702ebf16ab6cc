/*
 * Measures a run from a steady microsecond source, tells delays how long to sleep, and times how
 * long a screen change has waited.
 */
#include "platform/services/paced_clock.h"

#include <algorithm>
#include <chrono>

namespace platform {

int64_t PacedClock::SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

PacedClock::PacedClock(Source now) : now_(now), startUs_(now()) {}

void PacedClock::BeginRun() {
  startUs_ = now_();
  forgivenUs_ = 0;
  if (changed_) drawingBeganUs_ = 0;
}

int64_t PacedClock::RealMicros() const { return now_() - startUs_; }

uint64_t PacedClock::WallClockMs() const {
  return static_cast<uint64_t>(std::max<int64_t>(0, RealMicros() - forgivenUs_) / 1000);
}

bool PacedClock::Reached(uint64_t programMs, int& waitMs) {
  const int64_t until = static_cast<int64_t>(programMs) * 1000;
  const int64_t now = RealMicros();
  if (now >= until) {
    // Replaces the earlier allowance rather than adding to it: 5000 us late forgives 5000, 50000
    // us late forgives 20000.
    forgivenUs_ = std::min(now - until, MostForgivenUs);
    waitMs = 0;
    return true;
  }
  // Rounded up so the sleep does not end short of the target: 1200 us left gives 2 ms.
  waitMs = static_cast<int>((until - now + 999) / 1000);
  return false;
}

void PacedClock::ScreenChanged() {
  if (changed_) return;
  changed_ = true;
  drawingBeganUs_ = RealMicros();
}

bool PacedClock::FrameDue() const { return changed_ && RealMicros() - drawingBeganUs_ >= FrameUs; }

}  // namespace platform
