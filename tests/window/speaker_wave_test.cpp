// The speaker's wave: tones exact to the sample, pitch changes without a break, edges at their
// exact sub-sample places and band-limited.
#include "platform/audio/speaker_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio_analysis.h"

namespace {

using platform::SpeakerWave;
constexpr int Rate = platform::SpeakerSampleRate;
constexpr double Delay = SpeakerWave::EdgeDelay;

std::vector<float> Rendered(SpeakerWave& wave, std::size_t count, std::size_t chunk = 480) {
  std::vector<float> out(count);
  for (std::size_t at = 0; at < count; at += chunk)
    wave.Render(std::span<float>(out).subspan(at, std::min(chunk, count - at)));
  return out;
}

// The power of one frequency in the samples (Goertzel).
double PowerAt(const std::vector<float>& x, double hz) {
  const double w = 2 * std::acos(-1.0) * hz / Rate;
  double s1 = 0, s2 = 0;
  for (float v : x) {
    const double s = v + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
}

TEST(SpeakerWave, TonesLastExactlyTheirSamplesAtTheTimersPitch) {
  struct Case {
    unsigned hz;
    int64_t start, length;
  };
  const Case cases[] = {{491, 1000, 2160}, {516, 333, 2160}, {19, 100, 48000}, {1000, 5, 480},
                        {3520, 2000, 7777}, {9000, 40, 4800}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    SpeakerWave wave;
    wave.Change(c.start, c.hz);
    wave.Change(c.start + c.length, 0);
    auto tones = audio_analysis::FindTones(Rendered(wave, static_cast<std::size_t>(c.start + c.length + 2000)), Rate);
    ASSERT_EQ(tones.size(), 1u);
    // Measured at half height, to within half a sample: an off-by-one would show.
    EXPECT_NEAR(tones[0].start, static_cast<double>(c.start) + Delay, 0.5);
    EXPECT_NEAR(tones[0].end - tones[0].start, static_cast<double>(c.length), 0.5);
    EXPECT_NEAR(tones[0].hz, 1193182.0 / (1193182 / c.hz), 0.001 * c.hz);
  }
}

TEST(SpeakerWave, ThePitchIsTheTimersDivisorsPitch) {
  EXPECT_DOUBLE_EQ(platform::SoundingHz(491), 1193182.0 / 2430);
  EXPECT_DOUBLE_EQ(platform::SoundingHz(516), 1193182.0 / 2312);
  EXPECT_DOUBLE_EQ(platform::SoundingHz(0), 0);
}

TEST(SpeakerWave, ANoteAfterANoteAtOnceStartsExactlyWhereTheFirstEnds) {
  // As a tune's notes and the menu chime: silence and a new pitch at the same sample.
  SpeakerWave wave;
  wave.Change(500, 491);
  wave.Change(2660, 0);
  wave.Change(2660, 516);
  wave.Change(4820, 0);
  wave.Change(4820, 491);
  wave.Change(4820, 0);
  auto tones = audio_analysis::FindTones(Rendered(wave, 8000), Rate);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[0].start, 500 + Delay, 0.1);
  EXPECT_NEAR(tones[1].start, 2660 + Delay, 0.1);
  EXPECT_NEAR(tones[1].end, 4820 + Delay, 0.1);
  EXPECT_NEAR(tones[0].hz, 491.03, 0.05);
  EXPECT_NEAR(tones[1].hz, 516.07, 0.05);
}

TEST(SpeakerWave, RenderingInAnyPiecesGivesTheSameWave) {
  auto make = [] {
    SpeakerWave wave;
    wave.Change(10, 440);
    wave.Change(3000, 880);
    wave.Change(5000, 0);
    wave.Change(6000, 2000);
    wave.Change(9000, 0);
    return wave;
  };
  SpeakerWave a = make(), b = make();
  EXPECT_EQ(Rendered(a, 10000, 1), Rendered(b, 10000, 4096));
}

TEST(SpeakerWave, ANewPitchWhileSoundingKeepsThePhase) {
  // The half period under way when the pitch changes is part old, part new: together one half.
  SpeakerWave wave;
  const double oldHalf = Rate / platform::SoundingHz(500) / 2, newHalf = Rate / platform::SoundingHz(700) / 2;
  const int64_t change = 2000;
  wave.Change(0, 500);
  wave.Change(change, 700);
  std::vector<float> x = Rendered(wave, 4000);
  // The edges: zero crossings (the wave never rests at zero while sounding).
  std::vector<double> edges;
  for (std::size_t i = 1; i < x.size(); ++i)
    if ((x[i - 1] < 0) != (x[i] < 0) && i > 2 * SpeakerWave::EdgeDelay) edges.push_back(static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
  const double at = change + Delay;
  std::size_t k = 0;
  while (k + 1 < edges.size() && edges[k + 1] < at) ++k;
  ASSERT_LT(k + 1, edges.size());
  EXPECT_NEAR((at - edges[k]) / oldHalf + (edges[k + 1] - at) / newHalf, 1.0, 0.01);
  EXPECT_NEAR(edges[k] - edges[k - 1], oldHalf, 0.05);
  EXPECT_NEAR(edges[k + 2] - edges[k + 1], newHalf, 0.05);
}

TEST(SpeakerWave, EdgesSitAtTheirSubSamplePlaces) {
  // 3000 Hz sounds 1193182/397 Hz: a half period of 7.98 samples, so edges fall between samples.
  SpeakerWave wave;
  wave.Change(0, 3000);
  std::vector<float> x = Rendered(wave, 4000);
  const double half = Rate / platform::SoundingHz(3000) / 2;
  std::vector<double> edges;
  for (std::size_t i = 1; i < x.size(); ++i)
    if ((x[i - 1] < 0) != (x[i] < 0) && i > 2 * SpeakerWave::EdgeDelay) edges.push_back(static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]));
  ASSERT_GT(edges.size(), 100u);
  for (std::size_t k = 1; k < edges.size(); ++k) EXPECT_NEAR(edges[k] - edges[k - 1], half, 0.02) << k;
}

