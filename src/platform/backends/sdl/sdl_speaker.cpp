#include "platform/backends/sdl/sdl_speaker.h"

#include <algorithm>
#include <chrono>
#include <span>

namespace platform {
namespace {

constexpr int64_t SamplesPerMs = SpeakerSampleRate / 1000;
constexpr int BufferSamples = 768;  // 16 ms a callback: few wake-ups while idle

}  // namespace

bool SdlSpeaker::Open(uint64_t wallMs, int volume, const char*& reason) {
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
  wave_ = SpeakerWave(AmplitudeOfVolume(volume));
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  bufferSamples_ = have.samples;
  timeline_.Start(wallMs);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Changed(uint64_t t, unsigned hz) {
  std::lock_guard lock(mutex_);
  if (device_ == 0 || closing_) return;
  wave_.Change(timeline_.Place(t, hz, wave_.Rendered()), hz);
}

void SdlSpeaker::FadeAndClose(std::unique_lock<std::mutex>& lock, int64_t at, int64_t maxMs, bool oneBufferMore) {
  closing_ = true;
  wave_.FadeOut(at);
  // Through the output: the buffer holding the fade's end has been rendered (SDL plays a
  // buffer before closing), and where there is time, the output has asked for the one after.
  const int64_t through = wave_.FadeEnd() + SpeakerWave::EdgeDelay + (oneBufferMore ? bufferSamples_ : 0) + 1;
  rendered_.wait_for(lock, std::chrono::milliseconds(maxMs), [&] { return wave_.Rendered() >= through; });
  const SDL_AudioDeviceID device = device_;
  device_ = 0;
  lock.unlock();
  SDL_CloseAudioDevice(device);
}

void SdlSpeaker::Close(uint64_t t) {
  std::unique_lock lock(mutex_);
  if (device_ == 0) return;
  // What is queued up to t plays out first: as long as it takes, and a little more.
  const int64_t at = std::max(timeline_.PositionOf(t), timeline_.LastChange());
  const int64_t queuedMs = std::max<int64_t>(0, at - wave_.Rendered()) / SamplesPerMs;
  FadeAndClose(lock, at, queuedMs + 1000, true);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Interrupt() {
  std::unique_lock lock(mutex_);
  if (device_ == 0) return;
  FadeAndClose(lock, wave_.Rendered() - SpeakerWave::EdgeDelay, 55, false);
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
