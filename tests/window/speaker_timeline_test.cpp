// The speaker's timeline: where program time's changes land in a stream whose output clock
// runs slow, fast or off, as the window's and the page's outputs ask for their buffers.
#include "platform/audio/speaker_timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::SpeakerTimeline;
constexpr int64_t PerMs = platform::SpeakerSampleRate / 1000;

// An audio output that keeps one buffer queued ahead of what it plays: it has played rate
// samples a real sample since the stream started (less while it stalled, more once it ran
// ahead: shiftMs from fromMs on), and asks for the next buffer as the one before starts.
struct Output {
  int64_t bufferSamples;
  double rate = 1.0;
  double shiftFromMs = 0;
  double shiftMs = 0;  // > 0: ahead of its clock from then on; < 0: behind
  // How far the stream has been rendered msSinceStart after it started.
  int64_t HeadAt(double msSinceStart) const {
    double played = rate * msSinceStart * PerMs;
    if (msSinceStart >= shiftFromMs) played += shiftMs * PerMs;
    played = std::max(0.0, played);
    return (static_cast<int64_t>(played) / bufferSamples + 1) * bufferSamples;
  }
};

// One step of a tune: the speaker sounds hz (0: silence) for ms.
struct Step {
  int ms;
  unsigned hz;
};

struct Placed {
  int64_t at;  // the sample the change landed on
  unsigned hz;
  int64_t head;
};

// The tune played from program time startMs on, the stream having started at streamStartMs
// with the timeline; every change as placed.
std::vector<Placed> Play(SpeakerTimeline& timeline, const Output& output, uint64_t streamStartMs, uint64_t startMs,
                         const std::vector<Step>& tune) {
  std::vector<Placed> placed;
  uint64_t t = startMs;
  for (const Step& step : tune) {
    const int64_t head = output.HeadAt(static_cast<double>(t - streamStartMs));
    placed.push_back({timeline.Place(t, step.hz, head), step.hz, head});
    t += static_cast<uint64_t>(step.ms);
  }
  const int64_t head = output.HeadAt(static_cast<double>(t - streamStartMs));
  placed.push_back({timeline.Place(t, 0, head), 0, head});
  return placed;
}

// A tune like the farewell's: notes that follow each other at once, rests of 150 ms and others.
std::vector<Step> Tune(int rounds) {
  const std::vector<Step> round = {{300, 523}, {200, 659}, {150, 0}, {400, 587}, {100, 0}, {250, 784},
                                   {150, 0},   {120, 440}, {120, 494}, {120, 523}, {150, 0}};
  std::vector<Step> tune;
  for (int i = 0; i < rounds; ++i) tune.insert(tune.end(), round.begin(), round.end());
  return tune;
}

// Compares what was placed with the tune: every note exactly its length, every rest within
// the largest step of its length (no jump); returns how much later the rests came in all (ms).
double CheckLengths(const std::vector<Placed>& placed, const std::vector<Step>& tune) {
  double restsMovedMs = 0;
  for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    const int64_t length = placed[i + 1].at - placed[i].at;
    if (tune[i].hz != 0) {
      EXPECT_EQ(length, tune[i].ms * PerMs) << "a note keeps its length";
    } else {
      const double moved = static_cast<double>(length - tune[i].ms * PerMs) / PerMs;
      EXPECT_LE(std::abs(moved), static_cast<double>(SpeakerTimeline::MostDriftStepSamples) / PerMs);
      restsMovedMs += moved;
    }
  }
  return restsMovedMs;
}

// The window's output (40 ms ahead, buffers of 16 ms) and the page's (80 ms, buffers of 2048).
struct Device {
  const char* name;
  int64_t latencySamples;
  int64_t bufferSamples;
};
constexpr Device Devices[] = {{"window", 40 * PerMs, 768}, {"page", 80 * PerMs, 2048}};

