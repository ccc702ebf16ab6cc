// Where program time lands in an audio stream: speaker changes stamped with program time (ms)
// are placed at samples of the 48 kHz stream a fixed latency ahead of what the stream has been
// given, and the mapping follows an output whose clock runs a little slow or fast gently, only
// while the speaker is silent. Knows nothing of audio devices: the caller says how far the
// stream has been rendered.
#pragma once

#include <cstdint>

#include "platform/audio/speaker_wave.h"

namespace platform {

class SpeakerTimeline {
 public:
  // How far the stream may drift from the latency before the mapping follows it, by how much at
  // most the mapping moves in one rest, and how long a silence is that the mapping may move
  // through all the way (far longer than any rest of a tune).
  static constexpr int64_t DriftToleranceSamples = SpeakerSampleRate / 1000 * 60;
  static constexpr int64_t MostDriftStepSamples = SpeakerSampleRate / 1000 * 2;
  static constexpr int64_t LongSilenceSamples = SpeakerSampleRate * 2;

  // latencySamples: how many samples program time runs ahead of the stream.
  explicit SpeakerTimeline(int64_t latencySamples) : latencySamples_(latencySamples) {}

  // The stream starts at sample 0 at program time nowMs, which maps to the latency ahead of it;
  // the speaker sounds from sample 0 on if sounding.
  void Start(uint64_t nowMs, bool sounding = false);

  // The sample a change at program time t lands on, the stream having been rendered up to
  // head; the mapping follows the stream as far as the change allows. Changes are placed in
  // the order of their times.
  int64_t Place(uint64_t t, unsigned hz, int64_t head);

  // The sample program time t maps to now.
  int64_t PositionOf(uint64_t t) const;
  // Where the latest change was placed.
  int64_t LastChange() const { return lastChange_; }

 private:
  int64_t latencySamples_;
  int64_t offset_ = 0;      // the sample position of program time 0
  int64_t lastChange_ = 0;  // where the latest change was placed
  bool sounding_ = false;   // whether the latest change sounds
};

}  // namespace platform
