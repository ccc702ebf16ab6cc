// The speaker's rules, Delay on program time, and the random generator.
#include <gtest/gtest.h>

#include <set>

#include "platform/platform.h"
#include "support/recording_machine.h"

namespace {

// Drives the speaker and Delay on a recording machine, whose clock moves only when a delay or the
// test itself moves it, and compares the timed events it logged. The random generator is tested
// apart, without the fixture.
class Speaker : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = &StartRecordingMachine();
    // Silence comes first and the log is cleared after it, so an event from this call cannot show
    // up in a test's list.
    NoSound();
    machine->speaker.clear();
  }
  RecordingMachine* machine = nullptr;
};

TEST_F(Speaker, LowFrequenciesDoNothingAtAll) {
  for (unsigned hz : {0u, 1u, 18u}) Sound(hz);
  EXPECT_TRUE(machine->speaker.empty());
  Sound(440);
  Sound(18);  // a sounding tone keeps sounding
  EXPECT_EQ(platform::SpeakerPitch(), 440u);
  Sound(19);
  EXPECT_EQ(platform::SpeakerPitch(), 19u);
}

TEST_F(Speaker, ANewPitchWithoutABreakAndNothingForNoChange) {
  Sound(491);
  Delay(45);
  Sound(516);  // changes the pitch, no silence between
  Sound(516);  // no change, no event
  Delay(45);
  NoSound();
  NoSound();
  // Five speaker calls leave three events: the second 516 and the second NoSound change nothing.
  // Times are program time, 45 ms apart.
  EXPECT_EQ(machine->speaker, (std::vector<SpeakerEvent>{{0, 491}, {45, 516}, {90, 0}}));
}

TEST_F(Speaker, DelayAdvancesProgramTimeByExactlyItsArgument) {
  uint64_t start = platform::ProgramTimeMs();
  Delay(0);
  EXPECT_EQ(platform::ProgramTimeMs(), start);
  Delay(1950);
  Delay(1);
  EXPECT_EQ(platform::ProgramTimeMs(), start + 1951);
  EXPECT_EQ(machine->clock, start + 1951);
}

TEST_F(Speaker, ProgramTimeCatchesUpWithAWallClockAhead) {
  uint64_t start = platform::ProgramTimeMs();
  // Being 2 ms ahead is ignored, so the tone is stamped with start; at 500 ms ahead, program time
  // jumps to the wall clock.
  machine->clock = start + 2;  // within the slack: no catching up
  Sound(300);
  machine->clock = start + 500;  // a slow picture load
  Sound(400);
  EXPECT_EQ(machine->speaker, (std::vector<SpeakerEvent>{{start, 300}, {start + 500, 400}}));
}

TEST(RandomNumbers, StayInRangeAndVary) {
  Randomize();
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // Random(15) gives 0 to 14, so adding 1 gives 1 to 15.
    int value = Random(15) + 1;
    ASSERT_GE(value, 1);
    ASSERT_LE(value, 15);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 15u) << "every colour can come up";
  EXPECT_EQ(Random(0), 0);
  platform::SetRandomSeed(7);
  int first = Random(1000);
  platform::SetRandomSeed(7);
  EXPECT_EQ(Random(1000), first) << "the seed decides the sequence";
}

}  // namespace