TEST(SpeakerTimeline, OnASlowOutputClockRestsKeepTheirLengthsWithinTwoMillisecondsAndNotesExactly) {
  for (const Device& device : Devices) {
    SCOPED_TRACE(device.name);
    SpeakerTimeline timeline(device.latencySamples);
    const Output output{device.bufferSamples, 0.986};
    timeline.Start(1000);
    // A wait for a key, then a tune of 20 s: the output falls 280 ms behind meanwhile.
    const std::vector<Step> tune = Tune(10);
    const std::vector<Placed> placed = Play(timeline, output, 1000, 4000, tune);
    // Every rest, the 150 ms ones too, within 2 ms of its length.
    CheckLengths(placed, tune);
    // The first note after the wait lands the latency ahead of the stream.
    EXPECT_EQ(placed.front().at, placed.front().head + device.latencySamples);
    // After the next long wait the mapping has caught up with the stream all the way.
    const uint64_t after = 4000 + 20000 + 5000;
    const int64_t head = output.HeadAt(after - 1000);
    EXPECT_GT(timeline.PositionOf(after) - head - device.latencySamples, 200 * PerMs) << "behind before";
    EXPECT_EQ(timeline.Place(after, 440, head), head + device.latencySamples);
  }
}

// The output stalls (and then plays on behind where its clock says) or skips ahead, in the middle
// of a tune of 40 s: the mapping follows it by at most two milliseconds a rest, never inside a note, and
// never late for the stream, until the stream is within the tolerance again. (Ahead by more than
// the latency, a stream is late for the changes; the window's 40 ms leave no room to follow one
// gently, the page's 80 ms do.)
TEST(SpeakerTimeline, AnOutputThatFallsBehindOrRunsAheadIsFollowedWithoutAJump) {
  struct Case {
    Device device;
    double shiftMs;  // > 0: ahead
  };
  const Case cases[] = {{Devices[0], -100}, {Devices[1], -100}, {Devices[1], 60}};
  constexpr uint64_t ShiftMs = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device.name) + " shifted " + std::to_string(c.shiftMs) + " ms");
    SpeakerTimeline timeline(c.device.latencySamples);
    const Output output{c.device.bufferSamples, 1.0, ShiftMs, c.shiftMs};
    timeline.Start(0);
    const std::vector<Step> tune = Tune(20);
    const std::vector<Placed> placed = Play(timeline, output, 0, 3000, tune);
    const double moved = CheckLengths(placed, tune);
    EXPECT_GT(moved * c.shiftMs, 0) << "the rests move towards the stream";
    // How far each change landed from the latency ahead of the stream.
    auto drift = [&](const Placed& p) { return p.at - p.head - c.device.latencySamples; };
    int64_t farthest = 0;
    for (const Placed& p : placed) {
      EXPECT_GE(p.at, p.head) << "no change is late for the stream";
      farthest = std::max(farthest, std::abs(drift(p)));
    }
    EXPECT_GT(farthest, SpeakerTimeline::DriftToleranceSamples) << "the shift puts the stream out of the tolerance";
    // By the last round the stream is within the tolerance where the rule looks, at the end of
    // each rest (the head is known to a buffer only, so it is checked there alone).
    for (std::size_t i = placed.size() - 11; i < placed.size(); ++i)
      if (tune[i - 1].hz == 0) {
        EXPECT_LE(std::abs(drift(placed[i])), SpeakerTimeline::DriftToleranceSamples) << "and back within it";
      }
  }
}

TEST(SpeakerTimeline, AChangeLateForTheStreamMovesItAndAllAfterItLaterTogether) {
  SpeakerTimeline timeline(40 * PerMs);
  timeline.Start(0);
  // The stream has been rendered 500 ms at program time 100: far past program time 100's sample.
  const int64_t first = timeline.Place(100, 600, 500 * PerMs);
  EXPECT_EQ(first, 540 * PerMs);
  EXPECT_EQ(timeline.Place(130, 0, 510 * PerMs), first + 30 * PerMs);
  EXPECT_EQ(timeline.Place(150, 700, 515 * PerMs), first + 50 * PerMs);
  EXPECT_EQ(timeline.LastChange(), first + 50 * PerMs);
}

TEST(SpeakerTimeline, AStreamStartedWhileTheSpeakerSoundsMovesNoNoteThatGoesOn) {
  // The page's stream starts afresh with the pitch of the moment at its first sample: the note's
  // end is no silence's end and stays where program time puts it, however far off the stream is.
  SpeakerTimeline timeline(80 * PerMs);
  timeline.Start(2000, true);
  EXPECT_EQ(timeline.Place(2300, 0, 100 * PerMs), 380 * PerMs);
  // The same change after a silence from the start moves by the largest step.
  timeline.Start(2000, false);
  EXPECT_EQ(timeline.Place(2300, 440, 100 * PerMs), 380 * PerMs - SpeakerTimeline::MostDriftStepSamples);
}

}  // namespace
