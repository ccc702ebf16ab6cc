// The speaker on SDL's audio output: speaker changes stamped with program time are placed at
// their exact sample of a 48 kHz stream, a small fixed latency behind.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/audio/speaker_wave.h"

namespace platform {

class SdlSpeaker {
 public:
  // Opens the audio output; wallMs is the machine's clock now. False (with a reason) when there
  // is no audio output to open.
  bool Open(uint64_t wallMs, const char*& reason);
  bool IsOpen() const { return device_ != 0; }

  // The speaker changes at program time t (ms): hz sounds that pitch, 0 is silence.
  void Changed(uint64_t t, unsigned hz);

  // The run ends at program time t: a sounding speaker goes silent there, what is queued is
  // played out (for at most a moment), and the output is closed.
  void Close(uint64_t t);

  // How many samples program time runs ahead of the stream at most before changes wait.
  static constexpr int64_t LatencySamples = SpeakerSampleRate / 1000 * 40;

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  int64_t PositionOf(uint64_t t) const;

  SDL_AudioDeviceID device_ = 0;
  std::mutex mutex_;  // guards everything below: the audio thread renders under it
  std::condition_variable rendered_;
  SpeakerWave wave_;
  int64_t offset_ = 0;     // the sample position of program time 0
  int64_t lastChange_ = 0; // where the latest change was placed
  bool sounding_ = false;  // whether the latest change sounds
};

}  // namespace platform
