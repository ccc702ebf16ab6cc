#include "platform/audio/speaker_wave.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/speaker_step.h"

namespace platform {
namespace {

constexpr int Half = StepHalfWidth;  // an edge reaches Half samples either side

// The step at x samples from the edge (platform/audio/speaker_step.h).
float StepAt(double x) {
  if (x <= -StepHalfWidth) return 0;
  if (x >= StepHalfWidth) return 1;
  double f = (x + StepHalfWidth) * StepOversampling;
  int i = static_cast<int>(f);
  double t = f - i;
  const auto at = static_cast<std::size_t>(i);
  return static_cast<float>(SpeakerStep[at] + t * (SpeakerStep[at + 1] - SpeakerStep[at]));
}

}  // namespace

double SoundingHz(unsigned hz) {
  if (hz == 0) return 0;
  unsigned divisor = TimerClockHz / hz;
  if (divisor == 0) divisor = 1;
  return static_cast<double>(TimerClockHz) / divisor;
}

void SpeakerWave::Change(int64_t at, unsigned hz) {
  if (fadeAt_ >= 0) return;
  if (at < position_) at = position_;
  if (!changes_.empty() && at < changes_.back().at) at = changes_.back().at;
  changes_.push_back({at, hz});
}

// The wave changes by height at position at: the samples around it take the band-limited step,
// those after it the new level.
void SpeakerWave::Step(double at, float height) {
  // Samples from at - Half to at + Half are still ahead of the output (which trails by Half).
  int64_t first = static_cast<int64_t>(std::floor(at)) - Half;
  for (int64_t n = first; n <= first + 2 * Half + 1; ++n) {
    double x = static_cast<double>(n) - at;
    float hard = x >= 0 ? 1.0f : 0.0f;
    pending_[n & (Pending - 1)] += height * (StepAt(x) - hard);
  }
  level_ += height;
  // Every sample the step touched, and the ring's record of the level, given out by then.
  quietFrom_ = first + 2 * Half + 2 + Pending;
}

void SpeakerWave::Apply(const PitchChange& change) {
  const double at = static_cast<double>(change.at);
  if (change.hz == 0) {
    if (level_ != 0) Step(at, -level_);
    level_ = 0;
    halfPeriod_ = 0;
    return;
  }
  const double half = SpeakerSampleRate / SoundingHz(change.hz) / 2;
  if (halfPeriod_ == 0) {
    // From silence the wave starts with a rising edge at the change itself.
    Step(at, amplitude_ - level_);
    nextLevel_ = -amplitude_;
    nextEdge_ = at + half;
  } else {
    // A new pitch keeps the phase: the part of the half period still to come is rescaled.
    nextEdge_ = at + (nextEdge_ - at) * (half / halfPeriod_);
  }
  halfPeriod_ = half;
}

void SpeakerWave::Render(std::span<float> out) {
  // Long silent, with nothing to come: only zeros (the ring of pending samples holds none).
  if (halfPeriod_ == 0 && level_ == 0 && changes_.empty() && position_ >= quietFrom_) {
    std::fill(out.begin(), out.end(), 0.0f);
    position_ += static_cast<int64_t>(out.size());
    return;
  }
  for (float& sample : out) {
    const int64_t n = position_;
    // Every edge and change up to this position, in their order.
    for (;;) {
      const bool edgeDue = halfPeriod_ > 0 && nextEdge_ <= static_cast<double>(n);
      const bool changeDue = !changes_.empty() && changes_.front().at <= n;
      if (edgeDue && (!changeDue || nextEdge_ < static_cast<double>(changes_.front().at))) {
        Step(nextEdge_, nextLevel_ - level_);
        nextLevel_ = -nextLevel_;
        nextEdge_ += halfPeriod_;
      } else if (changeDue) {
        Apply(changes_.front());
        changes_.pop_front();
      } else {
        break;
      }
    }
    hardLevel_[n & (Pending - 1)] = level_;
    // The output trails by Half samples: every edge that reaches it is already in.
    const int64_t shown = n - Half;
    float& diff = pending_[shown & (Pending - 1)];
    sample = (shown >= 0 ? hardLevel_[shown & (Pending - 1)] : 0.0f) + diff;
    diff = 0;
    if (fadeAt_ >= 0 && shown >= fadeAt_)
      sample *= shown >= fadeAt_ + FadeSamples ? 0.0f : 1.0f - static_cast<float>(shown - fadeAt_) / FadeSamples;
    ++position_;
  }
}

void SpeakerWave::FadeOut(int64_t at) {
  if (fadeAt_ >= 0) return;
  fadeAt_ = std::max(at, position_ - EdgeDelay);
}

}  // namespace platform
