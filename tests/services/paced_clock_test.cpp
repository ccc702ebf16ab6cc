// The real machines' clock: the wall clock, the oversleep it forgives, and when a frame is due.
#include <gtest/gtest.h>

#include "platform/services/paced_clock.h"

namespace {

using platform::PacedClock;

int64_t fakeNowUs = 0;
int64_t FakeMicros() { return fakeNowUs; }

// A clock whose run begins at an arbitrary moment of its source.
PacedClock StartedClock() {
  fakeNowUs = 7'000'123;
  return PacedClock(FakeMicros);
}
void Pass(int64_t us) { fakeNowUs += us; }

TEST(PacedClock, ADelayEndsAtItsOwnTimeAfterALateWakeUp) {
  PacedClock clock = StartedClock();
  EXPECT_EQ(clock.WallClockMs(), 0u);
  int waitMs = -1;
  Pass(98'500);
  ASSERT_FALSE(clock.Reached(100, waitMs));
  EXPECT_EQ(waitMs, 2);  // 1.5 ms to go, rounded up: never woken early
  // Woken 6 ms late: the clock reads the time asked for, so the next delay is not cut short.
  Pass(7'500);
  ASSERT_TRUE(clock.Reached(100, waitMs));
  EXPECT_EQ(clock.WallClockMs(), 100u);
  EXPECT_EQ(clock.RealMicros(), 106'000);
  // Work after it counts in full.
  Pass(3'000);
  EXPECT_EQ(clock.WallClockMs(), 103u);
}

TEST(PacedClock, ARunBegunLaterCountsFromItsBeginning) {
  PacedClock clock = StartedClock();
  Pass(2'500'000);  // the page waited for a tap before the run could begin
  clock.BeginRun();
  EXPECT_EQ(clock.WallClockMs(), 0u);
  Pass(1'000);
  EXPECT_EQ(clock.WallClockMs(), 1u);
}

TEST(PacedClock, OnlySoMuchOversleepIsForgivenAndNoneAfterAWaitForAKey) {
  struct Case {
    int64_t lateUs;
    bool waitedForKey;
    uint64_t wallMs;
  };
  const Case cases[] = {
      {0, false, 50},
      {PacedClock::MostForgivenUs, false, 50},
      {PacedClock::MostForgivenUs + 30'000, false, 80},  // a stall beyond it is real time
      {10'000, true, 60},
  };
  for (const Case& c : cases) {
    PacedClock clock = StartedClock();
    Pass(50'000 + c.lateUs);
    int waitMs = 0;
    ASSERT_TRUE(clock.Reached(50, waitMs));
    if (c.waitedForKey) clock.WaitedForKey();
    EXPECT_EQ(clock.WallClockMs(), c.wallMs) << c.lateUs << (c.waitedForKey ? " then a key" : "");
  }
}

TEST(PacedClock, AFrameIsDueAFramesTimeAfterTheDrawingBeganNotAfterTheLastChange) {
  PacedClock clock = StartedClock();
  EXPECT_FALSE(clock.Changed());
  EXPECT_FALSE(clock.FrameDue());
  Pass(40'000);  // time with nothing drawn makes no frame due
  EXPECT_FALSE(clock.FrameDue());
  clock.ScreenChanged();
  EXPECT_TRUE(clock.Changed());
  for (int i = 0; i < 3; ++i) {
    Pass(5'000);
    clock.ScreenChanged();  // drawing goes on: the frame still counts from its beginning
    EXPECT_FALSE(clock.FrameDue()) << i;
  }
  Pass(PacedClock::FrameUs - 15'000);
  EXPECT_TRUE(clock.FrameDue());
  clock.Presented();
  EXPECT_FALSE(clock.Changed());
  EXPECT_FALSE(clock.FrameDue());
  // The next change begins a frame of its own.
  Pass(100'000);
  clock.ScreenChanged();
  EXPECT_FALSE(clock.FrameDue());
  Pass(PacedClock::FrameUs);
  EXPECT_TRUE(clock.FrameDue());
}

}  // namespace
