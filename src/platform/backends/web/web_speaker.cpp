#include "platform/backends/web/web_speaker.h"

namespace platform {
namespace {

constexpr int64_t SamplesPerMs = SpeakerSampleRate / 1000;
// When the stream has fallen this far behind program time while silent, the mapping is pulled
// in again (an output whose clock runs slow).
constexpr int64_t MostAhead = SamplesPerMs * 60;

}  // namespace

int64_t WebSpeaker::PositionOf(uint64_t t) const { return static_cast<int64_t>(t) * SamplesPerMs + offset_; }

bool WebSpeaker::Playing(uint64_t wallMs) const { return started_ && wallMs < lastRenderMs_ + PauseMs; }

void WebSpeaker::Changed(uint64_t t, unsigned hz) {
  hz_ = hz;
  // Program time is close to the wall clock when a change is stamped.
  if (!Playing(t)) return;
  const int64_t head = wave_.Rendered();
  int64_t at = PositionOf(t);
  // Late (the stream ran ahead of the clock): this change and all after it move later, so that
  // the distances between changes stay exact. Far ahead while nothing sounds (the stream runs
  // slow): they move earlier again.
  if (at < head || (at > head + LatencySamples + MostAhead && wave_.Idle())) {
    offset_ += head + LatencySamples - at;
    at = head + LatencySamples;
  }
  wave_.Change(at, hz);
}

void WebSpeaker::Render(uint64_t wallMs, std::span<float> out) {
  if (!Playing(wallMs)) {
    // A fresh stream: program time now maps to the latency ahead of its start.
    wave_ = SpeakerWave(amplitude_);
    offset_ = LatencySamples - static_cast<int64_t>(wallMs) * SamplesPerMs;
    if (hz_ != 0) wave_.Change(0, hz_);
    started_ = true;
  }
  lastRenderMs_ = wallMs;
  wave_.Render(out);
}

}  // namespace platform