TEST(SpeakerWave, HighNotesDoNotAlias) {
  // 9000 Hz sounds 9039.3 Hz; its fifth harmonic (45.2 kHz) would fold down to 2803 Hz.
  SpeakerWave wave;
  wave.Change(0, 9000);
  std::vector<float> x = Rendered(wave, Rate);
  const double f = platform::SoundingHz(9000);
  const double fundamental = PowerAt(x, f), alias = PowerAt(x, Rate - 5 * f);
  EXPECT_LT(10 * std::log10(alias / fundamental), -60);
}

double Rms(const std::vector<float>& x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(x.size()));
}

TEST(SpeakerWave, TheLevelIsInProportionToTheVolumeAndComfortableByDefault) {
  // The level of a steady 200 Hz tone, as RMS in dBFS, and its peak.
  auto level = [](SpeakerWave wave) {
    wave.Change(0, 200);
    std::vector<float> x = Rendered(wave, Rate);
    x.erase(x.begin(), x.begin() + 2 * SpeakerWave::EdgeDelay);
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    return std::pair{Rms(x), peak};
  };
  const auto [defaultRms, defaultPeak] = level(SpeakerWave());
  EXPECT_NEAR(20 * std::log10(defaultRms), -20.0, 0.5);
  EXPECT_LT(defaultPeak, 1.2 * defaultRms);  // a square wave: its peak is its RMS and the edges' ripple
  const double full = level(SpeakerWave(platform::AmplitudeOfVolume(100))).first;
  for (int volume : {1, 10, 33, 50, 77, 100}) {
    SCOPED_TRACE(volume);
    EXPECT_NEAR(level(SpeakerWave(platform::AmplitudeOfVolume(volume))).first / full, volume / 100.0, 0.002);
  }
  EXPECT_EQ(level(SpeakerWave(platform::AmplitudeOfVolume(0))).first, 0.0);
}

