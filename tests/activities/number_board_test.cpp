// The number board and the counting rhyme, driven through the headless program.
#include <gtest/gtest.h>

#include <algorithm>

#include "activity_checks.h"
#include "test_pictures.h"

namespace {

constexpr const char* UpperCards[5] = {"1.GRF", "2.GRF", "3.GRF", "4.GRF", "5.GRF"};
constexpr const char* LowerCards[5] = {"6.GRF", "7.GRF", "8.GRF", "9.GRF", "0.GRF"};
constexpr const char* RhymeCards[5] = {"shoe.GRF", "door.GRF", "stiks.GRF", "pkup.GRF", "face.GRF"};
constexpr int UpperPanels[5] = {12, 2, 3, 11, 5};
constexpr int LowerPanels[5] = {5, 7, 8, 9, 10};

// The rhyme's five lines of tune, one after another, as written.
constexpr auto RhymeAsWritten = Tune<
    "260/600 326/600 294/150 326/150 294/150 260/600 "
    "P100 0/150 326/600 392/600 347/150 392/150 347/150 P100 H326/600 "
    "0/0 0/150 392/600 516/600 0/150 392/150 392/300 0/150 516/300 "
    "P100 0/300 392/600 0/150 516/300 0/300 392/300 392/300 516/300 "
    "392/600 516/600 0/150 347/300 294/300 326/300 294/300 260/600">;
static_assert(RhymeAsWritten.size() == 41 && TuneLength(RhymeAsWritten) == 13050);

bool ShowsNumberBoard(const PngImage& shot) { return ColorAt(shot, 100, 30) == 12 && ColorAt(shot, 620, 30) == 0; }

TEST(NumberBoard, ShowsTheTenPanelsTheCardsAndThePromptStrip) {
  RunResult run = RunHeadless("n", PictureFolder("numbers"));
  ASSERT_EQ(run.status, 0) << run.errors;
  PngImage board = run.Shot("0002.png");
  for (int i = 0; i < 5; ++i) {
    // Each panel shows right of its card; the later panel paints the shared border.
    EXPECT_EQ(ColorAt(board, 100 + 120 * i, 30), UpperPanels[i]) << "upper panel " << i;
    EXPECT_EQ(ColorAt(board, 100 + 120 * i, 250), LowerPanels[i]) << "lower panel " << i;
    EXPECT_EQ(ColorAt(board, 120 * i, 10), UpperPanels[i]) << "upper panel " << i;
    EXPECT_EQ(ColorAt(board, 100 + 120 * i, 174), LowerPanels[i]) << "lower panel " << i;
    EXPECT_EQ(ColorAt(board, 100 + 120 * i, 173), UpperPanels[i]) << "upper panel " << i;
    EXPECT_TRUE(ShowsPicture(board, 10 + 120 * i, 60, 64, UpperCards[i])) << UpperCards[i];
    EXPECT_TRUE(ShowsPicture(board, 10 + 120 * i, 235, 64, LowerCards[i])) << LowerCards[i];
    // The prompt strip covers the lower cards from y = 304 down.
    EXPECT_EQ(ColorAt(board, 30 + 120 * i, 303), PictureOf(LowerCards[i]).color) << LowerCards[i];
    EXPECT_EQ(ColorAt(board, 30 + 120 * i, 304), 0) << LowerCards[i];
  }
  // No panel right of x = 600: the black background.
  EXPECT_EQ(ColorAt(board, 600, 30), 5);
  EXPECT_EQ(ColorAt(board, 601, 30), 0);
  EXPECT_EQ(ColorAt(board, 601, 340), 0);
  // The "LOADING..." text of the build is gone under the first panel.
  EXPECT_FALSE(AnyColorIn(board, 0, 0, 639, 303, 14));
  // The black strip (10, 304)-(594, 334) with its three white lines and nothing white outside.
  EXPECT_EQ(ColorAt(board, 10, 304), 0);
  EXPECT_EQ(ColorAt(board, 594, 334), 0);
  EXPECT_EQ(ColorAt(board, 9, 320), 5);
  EXPECT_EQ(ColorAt(board, 595, 320), 10);
  EXPECT_EQ(ColorAt(board, 300, 335), 8);
  EXPECT_TRUE(AnyColorIn(board, 20, 310, 283, 317, 15));
  EXPECT_TRUE(AnyColorIn(board, 370, 310, 625, 317, 15));
  EXPECT_TRUE(AnyColorIn(board, 20, 324, 283, 331, 15));
  EXPECT_FALSE(AnyColorIn(board, 10, 318, 594, 323, 15));
  EXPECT_FALSE(AnyColorIn(board, 595, 300, 639, 349, 15));
}

TEST(CountingRhyme, PlaysItsFiveLinesIn13050Milliseconds) {
  RunResult run = RunHeadless("n o", PictureFolder("rhyme"));
  ASSERT_EQ(run.status, 0) << run.errors;
  TracedTune rhyme = TuneAfterKey(run, "111");
  ASSERT_TRUE(rhyme.waited);
  EXPECT_EQ(rhyme.events, ExpectedEvents(RhymeAsWritten)) << Describe(rhyme.events);
  EXPECT_EQ(rhyme.waitAt, 13050u);
  // Verse 2's held 326 Hz sounds on until verse 3's opening 0/0, not through its rest.
  auto held = std::find(rhyme.events.begin(), rhyme.events.end(), SpeakerEvent{4250, 326});
  ASSERT_NE(held, rhyme.events.end()) << Describe(rhyme.events);
  EXPECT_EQ(*(held + 1), (SpeakerEvent{4850, 0}));
}

TEST(CountingRhyme, LeavesItsCardsAndTheLastLyricOnTheBoard) {
  RunResult run = RunHeadless("n o o", PictureFolder("rhyme-shown"));
  ASSERT_EQ(run.status, 0) << run.errors;
  PngImage after = run.Shot("0003.png");
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(ShowsPicture(after, 10 + 120 * i, 129, 64, RhymeCards[i])) << RhymeCards[i];
    // The upper number cards show down to y = 128 only.
    EXPECT_EQ(ColorAt(after, 30 + 120 * i, 128), PictureOf(UpperCards[i]).color) << UpperCards[i];
  }
  // The first card, left of the lyric strip, shows whole, down to y = 223.
  EXPECT_EQ(ColorAt(after, 30, 223), PictureOf("shoe.GRF").color);
  EXPECT_EQ(ColorAt(after, 30, 224), 5);
  // The strip covers the other cards from y = 204 to 224 and holds the last lyric in white.
  EXPECT_EQ(ColorAt(after, 80, 204), 0);
  EXPECT_EQ(ColorAt(after, 559, 224), 0);
  EXPECT_EQ(ColorAt(after, 150, 203), PictureOf("door.GRF").color);
  EXPECT_EQ(ColorAt(after, 150, 225), 7);
  EXPECT_EQ(ColorAt(after, 560, 215), 10);
  EXPECT_TRUE(AnyColorIn(after, 165, 211, 404, 218, 15));
  EXPECT_FALSE(AnyColorIn(after, 405, 204, 639, 224, 15));
  // The prompt strip is untouched.
  EXPECT_TRUE(AnyColorIn(after, 20, 310, 283, 317, 15));
  // O again draws the same cards at the same places.
  EXPECT_EQ(run.Shot("0004.png").pixels, after.pixels);
}

