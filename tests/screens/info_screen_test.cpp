// The information screen through the headless program: its text, pixel for pixel, and the
// keystroke that ends it left for the menu.
#include <gtest/gtest.h>

#include <cctype>

#include "screens/screen_text.h"
#include "screens/run_events.h"
#include "support/harness.h"

namespace {

const std::vector<PlacedText> InfoText = {
    {30, 50, "  This program is intended to be a Parent Child interactive          "},
    {30, 70, "  learning game.  A storybook is alot of pictures to the young       "},
    {30, 90, "  child, but when someone reads it, it can come ALIVE.       "},
    {30, 110, "   The concept is simple.  The combination of sight, sound and      "},
    {30, 130, " interest by the parent can be a real winner.                       "},
    {30, 150, "   For example The ABC portion of this program is not necessaryily  "},
    {30, 170, " meant to teach the ABC's but to facilitate an initiation in to "},
    {30, 190, " the world of language, \"A\" has something to do with APPLE and so on. "},
    {30, 210, "   Please see the .DOC file for some suggestions on how to use the        "},
    {30, 230, " different areas of the program..."},
    {30, 270, "                              Thank You for your interest..."},
    {30, 300, " (Press any key)"},
};

// The menu chime, as the trace shows it when the menu has been drawn again.
bool ChimesAt(const RunResult& run, std::size_t from) {
  const char* chime[] = {"sound 491", "nosound", "sound 516", "nosound", "sound 491", "nosound"};
  for (const char* what : chime) {
    while (from < run.trace.size() && run.trace[from].what.rfind("sound", 0) != 0 &&
           run.trace[from].what != "nosound")
      ++from;
    if (from >= run.trace.size() || run.trace[from].what != what) return false;
    ++from;
  }
  return true;
}

TEST(InfoScreen, ShowsTheTwelveLinesInYellowOnBlue) {
  auto run = RunHeadless("i", ScratchFolder("info"));
  ASSERT_EQ(run.status, 0) << run.TraceText();
  // 0001 is the menu; the information screen waits for its key in 0002.
  EXPECT_EQ(ImageDifference(run.Shot("0002.png"), GraphicsTextScreen(InfoText, 14, 1)), "");
}

TEST(InfoScreen, WaitsWithoutTimeLimitAndLeavesTheKeyForTheMenu) {
  // x ends the screen; the menu is drawn and chimes, then takes that x for the graceful exit.
  auto run = RunHeadless("i +600000 x", ScratchFolder("info"));
  ASSERT_EQ(run.status, 0) << run.TraceText();
  std::size_t key = IndexOf(run, "key 120");
  ASSERT_LT(key, run.trace.size()) << run.TraceText();
  // Nothing happens during the ten minutes before the x: no sound, no second wait.
  std::size_t firstWait = IndexOf(run, "wait", IndexOf(run, "key 105"));
  EXPECT_EQ(IndexOf(run, "wait", firstWait + 1), run.trace.size()) << run.TraceText();
  EXPECT_EQ(run.trace[key].time, run.trace[firstWait].time + 600000);
  EXPECT_TRUE(ChimesAt(run, key + 1)) << run.TraceText();
  EXPECT_EQ(Ending(run).what, "exit 0");
  EXPECT_EQ(Ending(run).time, run.trace[key].time + 90 + 50 + 18300);
}

struct EndingKey {
  const char* keys;
  const char* shows;  // what the menu does with the key that ended the screen
};

void PrintTo(const EndingKey& k, std::ostream* out) { *out << k.keys; }

class InfoScreenEndingKey : public testing::TestWithParam<EndingKey> {};

TEST_P(InfoScreenEndingKey, ReachesTheMenu) {
  auto run = RunHeadless(GetParam().keys, ScratchFolder("info"));
  ASSERT_EQ(run.status, 0) << run.TraceText();
  std::string shows = GetParam().shows;
  auto waits = run.Events("wait");
  if (shows == "quick exit") {
    // F3 reaches the menu as 0 (passed over) and then 61, "=": no chime after the redraw's.
    EXPECT_EQ(Ending(run).what, "exit 0");
    EXPECT_EQ(waits.size(), 2u);
  } else if (shows == "info again") {
    EXPECT_EQ(waits.size(), 3u);
    EXPECT_EQ(ImageDifference(run.Shot("0003.png"), GraphicsTextScreen(InfoText, 14, 1)), "");
  } else {  // the menu waits again, for a key of its own
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_NE(ImageDifference(run.Shot("0003.png"), GraphicsTextScreen(InfoText, 14, 1)), "");
    EXPECT_EQ(ImageDifference(run.Shot("0003.png"), run.Shot("0001.png")), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, InfoScreenEndingKey,
                         testing::Values(EndingKey{"i <PgUp>", "info again"},
                                         EndingKey{"i I", "info again"},
                                         EndingKey{"i <F3>", "quick exit"},
                                         EndingKey{"i z", "menu"},
                                         EndingKey{"i <Space>", "menu"}),
                         [](const testing::TestParamInfo<EndingKey>& param) {
                           std::string name;
                           for (char c : std::string(param.param.keys))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

}  // namespace
