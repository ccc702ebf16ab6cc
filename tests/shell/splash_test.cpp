// The title screen, seen through the headless machine.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "screen_probe.h"
#include "support/harness.h"

namespace {

TEST(Splash, ThreeTitleCopiesAndTheNoticeLine) {
  RunResult run = RunHeadless("+100 <Shot> =", ScratchFolder("splash"));
  ASSERT_EQ(run.status, 0) << run.TraceText();
  PngImage shot = run.Shot("0001.png");
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 350);
  const Region title{49, 116, 639, 184};
  const Region notice{53, 185, 53 + 25 * 8 - 1, 192};
  // Black all round, the title's colours 1-15 only in its place, red notice text.
  int titlePixels = 0;
  for (int color = 1; color < 16; ++color) {
    titlePixels += CountIn(shot, title, color);
    if (color != 4) {
      EXPECT_EQ(CountOutside(shot, title, color), 0) << "colour " << color;
    }
  }
  EXPECT_GT(titlePixels, 2000);
  EXPECT_GT(CountIn(shot, notice, 4), 150) << "25 characters of red 8 x 8 text";
  EXPECT_EQ(CountOutside(shot, Region{notice.left, notice.top, notice.right, notice.bottom}, 4) -
                CountIn(shot, title, 4),
            0)
      << "red only in the notice line and perhaps a title copy";
  // The white first copy shows as an edge at the upper left of the title.
  bool whiteEdge = false;
  for (int y = 116; y < 150 && !whiteEdge; ++y)
    for (int x = 49; x < 80 && !whiteEdge; ++x) whiteEdge = ColorIndex(shot.At(x, y)) == 15;
  EXPECT_TRUE(whiteEdge);
}

TEST(Splash, ColoursVaryFromRunToRun) {
  // The second and third copies take random colours 1-15; over several runs they differ.
  std::set<std::vector<int>> seen;
  for (int i = 0; i < 6; ++i) {
    RunResult run = RunHeadless("+100 <Shot> =", ScratchFolder("splash-colours"));
    PngImage shot = run.Shot("0001.png");
    std::vector<int> counts;
    for (int color = 1; color < 16; ++color) counts.push_back(CountIn(shot, {49, 116, 639, 184}, color));
    seen.insert(counts);
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST(Splash, LastsExactly1950MillisecondsAndReadsNoKeys) {
  RunResult run = RunHeadless("+300 i +10 =", ScratchFolder("splash-time"));
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.front().what, "mode graphics");
  auto sounds = run.Events("sound");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front().time, 1950u) << run.TraceText();
  auto keys = run.Events("key");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].time, 300u) << "typed during the splash";
  EXPECT_EQ(keys[1].time, 310u);
  EXPECT_TRUE(run.Events("wait").empty()) << "both keys were pending when the menu read them";
  EXPECT_EQ(run.status, 0);
}

}  // namespace
