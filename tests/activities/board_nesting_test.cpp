// Nested visits of the two boards: every rebuild key opens a visit inside the current one,
// each visit is left by its own Q, and a key pending after the song or rhyme ends them all.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "activity_checks.h"
#include "test_pictures.h"

namespace {

struct BoardKeys {
  const char* board;
  char open;     // from the menu, and the rebuild key
  char play;     // the song or the rhyme
};

std::string BoardName(const testing::TestParamInfo<BoardKeys>& param) { return param.param.board; }

class Nesting : public testing::TestWithParam<BoardKeys> {};

std::string Repeat(char key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += std::string(1, key) + " ";
  return keys;
}

TEST_P(Nesting, TwoRebuildsNeedThreePressesOfQ) {
  BoardKeys b = GetParam();
  // Open, rebuild twice, then Q three times: shots 0002-0004 builds, 0005-0006 the board
  // after each inner Q, 0007 the menu.
  RunResult run = RunHeadless(Repeat(b.open, 3) + "q Q q", PictureFolder(b.board));
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const char* shot : {"0002.png", "0003.png", "0004.png", "0005.png", "0006.png"})
    EXPECT_FALSE(ShowsMenu(run.Shot(shot))) << shot;
  EXPECT_EQ(run.Shot("0006.png").pixels, run.Shot("0004.png").pixels);
  EXPECT_TRUE(ShowsMenu(run.Shot("0007.png")));
}

TEST_P(Nesting, AKeyPendingAfterTheTuneEndsEveryVisit) {
  BoardKeys b = GetParam();
  // Two rebuilds, the tune, and L typed during it: every visit ends at once, and the menu
  // takes the L to the sing-along corner, the very next screen that waits.
  RunResult run = RunHeadless(Repeat(b.open, 3) + b.play + " +100 l", PictureFolder(b.board));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Events("wait").size(), 5u);
  PngImage corner = run.Shot("0005.png");
  EXPECT_EQ(ColorAt(corner, 340, 160), 11);
  EXPECT_EQ(ColorAt(corner, 20, 20), 14);
}

INSTANTIATE_TEST_SUITE_P(Boards, Nesting,
                         testing::Values(BoardKeys{"abc", 'a', 's'}, BoardKeys{"numbers", 'n', 'o'}),
                         BoardName);

class DeepNesting : public testing::TestWithParam<BoardKeys> {};

// A run this long takes minutes when built with the sanitizers; this folder's tests have no
// time of ctest's that it could outlast.
constexpr std::chrono::seconds SanitizedRunTimeout{600};

// Rebuilds on a 64 KB stack: the visits are counted, not stacked, so they take no room there
// (visits nested as calls would overflow it long before 5000, which leaves 13 bytes a visit).
// Exactly as many Q presses lead back to the menu, which then quits on "=": two menu passes in
// all.
void RebuildsReturnWithAsManyPressesOfQ(const BoardKeys& b, int rebuilds) {
  std::filesystem::path cwd = PictureFolder(std::string("deep-") + b.board);
  std::filesystem::path script = cwd / "keys.txt";
  std::ofstream(script) << Repeat(b.open, rebuilds + 1) + Repeat('q', rebuilds + 1) + "=";
  std::filesystem::path trace = cwd / "trace.txt";
  RunResult run = RunCommand({"/bin/sh", "-c", "ulimit -s 64 && exec \"$0\" \"$@\"", ABC_CORNER_EXE, "--headless",
                          "--keys-file", script.string(), "--trace", trace.string()},
                         cwd, {}, SanitizedRunTimeout);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::ifstream lines(trace);
  std::string line, last;
  int waits = 0, menuChimes = 0;
  while (std::getline(lines, line)) {
    last = line;
    if (line.ends_with(" wait")) ++waits;
    if (line.ends_with(" sound 516")) ++menuChimes;
  }
  EXPECT_TRUE(last.ends_with(" exit 0")) << last;
  EXPECT_EQ(menuChimes, 2);
  // The menu twice, every build once, and the enclosing visit after every inner Q.
  EXPECT_EQ(waits, 1 + (rebuilds + 1) + rebuilds + 1);
}

TEST_P(DeepNesting, FiveThousandRebuildsReturnWithAsManyPressesOfQ) {
  RebuildsReturnWithAsManyPressesOfQ(GetParam(), 5000);
}

// A hundred thousand, for confidence that nothing grows with the depth (make soak).
class SoakDeepNesting : public DeepNesting {};

TEST_P(SoakDeepNesting, AHundredThousandRebuildsReturnWithAsManyPressesOfQ) {
  RebuildsReturnWithAsManyPressesOfQ(GetParam(), 100000);
}

INSTANTIATE_TEST_SUITE_P(Boards, DeepNesting,
                         testing::Values(BoardKeys{"abc", 'a', 's'}, BoardKeys{"numbers", 'n', 'o'}),
                         BoardName);
INSTANTIATE_TEST_SUITE_P(Boards, SoakDeepNesting,
                         testing::Values(BoardKeys{"abc", 'a', 's'}, BoardKeys{"numbers", 'n', 'o'}),
                         BoardName);

}  // namespace
