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
  offset_ = LatencySamples - static_cast<int64_t>(wallMs) * SamplesPerMs;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int64_t SdlSpeaker::PositionOf(uint64_t t) const {
  return static_cast<int64_t>(t) * SamplesPerMs + offset_;
}

void SdlSpeaker::Changed(uint64_t t, unsigned hz) {
  std::lock_guard lock(mutex_);
  if (device_ == 0 || closing_) return;
  const int64_t head = wave_.Rendered();
  int64_t at = PositionOf(t);
  if (at < head) {
    // Late (the stream ran ahead of the clock): this change and all after it move later,
    // so that the distances between changes stay exact.
    offset_ += head + LatencySamples - at;
    at = head + LatencySamples;
  } else if (!sounding_) {
    // This change ends a silent stretch: if the stream has drifted from the clock, the mapping
    // follows it here, where it only lengthens or shortens a silence. A rest (a silence inside
    // a tune) moves by a little at most; a long silence, such as a wait for a key, moves all
    // the way back. A note that follows another at once is no silence and never moves.
    const int64_t silence = at - lastChange_;
    const int64_t drift = at - (head + LatencySamples);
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
  wave_.Change(at, hz);
  lastChange_ = at;
  sounding_ = hz != 0;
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
  const int64_t at = std::max(PositionOf(t), lastChange_);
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
