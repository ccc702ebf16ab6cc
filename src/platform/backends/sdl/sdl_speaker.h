// The speaker on SDL's audio output: speaker changes stamped with program time are placed at
// their exact sample of a 48 kHz stream, a small fixed latency behind, by the speaker's
// timeline; SDL's audio thread renders the wave.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/audio/speaker_timeline.h"
#include "platform/audio/speaker_wave.h"

namespace platform {

class SdlSpeaker {
 public:
  // Opens the audio output at this volume (1-100); wallMs is the machine's clock now. False
  // (with a reason) when there is no audio output to open.
  bool Open(uint64_t wallMs, int volume, const char*& reason);
  bool IsOpen() const { return device_ != 0; }

  // The speaker changes at program time t (ms): hz sounds that pitch, 0 is silence.
  void Changed(uint64_t t, unsigned hz);

  // The run ends at program time t: what is queued up to t plays out, the wave fades to rest
  // there, and the output is closed.
  void Close(uint64_t t);

  // The run ends now, from another thread: the wave fades to rest from the sample the output is
  // at, and the output is closed. Bounded by a few of the output's buffers.
  void Interrupt();

  // How many samples program time runs ahead of the stream.
  static constexpr int64_t LatencySamples = SpeakerSampleRate / 1000 * 40;

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  // Fades out from output position at and waits (at most maxMs) until the fade is through the
  // output (and one buffer more, if asked); then closes it. The lock is held on entry.
  void FadeAndClose(std::unique_lock<std::mutex>& lock, int64_t at, int64_t maxMs, bool oneBufferMore);

  SDL_AudioDeviceID device_ = 0;
  int bufferSamples_ = 0;
  std::mutex mutex_;  // guards everything below: the audio thread renders under it
  std::condition_variable rendered_;
  SpeakerWave wave_;
  SpeakerTimeline timeline_{LatencySamples};
  bool closing_ = false;   // the end has begun: changes are passed over
};

}  // namespace platform
