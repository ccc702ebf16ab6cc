// The graceful exit through the headless program: the farewell text, the farewell tune to the
// millisecond, keys that change nothing, and exit status 0 in text mode.
#include <gtest/gtest.h>

#include <sstream>

#include "screens/screen_text.h"
#include "screens/run_events.h"
#include "support/harness.h"

namespace {

const std::vector<PlacedText> FarewellText = {
    {30, 120, "            I hope you and your family gets as much enjoyment "},
    {30, 132, "                   from this simple program as we have."},
    {30, 226, "                See the .DOC file for details or Print a "},
    {30, 256, "                 registration form from the main menu."},
};

// The tune as written in its table, row by row; "0/150" is a rest.
const char* const FarewellRows[] = {
    "648/150 613/150 648/150 613/150 648/150 491/150 588/150 516/150 440/300 0/150",
    "326/150 440/150 516/150 491/300 0/150",
    "326/150 415/150 491/150 516/300 0/150",
    "326/150 648/150 613/150 648/150 613/150 648/150 491/150 588/150 516/150 440/300 0/150",
    "326/150 440/150 516/150 491/300 0/150",
    "326/150 516/150 491/150 440/300 0/150",
    "491/150 516/150 588/150 648/300 0/150",
    "440/150 693/150 648/150 588/300 0/150",
    "392/150 648/150 588/150 516/300 0/150",
    "392/150 588/150 516/150 491/300",
    "326/150 648/150 326/150 648/150 326/150 648/150 613/150 648/150 613/150 648/150 491/150 "
    "588/150 516/150 440/300 0/150",
    "326/150 440/150 516/150 491/300 0/150",
    "326/150 415/150 491/150 516/300 0/150",
    "648/150 613/150 648/150 613/150 648/150 491/150 588/150 516/150 440/300 0/150",
    "326/150 440/150 516/150 491/300 0/150",
    "326/150 516/150 491/150 440/600",
};

struct Note {
  uint64_t start;
  unsigned hz;
  uint64_t end;
  bool operator==(const Note&) const = default;
};

// The notes the table sounds, with their times from the tune's start.
std::vector<Note> TableNotes() {
  std::vector<Note> notes;
  uint64_t length = 0;
  for (const char* row : FarewellRows) {
    std::istringstream in(row);
    unsigned hz = 0, ms = 0;
    char slash = 0;
    while (in >> hz >> slash >> ms) {
      if (hz > 18) notes.push_back({length, hz, length + ms});
      length += ms;
    }
  }
  return notes;
}

// The notes in the trace from time `from` on: each sound until the next change.
std::vector<Note> TracedNotes(const RunResult& run, uint64_t from) {
  std::vector<Note> notes;
  for (const SpeakerEvent& e : run.SpeakerEvents()) {
    if (e.ms < from) continue;
    if (!notes.empty() && notes.back().end == 0) notes.back().end = e.ms - from;
    if (e.hz != 0) notes.push_back({e.ms - from, e.hz, 0});
  }
  return notes;
}

TEST(FarewellScreen, ShowsItsTextInYellowOnBlueWhileTheTunePlays) {
  auto run = RunHeadless("x +1000 <Shot>", ScratchFolder("farewell"));
  ASSERT_EQ(run.status, 0) << run.TraceText();
  PngImage shot = run.Shot("0002.png");
  // The maker's notice at y = 156 is ours: yellow text on the line from x = 30, nothing else.
  PngImage expected = GraphicsTextScreen(FarewellText, 14, 1);
  bool noticeInk = false;
  for (int y = 156; y < 164; ++y)
    for (int x = 0; x < 640; ++x) {
      int color = ColorIndex(shot.At(x, y));
      EXPECT_TRUE(color == 1 || color == 14) << x << ", " << y;
      if (color == 14) {
        noticeInk = true;
        EXPECT_GE(x, 30);
        EXPECT_LT(x, 30 + 70 * 8);
      }
      expected.pixels[static_cast<std::size_t>(y) * 640 + x] = shot.At(x, y);
    }
  EXPECT_TRUE(noticeInk);
  EXPECT_EQ(ImageDifference(shot, expected), "");
}

TEST(FarewellScreen, PlaysTheTuneExactlyAndEndsTheRunInTextMode) {
  auto run = RunHeadless("x", ScratchFolder("farewell"));
  ASSERT_EQ(run.status, 0) << run.TraceText();
  const std::vector<Note> table = TableNotes();
  // x is typed while the menu waits; the tune starts 50 ms after the farewell text.
  uint64_t start = KeyTime(run, "120") + 50;
  EXPECT_EQ(TracedNotes(run, start), table) << run.TraceText();
  // CloseGraph puts the text mode back when the tune has ended, just before the exit.
  auto modes = run.Events("mode");
  ASSERT_FALSE(modes.empty());
  EXPECT_EQ(modes.back().what, "mode text");
  EXPECT_EQ(modes.back().time, start + 18300);
  EXPECT_EQ(Ending(run).what, "exit 0");
  EXPECT_EQ(Ending(run).time, start + 18300);
}

TEST(FarewellScreen, KeysTypedDuringTheTuneNeitherShortenNorSkipIt) {
  auto quiet = RunHeadless("x", ScratchFolder("farewell"));
  auto typed = RunHeadless("x +5000 a +3000 <Esc> +10 = +2000 <F3> +4000 q", ScratchFolder("farewell"));
  ASSERT_EQ(typed.status, 0) << typed.TraceText();
  uint64_t quietStart = KeyTime(quiet, "120");
  uint64_t typedStart = KeyTime(typed, "120");
  EXPECT_EQ(TracedNotes(typed, typedStart), TracedNotes(quiet, quietStart));
  EXPECT_EQ(typed.Events("key").size(), 6u) << typed.TraceText();
  EXPECT_EQ(typed.Events("wait").size(), quiet.Events("wait").size());
  EXPECT_EQ(Ending(typed).what, "exit 0");
  EXPECT_EQ(Ending(typed).time - typedStart, Ending(quiet).time - quietStart);
}

}  // namespace