TEST(NumberBoard, NRebuildsTheBoardWithoutTheRhymesCards) {
  RunResult run = RunHeadless("n o n", PictureFolder("numbers-again"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Shot("0004.png").pixels, run.Shot("0002.png").pixels);
}

TEST(NumberBoard, AKeyTypedDuringTheRhymeIsTheMenusNextChoice) {
  // N during the rhyme: the board leaves when the rhyme ends, and the menu, after its chime,
  // opens the number board afresh with that N.
  RunResult run = RunHeadless("n o +1000 n", PictureFolder("numbers-pending"));
  ASSERT_EQ(run.status, 0) << run.errors;
  TracedTune after = TuneAfterKey(run, "111");
  ASSERT_TRUE(after.waited);
  auto chime = std::find(after.events.begin(), after.events.end(), SpeakerEvent{13050, 491});
  EXPECT_NE(chime, after.events.end()) << Describe(after.events);
  EXPECT_EQ(run.Events("wait").size(), 3u);
  EXPECT_EQ(run.Shot("0003.png").pixels, run.Shot("0002.png").pixels);
}

TEST(NumberBoard, ExtendedKeysAndKeysOutsideItsSet) {
  // Esc and x do nothing; End (79) plays the rhyme as O; PgDn (81) leaves as Q.
  RunResult run = RunHeadless("n <Esc> x <End> <PgDn>", PictureFolder("numbers-keys"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Shot("0003.png").pixels, run.Shot("0002.png").pixels);
  EXPECT_EQ(run.Shot("0004.png").pixels, run.Shot("0002.png").pixels);
  TracedTune rhyme = TuneAfterKey(run, "0 79");
  ASSERT_TRUE(rhyme.waited);
  EXPECT_EQ(rhyme.events, ExpectedEvents(RhymeAsWritten)) << Describe(rhyme.events);
  EXPECT_TRUE(ShowsPicture(run.Shot("0005.png"), 10, 129, 64, "shoe.GRF"));
  EXPECT_TRUE(ShowsMenu(run.Shot("0006.png")));
}

TEST(CountingRhyme, AMissingCardEndsTheRunWithTheHeldNoteSounding) {
  RunResult run = RunHeadless("n o", PictureFolder("rhyme-missing", {"stiks.GRF"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.output.starts_with("Runtime error 002 at ")) << run.output;
  const std::vector<SpeakerEvent> speaker = run.SpeakerEvents();
  ASSERT_FALSE(speaker.empty());
  EXPECT_EQ(speaker.back().hz, 326u) << run.TraceText();
  PngImage shown = run.Shot("last.png");
  EXPECT_TRUE(ShowsPicture(shown, 130, 129, 64, "door.GRF"));
  // Verse 3's card never came: the number card it would cover still shows.
  EXPECT_EQ(ColorAt(shown, 270, 150), PictureOf("3.GRF").color);
  EXPECT_TRUE(AnyColorIn(shown, 165, 211, 388, 218, 15));
}

TEST(NumberBoard, LeavesPageOneInUseForTheNextBoard) {
  // After the number board, the ABC board starts on page 1: its own "LOADING..." stays
  // visible between its first two columns.
  RunResult run = RunHeadless("n q a", PictureFolder("numbers-pages"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(ShowsMenu(run.Shot("0003.png")));
  EXPECT_TRUE(AnyColorIn(run.Shot("0004.png"), 74, 10, 89, 17, 14));
  EXPECT_TRUE(ShowsNumberBoard(run.Shot("0002.png")));
}

}  // namespace
