#include "platform/audio/speaker_timeline.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int64_t SamplesPerMs = SpeakerSampleRate / 1000;

}  // namespace

void SpeakerTimeline::Start(uint64_t nowMs, bool sounding) {
  offset_ = latencySamples_ - static_cast<int64_t>(nowMs) * SamplesPerMs;
  lastChange_ = 0;
  sounding_ = sounding;
}

int64_t SpeakerTimeline::PositionOf(uint64_t t) const { return static_cast<int64_t>(t) * SamplesPerMs + offset_; }

int64_t SpeakerTimeline::Place(uint64_t t, unsigned hz, int64_t head) {
  int64_t at = PositionOf(t);
  if (at < head) {
    // Late (the stream ran ahead of the clock): this change and all after it move later,
    // so that the distances between changes stay exact.
    offset_ += head + latencySamples_ - at;
    at = head + latencySamples_;
  } else if (!sounding_) {
    // This change ends a silent stretch: if the stream has drifted from the clock, the mapping
    // follows it here, where it only lengthens or shortens a silence. A rest (a silence inside
    // a tune) moves by a little at most; a long silence, such as a wait for a key, moves all
    // the way back. A note that follows another at once is no silence and never moves.
    const int64_t silence = at - lastChange_;
    const int64_t drift = at - (head + latencySamples_);
    int64_t move = 0;
    if (silence >= LongSilenceSamples) {
      move = -drift;
    } else if (silence >= 2 * MostDriftStepSamples) {
      if (drift > DriftToleranceSamples) move = -std::min(drift - DriftToleranceSamples, MostDriftStepSamples);
      if (drift < -DriftToleranceSamples) move = std::min(-DriftToleranceSamples - drift, MostDriftStepSamples);
    }
    offset_ += move;
    at += move;
  }
  lastChange_ = at;
  sounding_ = hz != 0;
  return at;
}

}  // namespace platform