TEST(SpeakerWave, TheEndFadesToRestOverFiveMillisecondsWhereverTheWaveIs) {
  // A fade asked for mid-note, at an edge, just after a note began, and in silence.
  struct Case {
    const char* name;
    int64_t noteStart, fadeAt;
  };
  const Case cases[] = {{"mid-note", 100, 1000}, {"at an edge", 100, 100 + 4 * 120}, {"as the note begins", 1000, 1001}, {"just after the note began", 1000, 1060},
                        {"in silence", 3000, 1000}};
  const int fade = SpeakerWave::FadeSamples;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeakerWave wave;
    wave.Change(c.noteStart, 200);  // 120 samples a half period
    std::vector<float> before = Rendered(wave, 500);
    wave.FadeOut(c.fadeAt);
    wave.Change(c.fadeAt + 10, 900);  // after the end began: passed over
    std::vector<float> x = before;
    std::vector<float> after = Rendered(wave, 4000);
    x.insert(x.end(), after.begin(), after.end());
    EXPECT_EQ(wave.FadeEnd(), c.fadeAt + fade);
    EXPECT_TRUE(wave.FadedOut());
    // (Output sample i shows the wave at position i - EdgeDelay.) Within the fade the wave
    // stays under a line falling to zero; after it, nothing at all.
    auto at = [&](int64_t p) { return x[static_cast<std::size_t>(p + SpeakerWave::EdgeDelay)]; };
    if (c.noteStart + 40 < c.fadeAt) {  // the note sounds up to the fade
      float loudest = 0;
      for (int64_t p = c.fadeAt - 40; p < c.fadeAt; ++p) loudest = std::max(loudest, std::fabs(at(p)));
      EXPECT_GT(loudest, 0.9 * platform::SpeakerAmplitude);
    }
    for (int64_t p = c.fadeAt; p < c.fadeAt + fade; ++p)
      ASSERT_LE(std::fabs(at(p)), 1.2 * platform::SpeakerAmplitude * static_cast<double>(c.fadeAt + fade - p) / fade + 1e-6) << p;
    for (int64_t p = c.fadeAt + fade; p + SpeakerWave::EdgeDelay < static_cast<int64_t>(x.size()); ++p)
      ASSERT_EQ(at(p), 0.0f) << p;
  }
}

TEST(SpeakerWave, AFadeNeverReachesBackIntoWhatIsGivenOut) {
  SpeakerWave wave;
  wave.Change(0, 200);
  std::vector<float> x = Rendered(wave, 2000);
  wave.FadeOut(100);  // long given out already: the fade begins at the first sample still to come
  EXPECT_EQ(wave.FadeEnd(), 2000 - SpeakerWave::EdgeDelay + SpeakerWave::FadeSamples);
  EXPECT_FALSE(wave.FadedOut());
  std::vector<float> rest = Rendered(wave, SpeakerWave::FadeSamples);
  EXPECT_TRUE(wave.FadedOut());
  EXPECT_GT(std::fabs(rest.front()), 0.9 * platform::SpeakerAmplitude);
}

TEST(SpeakerWave, SilenceIsZeroAndTheSpeakerIsIdleAfterIt) {
  SpeakerWave wave;
  wave.Change(100, 800);
  wave.Change(1100, 0);
  EXPECT_FALSE(wave.Idle());
  std::vector<float> x = Rendered(wave, 3000);
  EXPECT_TRUE(wave.Idle());
  for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(x[i], 0.0f);
  for (std::size_t i = 1100 + 2 * SpeakerWave::EdgeDelay + 1; i < x.size(); ++i) ASSERT_NEAR(x[i], 0.0f, 1e-6f) << i;
}

}  // namespace
