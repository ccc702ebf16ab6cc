// The speaker on the page's Web Audio output: speaker changes stamped with program time are
// placed at their exact sample of a 48 kHz stream, a fixed latency behind, by the speaker's
// timeline, and the page's audio callback asks for the samples. Everything runs on the page's
// one thread.
//
// Until the browser lets the page play (autoplay), nothing is rendered: changes are not queued
// up then, only the pitch of the moment is kept, and the stream starts from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/audio/speaker_timeline.h"
#include "platform/audio/speaker_wave.h"

namespace platform {

class WebSpeaker {
 public:
  // At a volume of 0 (silent) to 100.
  explicit WebSpeaker(int volume = DefaultVolume) : amplitude_(AmplitudeOfVolume(volume)) {}

  // A pitch handed to the stream: from sample at of the stream on, hz (0: silence).
  struct HandedPitch {
    int64_t at;
    unsigned hz;
  };

  // The speaker changes at program time t (ms): hz sounds that pitch, 0 is silence. Returns
  // the pitch as handed to the stream, or nothing while the stream does not play.
  std::optional<HandedPitch> Changed(uint64_t t, unsigned hz);

  // The output asks for the next samples at wall time wallMs (the machine's clock). After a
  // pause in playing (the stream had not started, or the page was hidden) the stream starts
  // again from the speaker's pitch of the moment: then that pitch is returned, at sample 0.
  std::optional<HandedPitch> Render(uint64_t wallMs, std::span<float> out);

  // Whether the output has asked for samples lately, at wall time wallMs.
  bool Playing(uint64_t wallMs) const;

  // How many samples program time runs ahead of the stream at most before changes wait: more
  // than one of the page's audio buffers (2048 samples).
  static constexpr int64_t LatencySamples = SpeakerSampleRate / 1000 * 80;
  // How long without a request for samples counts as a pause in playing.
  static constexpr uint64_t PauseMs = 250;

 private:
  float amplitude_;
  SpeakerWave wave_{amplitude_};
  SpeakerTimeline timeline_{LatencySamples};
  unsigned hz_ = 0;         // the speaker's pitch as the program last set it
  bool started_ = false;    // whether the stream has ever been asked for samples
  uint64_t lastRenderMs_ = 0;
};

}  // namespace platform
