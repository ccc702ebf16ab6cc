#include "platform/backends/sdl/sdl_speaker.h"

#include <chrono>
#include <span>

namespace platform {
namespace {

constexpr int64_t SamplesPerMs = SpeakerSampleRate / 1000;
constexpr int BufferSamples = 480;  // 10 ms a callback
// When the stream has fallen this far behind program time while silent, the mapping is
// pulled in again (an output device whose clock runs slow).
constexpr int64_t MostAhead = SpeakerSampleRate / 1000 * 60;

}  // namespace

bool SdlSpeaker::Open(uint64_t wallMs, const char*& reason) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = SpeakerSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = BufferSamples;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  offset_ = LatencySamples - static_cast<int64_t>(wallMs) * SamplesPerMs;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int64_t SdlSpeaker::PositionOf(uint64_t t) const {
  return static_cast<int64_t>(t) * SamplesPerMs + offset_;
}

void SdlSpeaker::Changed(uint64_t t, unsigned hz) {
  if (device_ == 0) return;
  std::lock_guard lock(mutex_);
  const int64_t head = wave_.Rendered();
  int64_t at = PositionOf(t);
  // Late (the stream ran ahead of the clock): this change and all after it move later,
  // so that the distances between changes stay exact.
  // Far ahead while nothing sounds (the stream runs slow): they move earlier again.
  if (at < head || (at > head + LatencySamples + MostAhead && wave_.Idle())) {
    offset_ += head + LatencySamples - at;
    at = head + LatencySamples;
  }
  wave_.Change(at, hz);
  lastChange_ = at;
  sounding_ = hz != 0;
}

void SdlSpeaker::Close(uint64_t t) {
  if (device_ == 0) return;
  {
    std::unique_lock lock(mutex_);
    if (sounding_) {
      const int64_t at = std::max(PositionOf(t), wave_.Rendered());
      wave_.Change(at, 0);
      lastChange_ = at;
      sounding_ = false;
    }
    // Played out: the last change and its edge are through the output.
    const int64_t end = lastChange_ + SpeakerWave::EdgeDelay + 1;
    rendered_.wait_for(lock, std::chrono::milliseconds(500), [&] { return wave_.Rendered() >= end; });
  }
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  auto& speaker = *static_cast<SdlSpeaker*>(self);
  std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
  {
    std::lock_guard lock(speaker.mutex_);
    speaker.wave_.Render(out);
  }
  speaker.rendered_.notify_all();
}

}  // namespace platform
