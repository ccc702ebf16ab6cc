// The colours lesson, driven through the headless program.
#include <gtest/gtest.h>

#include "activity_checks.h"
#include "test_pictures.h"

namespace {

constexpr auto KeyChirpAsWritten = Tune<"H600/10 H700/10 H800/10 H900/10 1000/10">;

struct ColorScreen {
  const char* shot;
  const char* key;  // the key that brought it up, as the trace writes it
  int topLeft, bottomLeft, topRight, bottomRight, prompt;
};

// The colours as shown: colour 0 is the menu's blue background, 20-27 act as 4-11.
constexpr ColorScreen ColorScreens[] = {
    {"0002.png", "99", 4, 1, 2, 14, 14},   {"0003.png", "49", 1, 6, 7, 15, 14},
    {"0004.png", "50", 11, 12, 13, 14, 14}, {"0005.png", "51", 4, 5, 6, 7, 15},
    {"0006.png", "52", 8, 9, 10, 11, 15},
};

TEST(ColorsLesson, ShowsFiveQuadrantScreensWithThePromptAndTheChirp) {
  RunResult run = RunHeadless("c 1 2 3 4", PictureFolder("colors"));
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const ColorScreen& s : ColorScreens) {
    PngImage shot = run.Shot(s.shot);
    // Row 174 and column 319 belong to the lower and the right quadrants.
    EXPECT_EQ(ColorAt(shot, 0, 0), s.topLeft) << s.shot;
    EXPECT_EQ(ColorAt(shot, 318, 173), s.topLeft) << s.shot;
    EXPECT_EQ(ColorAt(shot, 0, 174), s.bottomLeft) << s.shot;
    EXPECT_EQ(ColorAt(shot, 258, 300), s.bottomLeft) << s.shot;
    EXPECT_EQ(ColorAt(shot, 319, 0), s.topRight) << s.shot;
    EXPECT_EQ(ColorAt(shot, 639, 173), s.topRight) << s.shot;
    EXPECT_EQ(ColorAt(shot, 319, 174), s.bottomRight) << s.shot;
    EXPECT_EQ(ColorAt(shot, 639, 349), s.bottomRight) << s.shot;
    EXPECT_EQ(ColorAt(shot, 380, 300), s.bottomRight) << s.shot;
    // The prompt box (259, 289)-(379, 319) in colour 0, which shows blue, and the prompt in it.
    EXPECT_EQ(ColorAt(shot, 259, 289), 1) << s.shot;
    EXPECT_EQ(ColorAt(shot, 379, 319), 1) << s.shot;
    EXPECT_EQ(ColorAt(shot, 320, 288), s.bottomRight) << s.shot;
    EXPECT_EQ(ColorAt(shot, 320, 320), s.bottomRight) << s.shot;
    EXPECT_TRUE(AnyColorIn(shot, 269, 299, 318, 306, s.prompt)) << s.shot;
    EXPECT_TRUE(AnyColorIn(shot, 319, 299, 372, 306, s.prompt)) << s.shot;
    EXPECT_FALSE(AnyColorIn(shot, 260, 290, 378, 298, s.prompt)) << s.shot;
    EXPECT_FALSE(AnyColorIn(shot, 260, 307, 378, 318, s.prompt)) << s.shot;
    TracedTune chirp = TuneAfterKey(run, s.key);
    ASSERT_TRUE(chirp.waited) << s.shot;
    EXPECT_EQ(chirp.events, ExpectedEvents(KeyChirpAsWritten)) << s.shot << "\n" << Describe(chirp.events);
    EXPECT_EQ(chirp.waitAt, 50u) << s.shot;
  }
}

TEST(ColorsLesson, KeysTypedDuringTheChirpMoveOnByOneScreen) {
  // Three keys during screen 1's chirp: once it is over, the first wait ends at once, all
  // three are dropped, and screen 2 waits.
  RunResult run = RunHeadless("c +10 x +10 y +10 z", PictureFolder("colors-flush"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Events("wait").size(), 2u);
  PngImage shot = run.Shot("0002.png");
  EXPECT_EQ(ColorAt(shot, 0, 0), 1);
  EXPECT_EQ(ColorAt(shot, 0, 349), 6);
  EXPECT_EQ(run.Events("sound 600").size(), 2u);
}

TEST(ColorsLesson, TheFifthKeyIsLeftForTheMenu) {
  // Del on screen 5 leaves 0 and 83 pending: the menu passes over the 0 and takes 83 as S.
  RunResult run = RunHeadless("c 1 2 3 4 <Del>", PictureFolder("colors-last"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Events("wait").size(), 7u);
  EXPECT_EQ(run.Events("sound 516").size(), 2u);
  PngImage shapes = run.Shot("0007.png");
  EXPECT_EQ(ColorAt(shapes, 40, 174), 14);
  EXPECT_EQ(ColorAt(shapes, 100, 174), 1);
}

}  // namespace
