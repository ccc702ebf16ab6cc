#include "platform/backends/web/web_speaker.h"

namespace platform {

bool WebSpeaker::Playing(uint64_t wallMs) const { return started_ && wallMs < lastRenderMs_ + PauseMs; }

std::optional<WebSpeaker::HandedPitch> WebSpeaker::Changed(uint64_t t, unsigned hz) {
  hz_ = hz;
  // Program time is close to the wall clock when a change is stamped.
  if (!Playing(t)) return std::nullopt;
  const int64_t at = timeline_.Place(t, hz, wave_.Rendered());
  wave_.Change(at, hz);
  return HandedPitch{at, hz};
}

std::optional<WebSpeaker::HandedPitch> WebSpeaker::Render(uint64_t wallMs, std::span<float> out) {
  std::optional<HandedPitch> fresh;
  if (!Playing(wallMs)) {
    // A fresh stream: program time now maps to the latency ahead of its start.
    wave_ = SpeakerWave(amplitude_);
    timeline_.Start(wallMs, hz_ != 0);
    if (hz_ != 0) wave_.Change(0, hz_);
    started_ = true;
    fresh = HandedPitch{0, hz_};
  }
  lastRenderMs_ = wallMs;
  wave_.Render(out);
  return fresh;
}

}  // namespace platform
