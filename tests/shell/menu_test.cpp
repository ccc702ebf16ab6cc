// The main menu: what it draws, how it chimes, which keys it takes.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "screen_probe.h"
#include "shell/menu.h"
#include "support/harness.h"
#include "support/recording_machine.h"

namespace {

// Every pass chimes the same: 491 Hz for 45 ms, 516 Hz for 45 ms, then 491 Hz silenced at once.
void ExpectChimes(const RunResult& run, std::size_t passes) {
  // SpeakerEvents gives the run's speaker changes in order, where a pitch of 0 is silence. A pass
  // has three notes, each switched on and off, so it makes six events. The count covers the whole
  // run: another tune in it would fail here.
  const std::vector<SpeakerEvent> sound = run.SpeakerEvents();
  // This must stop the helper on a wrong count, since the slices below reach event 6 * passes - 1.
  // It returns from the helper alone; the calling test goes on.
  ASSERT_EQ(sound.size(), 6 * passes) << run.TraceText();
  for (std::size_t p = 0; p < passes; ++p) {
    // Times are taken from the pass's own first event, so a pass may start at any moment. For t =
    // 1950 the second note starts at 1995 and the last is switched on and off at 2040.
    const uint64_t t = sound[6 * p].ms;
    const std::vector<SpeakerEvent> pass(sound.begin() + 6 * p, sound.begin() + 6 * p + 6);
    EXPECT_EQ(pass, (std::vector<SpeakerEvent>{{t, 491}, {t + 45, 0}, {t + 45, 516}, {t + 90, 0}, {t + 90, 491},
                                               {t + 90, 0}}))
        << "pass " << p << "\n" << Describe(pass);
  }
}

TEST(Menu, PanelOutlinesEntriesAndLetters) {
  RunResult run = RunHeadless("=", ScratchFolder("menu"));
  PngImage shot = run.Shot("0001.png");
  struct Point {
    int x, y, color;
  };
  // Edges are tested from both sides: x 119 is blue and 120 red, 490 red and 491 blue, so the
  // panel spans 120 to 490. The red point at y 27 lies between the white lines at 25 and 30, which
  // shows that the outlines are separate lines and not one thick band.
  const Point points[] = {
      {0, 0, 1},     {639, 349, 1},  {119, 15, 1},   {491, 100, 1}, {300, 316, 1},  // blue around
      {120, 15, 4},  {490, 315, 4},  {125, 20, 4},   {300, 310, 4},                 // the red panel
      {130, 35, 15}, {480, 300, 15}, {130, 30, 15},  {480, 295, 15}, {130, 25, 15}, {480, 290, 15},
      {300, 25, 15}, {300, 30, 15},  {300, 35, 15},  {300, 290, 15}, {300, 295, 15}, {300, 300, 15},
      {300, 27, 4},  {131, 200, 4},  {129, 200, 4},  {485, 200, 4},
  };
  for (const Point& p : points) EXPECT_EQ(ColorIndex(shot.At(p.x, p.y)), p.color) << p.x << "," << p.y;
  for (int row = 0; row < 9; ++row) {
    // Rows are 25 pixels apart and 8 high: row 0 covers y 50 to 57, row 8 covers 250 to 257.
    const int y = 50 + 25 * row;
    EXPECT_GT(CountIn(shot, {212, y, 219, y + 7}, 14), 10) << "letter of row " << row;
    // The two strips leave out columns 212 to 219, the letter's cell, so a letter shifted by a
    // single column is caught.
    EXPECT_EQ(CountIn(shot, {180, y, 211, y + 7}, 14) + CountIn(shot, {220, y, 479, y + 7}, 14), 0)
        << "yellow only in the letter's cell, row " << row;
    EXPECT_GT(CountIn(shot, {196, y, 203, y + 7}, 15), 3) << "the opening bracket, row " << row;
    EXPECT_GT(CountIn(shot, {250, y, 470, y + 7}, 15), 40) << "the entry text, row " << row;
  }
  // Equal counts mean that no yellow lies outside the column of letters, including above, below
  // and beyond the panel, where the row checks don't look.
  EXPECT_EQ(CountIn(shot, {0, 0, 639, 349}, 14), CountIn(shot, {212, 50, 219, 257}, 14));
}

TEST(Menu, ChimesOnEveryPass) {
  // Four passes: the first drawing and one more for each of q, PgDn and Q. The = leaves without a
  // chime.
  RunResult run = RunHeadless("q <PgDn> Q =", ScratchFolder("menu-chime"));
  EXPECT_EQ(run.status, 0);
  ExpectChimes(run, 4);
  EXPECT_EQ(run.Events("wait").size(), 4u) << "PgDn is read as 0 and then 81, Q, without a wait between";
}

TEST(Menu, KeysOutsideTheSetChangeNothing) {
  // F1 arrives as 0 and then a second code, so this also shows that neither half is taken for a
  // menu key.
  RunResult run = RunHeadless("z <Esc> <F1> <Enter> 1 <Shot> =", ScratchFolder("menu-other"));
  EXPECT_EQ(run.status, 0);
  // A single pass of chimes shows that no key made the menu start over; the shots below show that
  // the picture stayed the same as well.
  ExpectChimes(run, 1);
  PngImage before = run.Shot("0001.png");
  for (const char* later : {"0002.png", "0005.png", "0006.png"})
    EXPECT_TRUE(run.Shot(later).pixels == before.pixels) << later;
}

TEST(Menu, QuickExitsEndAtOnceWithStatusZero) {
  for (const char* keys : {"=", "<F3>"}) {
    RunResult run = RunHeadless(keys, ScratchFolder("menu-exit"));
    EXPECT_EQ(run.status, 0) << keys;
    // Without this stop, a shorter trace would make n - 4 wrap round, as the sizes are unsigned.
    ASSERT_GE(run.trace.size(), 4u);
    const std::size_t n = run.trace.size();
    EXPECT_EQ(run.trace[n - 1].what, "exit 0") << keys;
    EXPECT_EQ(run.trace[n - 2].what, "shot last.png") << keys;
    EXPECT_EQ(run.trace[n - 3].what, "mode text") << keys << ": back to text, nothing shown or played";
    // F3's second code is 61, which is also the character code of =, so both keys reach the same
    // exit.
    EXPECT_EQ(run.trace[n - 4].what, "key " + std::string(keys[0] == '=' ? "61" : "0 61")) << keys;
    // Equal times rule out a farewell tune, which would let the clock run on between the key and
    // the return to text.
    EXPECT_EQ(run.trace[n - 3].time, run.trace[n - 4].time);
    EXPECT_TRUE(run.output.empty()) << keys;
  }
}

TEST(Menu, KeysTypedEarlyAreReadInOrder) {
  // Two Q's during the splash: the menu is drawn and chimes three times before waiting.
  RunResult run = RunHeadless("+100 q +1 q =", ScratchFolder("menu-early"));
  ExpectChimes(run, 3);
  auto waits = run.Events("wait");
  // Both early q's are taken from the keyboard buffer without a wait, so the one wait is for the =
  // key.
  ASSERT_EQ(waits.size(), 1u);
  // The first chime starts at 1950 ms and each of the three passes takes 90 ms, so the wait comes
  // at 2220.
  EXPECT_EQ(waits[0].time, 1950u + 3 * 90);
}

TEST(Menu, ExtendedKeysCountByTheirScanCode) {
  // Alt+P is 0 and 25, neither in the set; PgDn (81) is Q; Shift+F5 (88) is X, the graceful
  // exit: the farewell tune follows the key, and the run ends with status 0.
  RunResult run = RunHeadless("<Alt+P> <PgDn> <Shift+F5>", ScratchFolder("menu-ext"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.trace.back().what, "exit 0");
  // The farewell's notes would upset the count of six events a pass, so the chimes are checked on
  // a copy of the run cut right after the Shift+F5 key. What remains is the first pass and the one
  // for PgDn.
  RunResult menu = run;
  for (std::size_t i = 0; i < menu.trace.size(); ++i)
    if (menu.trace[i].what == "key 0 88") {
      menu.trace.resize(i + 1);
      break;
    }
  ExpectChimes(menu, 2);
}

TEST(Menu, CtrlBreakEndsTheRunWith255) {
  RunResult run = RunHeadless("<Ctrl+Break>", ScratchFolder("menu-break"));
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.output, "^C\r\n");
  EXPECT_EQ(run.trace.back().what, "exit 255");
}

// The drawing state every activity is entered with.
TEST(ActivityContract, StateAfterTheMenuIsDrawn) {
  StartRecordingMachine();
  // The pages, font and line width are first set to values other than the menu's usual ones, so
  // the checks below show what DrawMenu sets itself and what it leaves alone.
  SetActivePage(1);
  SetVisualPage(1);
  SetTextStyle(TriplexFont, 0, 4);
  SetLineStyle(0, 0, ThickWidth);
  DrawMenu();
  EXPECT_EQ(GetColor(), 14);
  EXPECT_EQ(GetBkColor(), 1);
  TextSettingsType text = GetTextSettings();
  EXPECT_EQ(text.font, DefaultFont);
  EXPECT_EQ(text.direction, 0);
  EXPECT_EQ(text.charSize, 1);
  EXPECT_EQ(GetFillSettings().pattern, SolidFill);
  EXPECT_EQ(GetFillSettings().color, 4);
  EXPECT_EQ(GetLineSettings().lineStyle, 0);
  EXPECT_EQ(GetLineSettings().thickness, NormWidth);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(platform::ActivePage(), 1) << "the menu keeps the pages it found";
  EXPECT_EQ(platform::VisualPage(), 1);
  EXPECT_EQ(GetPixel(0, 0), 0) << "drawn on the active page";
}

TEST(ActivityContract, EntriesUseTheTextStyleLeftInForce) {
  StartRecordingMachine();
  SetTextStyle(DefaultFont, 0, 0);  // as the lessons leave it: drawn like size 1
  DrawMenu();
  const std::vector<uint8_t> small = PageColors(0);
  // DrawMenu ends with the default font at size 1, so the style has to be set anew before each
  // drawing that is compared.
  SetTextStyle(DefaultFont, 0, 1);
  DrawMenu();
  EXPECT_EQ(small, PageColors(0));
  SetTextStyle(TriplexFont, 0, 4);
  DrawMenu();
  // If DrawMenu chose its own style before the entries, this page would equal the first one. The
  // difference shows that the entries take the caller's style.
  EXPECT_NE(small, PageColors(0))
      << "entries drawn before the letters' style is set";
}

}  // namespace
