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
// The volume, 0 (silent) to 100; the wave's height is in proportion to it. When none is
// chosen, the square wave sounds at about -20 dBFS RMS (a square wave's RMS is its height).
constexpr int MaxVolume = 100;
constexpr int DefaultVolume = 50;
constexpr float FullVolumeAmplitude = 0.2f;
constexpr float AmplitudeOfVolume(int volume) {
  return FullVolumeAmplitude * static_cast<float>(volume < 0 ? 0 : volume > MaxVolume ? MaxVolume : volume) /
         MaxVolume;
}
// The height of the wave at the volume chosen when none is.
constexpr float SpeakerAmplitude = AmplitudeOfVolume(DefaultVolume);

// The pitch the PC speaker really sounds for a requested one: the timer runs at
// 1193182 / (1193182 div hz).
double SoundingHz(unsigned hz);

class SpeakerWave {
 public:
  // How many samples the output trails the wave: half the width of an edge.
  static constexpr int EdgeDelay = 16;
  // How long the wave takes to fade to rest at the end: 5 ms.
  static constexpr int FadeSamples = SpeakerSampleRate / 1000 * 5;

  explicit SpeakerWave(float amplitude = SpeakerAmplitude) : amplitude_(amplitude) {}

  // From sample position at (not before the last change), the speaker sounds hz (0: silence).
  void Change(int64_t at, unsigned hz);

  // Renders the next samples, in -1 .. 1; the first is the wave at position Rendered() - EdgeDelay.
  void Render(std::span<float> out);

  // The end: from output position at (not before what is given out already) the wave fades
  // linearly to zero over FadeSamples and then stays silent; later changes are passed over.
  void FadeOut(int64_t at);
  // Where the fade ends (in output positions), once one is asked for; -1 before.
  int64_t FadeEnd() const { return fadeAt_ < 0 ? -1 : fadeAt_ + FadeSamples; }
  // Whether the whole fade has been given out.
  bool FadedOut() const { return fadeAt_ >= 0 && position_ - EdgeDelay >= fadeAt_ + FadeSamples; }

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

  float amplitude_;
  int64_t fadeAt_ = -1;    // where the fade to rest begins; -1 while the wave plays on
  std::deque<PitchChange> changes_;
  int64_t position_ = 0;   // the next sample position to be worked out
  float level_ = 0;        // the wave's level after every step so far
  float nextLevel_ = 0;    // the level of the next half period
  double halfPeriod_ = 0;  // in samples; 0 while silent
  double nextEdge_ = 0;    // where the current half period ends
  int64_t quietFrom_ = 0;  // from here on, after the last step, the samples ahead hold nothing
  // The samples not yet given out, by position: the wave with hard edges, and what the
  // band-limited edges add to it.
  static constexpr int Pending = 64;
  float hardLevel_[Pending] = {};
  float pending_[Pending] = {};
};

}  // namespace platform
