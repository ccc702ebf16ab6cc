// The page's speaker: where program time's changes land in the stream the page plays.
#include "platform/backends/web/web_speaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::SpeakerWave;
using platform::WebSpeaker;

constexpr int64_t PerMs = platform::SpeakerSampleRate / 1000;

// The stream as the page asks for it: buffers of 2048 samples, each at its wall time.
struct Stream {
  WebSpeaker speaker;
  std::vector<float> samples;
  void Play(uint64_t wallMs, int buffers = 1) {
    for (int i = 0; i < buffers; ++i) {
      std::vector<float> buffer(2048);
      speaker.Render(wallMs, buffer);
      samples.insert(samples.end(), buffer.begin(), buffer.end());
    }
  }
  // The first and one past the last sample that sounds, from sample from on; -1 for none.
  std::pair<int64_t, int64_t> Sounding(int64_t from = 0) const {
    int64_t first = -1, last = -1;
    for (int64_t i = from; i < static_cast<int64_t>(samples.size()); ++i) {
      if (std::fabs(samples[i]) > 0.02f) {
        if (first < 0) first = i;
        last = i + 1;
      }
    }
    return {first, last};
  }
};

TEST(WebSpeaker, AChangeLandsAtItsProgramTimeTheLatencyBehindAndLastsExactly) {
  Stream s;
  s.Play(1000);  // the stream starts at wall time 1000: program time 1000 is its latency ahead
  s.speaker.Changed(1010, 600);
  s.speaker.Changed(1030, 0);
  s.Play(1043, 4);
  auto [first, last] = s.Sounding();
  const int64_t start = WebSpeaker::LatencySamples + 10 * PerMs + SpeakerWave::EdgeDelay;
  // The band-limited edges reach a few samples either side of the exact places.
  EXPECT_NEAR(static_cast<double>(first), start, 3);
  EXPECT_NEAR(static_cast<double>(last - first), 20 * PerMs, 6);
}

TEST(WebSpeaker, BeforeTheOutputPlaysNothingQueuesAndItStartsFromThePitchOfTheMoment) {
  struct Case {
    std::vector<unsigned> before;  // changes at program times 0, 1, 2, ... before the first buffer
    bool soundsAtStart;
  };
  const Case cases[] = {{{}, false}, {{440}, true}, {{440, 0}, false}, {{0, 523}, true}, {{523, 0, 0}, false}};
  for (const Case& c : cases) {
    Stream s;
    for (std::size_t i = 0; i < c.before.size(); ++i) s.speaker.Changed(4990 + i, c.before[i]);
    s.Play(5000, 2);
    auto [first, last] = s.Sounding();
    if (c.soundsAtStart) {
      EXPECT_NEAR(static_cast<double>(first), SpeakerWave::EdgeDelay, 3);
      EXPECT_EQ(last, static_cast<int64_t>(s.samples.size()) - 0) << "and goes on";
    } else {
      EXPECT_EQ(first, -1) << "nothing queued before the stream started sounds";
    }
  }
}

TEST(WebSpeaker, AfterAPauseInPlayingTheStreamStartsAfreshWithoutWhatCameMeanwhile) {
  Stream s;
  s.Play(0);
  EXPECT_TRUE(s.speaker.Playing(100));
  EXPECT_FALSE(s.speaker.Playing(WebSpeaker::PauseMs + 1));
  // The page is hidden for a while: a tune plays and ends meanwhile, unheard.
  for (uint64_t t = 1000; t < 3000; t += 100) s.speaker.Changed(t, t % 200 == 0 ? 440 : 0);
  s.speaker.Changed(3000, 0);
  const auto resumedAt = static_cast<int64_t>(s.samples.size());
  s.Play(3100, 3);
  EXPECT_EQ(s.Sounding(resumedAt).first, -1);
  // And program time maps afresh: a change now lands the latency ahead again.
  s.speaker.Changed(3170, 880);
  s.Play(3185, 2);
  EXPECT_NEAR(static_cast<double>(s.Sounding(resumedAt).first),
              static_cast<double>(resumedAt + WebSpeaker::LatencySamples + 70 * PerMs + SpeakerWave::EdgeDelay), 3);
}

TEST(WebSpeaker, ThePitchesHandedToTheStreamAreWhereTheyAreHeard) {
  Stream s;
  EXPECT_FALSE(s.speaker.Changed(990, 440)) << "before the stream plays nothing is handed over";
  // The stream starts from the pitch of the moment, at its first sample.
  std::vector<float> buffer(2048);
  const auto fresh = s.speaker.Render(1000, buffer);
  s.samples.assign(buffer.begin(), buffer.end());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->at, 0);
  EXPECT_EQ(fresh->hz, 440u);
  EXPECT_FALSE(s.speaker.Render(1020, buffer)) << "a stream going on starts nothing";
  s.samples.insert(s.samples.end(), buffer.begin(), buffer.end());
  const auto silence = s.speaker.Changed(1030, 0);
  const auto note = s.speaker.Changed(1050, 523);
  s.Play(1060, 4);
  ASSERT_TRUE(silence && note);
  EXPECT_EQ(note->hz, 523u);
  EXPECT_EQ(note->at - silence->at, 20 * PerMs);
  // Where the note is said to begin, it is heard (its edge trailing by the wave's delay).
  EXPECT_NEAR(static_cast<double>(s.Sounding(silence->at + SpeakerWave::EdgeDelay + 50).first),
              static_cast<double>(note->at + SpeakerWave::EdgeDelay), 3);
}

TEST(WebSpeaker, ChangesLateForTheStreamMoveLaterTogetherKeepingTheirDistances) {
  Stream s;
  // The output has asked for 20480 samples by wall time 180 (it runs ahead): program time 100
  // maps to sample 8640, long played.
  for (uint64_t i = 0; i < 10; ++i) s.Play(i * 20);
  s.speaker.Changed(100, 700);
  s.speaker.Changed(150, 0);
  for (uint64_t i = 10; i < 16; ++i) s.Play(i * 20);
  auto [first, last] = s.Sounding();
  EXPECT_GE(first, 20480);
  EXPECT_NEAR(static_cast<double>(last - first), 50 * PerMs, 6);
}

}  // namespace

namespace {

TEST(WebSpeaker, TheVolumeSetsTheWavesHeight) {
  // The wave's peak (edges overshoot a little) in proportion to the volume; none at 0.
  auto peakAt = [](int volume) {
    Stream s{WebSpeaker(volume), {}};
    s.Play(0);
    s.speaker.Changed(0, 440);
    s.Play(10, 4);
    float peak = 0;
    for (float v : s.samples) peak = std::max(peak, std::fabs(v));
    return peak;
  };
  const float full = peakAt(100);
  EXPECT_GT(full, platform::AmplitudeOfVolume(100) * 0.99f);
  for (int volume : {0, 25, 50})
    EXPECT_NEAR(peakAt(volume), full * static_cast<float>(volume) / 100, 1e-4f) << "volume " << volume;
}

}  // namespace
