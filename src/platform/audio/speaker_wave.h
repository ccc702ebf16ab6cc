// The PC speaker as a sound wave: a square wave whose pitch changes at given sample positions,
// rendered at 48 kHz with band-limited edges (each edge a windowed-sinc step placed at its exact
// sub-sample position), so that high notes do not alias. Knows nothing of audio devices.
#pragma once

#include <cstdint>
#include <deque>
#include <span>

namespace platform {

constexpr int SpeakerSampleRate = 48000;
// The PC's timer clock: the speaker sounds 1193182 / divisor hertz for an integer divisor.
constexpr unsigned TimerClockHz = 1193182;
// About a quarter of full scale.
constexpr float SpeakerAmplitude = 0.25f;

// The pitch the PC speaker really sounds for a requested one: the timer runs at
// 1193182 / (1193182 div hz).
double SoundingHz(unsigned hz);

class SpeakerWave {
 public:
  // How many samples the output trails the wave: half the width of an edge.
  static constexpr int EdgeDelay = 16;

  // From sample position at (not before the last change), the speaker sounds hz (0: silence).
  void Change(int64_t at, unsigned hz);

  // Renders the next samples, in -1 .. 1; the first is the wave at position Rendered() - EdgeDelay.
  void Render(std::span<float> out);

  // The position the wave has been rendered to.
  int64_t Rendered() const { return position_; }
  // Whether the speaker sounds at the rendered position and no change waits.
  bool Idle() const { return level_ == 0 && changes_.empty(); }

 private:
  struct PitchChange {
    int64_t at;
    unsigned hz;
  };
  void Apply(const PitchChange& change);
  void Step(double at, float height);

  std::deque<PitchChange> changes_;
  int64_t position_ = 0;   // the next sample position to be worked out
  float level_ = 0;        // the wave's level after every step so far
  float nextLevel_ = 0;    // the level of the next half period
  double halfPeriod_ = 0;  // in samples; 0 while silent
  double nextEdge_ = 0;    // where the current half period ends
  // The samples not yet given out, by position: the wave with hard edges, and what the
  // band-limited edges add to it.
  static constexpr int Pending = 64;
  float hardLevel_[Pending] = {};
  float pending_[Pending] = {};
};

}  // namespace platform
