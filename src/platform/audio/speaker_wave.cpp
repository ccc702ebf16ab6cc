#include "platform/audio/speaker_wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr int Half = SpeakerWave::EdgeDelay;  // an edge reaches Half samples either side
constexpr int Oversampling = 256;             // table steps per sample
constexpr double CutoffHz = 20000.0;

// The band-limited unit step: its value at x samples from the edge, for x in -Half .. Half,
// tabulated at Oversampling points a sample. It is the running integral of a Blackman-windowed
// sinc low-pass at 20 kHz, scaled to reach exactly 1; symmetric, so it is one half at the edge.
struct StepTable {
  std::array<float, 2 * Half * Oversampling + 1> value{};
  StepTable() {
    constexpr int n = 2 * Half * Oversampling;
    constexpr double fc = CutoffHz / SpeakerSampleRate;  // cycles a sample
    const double pi = std::acos(-1.0);
    std::vector<double> kernel(n + 1);
    for (int i = 0; i <= n; ++i) {
      double x = static_cast<double>(i - n / 2) / Oversampling;
      double sinc = x == 0 ? 2 * fc : std::sin(2 * pi * fc * x) / (pi * x);
      double w = 0.42 + 0.5 * std::cos(pi * x / Half) + 0.08 * std::cos(2 * pi * x / Half);
      kernel[i] = sinc * w;
    }
    // Trapezoidal running integral, then scaled so that the step ends at 1.
    std::vector<double> sum(n + 1);
    for (int i = 1; i <= n; ++i) sum[i] = sum[i - 1] + (kernel[i - 1] + kernel[i]) / 2;
    for (int i = 0; i <= n; ++i) value[i] = static_cast<float>(sum[i] / sum[n]);
  }
  // The step at x samples from the edge.
  float At(double x) const {
    if (x <= -Half) return 0;
    if (x >= Half) return 1;
    double f = (x + Half) * Oversampling;
    int i = static_cast<int>(f);
    double t = f - i;
    return static_cast<float>(value[i] + t * (value[i + 1] - value[i]));
  }
};

const StepTable& Steps() {
  static const StepTable table;
  return table;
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
  const StepTable& steps = Steps();
  // Samples from at - Half to at + Half are still ahead of the output (which trails by Half).
  int64_t first = static_cast<int64_t>(std::floor(at)) - Half;
  for (int64_t n = first; n <= first + 2 * Half + 1; ++n) {
    double x = static_cast<double>(n) - at;
    float hard = x >= 0 ? 1.0f : 0.0f;
    pending_[n & (Pending - 1)] += height * (steps.At(x) - hard);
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
