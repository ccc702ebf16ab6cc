// The ABC board and the ABC song, driven through the headless program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "activities/abc_song.h"
#include "activity_checks.h"
#include "test_pictures.h"

namespace {

constexpr const char* AbcCards[30] = {
    "a.GRF", "b.GRF", "c.GRF", "d.GRF", "e.GRF", "f.GRF", "g.GRF", "h.GRF", "i.GRF", "j.GRF",
    "k.GRF", "l.GRF", "m.GRF", "n.GRF", "o.GRF", "p.GRF", "q.GRF", "r.GRF", "s.GRF", "t.GRF",
    "u.GRF", "v.GRF", "w.GRF", "x.GRF", "y.GRF", "z.GRF", "usaflag.GRF", "cir.GRF", "sqr.GRF", "tri.GRF"};

// The bottom strip's thick line, three pixels high around y = 290, across the whole width.
void ExpectStripLine(const PngImage& shot, int color) {
  for (int x : {0, 320, 639}) {
    EXPECT_EQ(ColorAt(shot, x, 289), color) << "x " << x;
    EXPECT_EQ(ColorAt(shot, x, 290), color) << "x " << x;
    EXPECT_EQ(ColorAt(shot, x, 291), color) << "x " << x;
    EXPECT_EQ(ColorAt(shot, x, 287), 0) << "x " << x;
    EXPECT_EQ(ColorAt(shot, x, 293), 0) << "x " << x;
  }
}

TEST(AbcBoard, ShowsTheThirtyCardsTheStripTheIconsAndThePrompts) {
  RunResult run = RunHeadless("a", PictureFolder("abc"));
  ASSERT_EQ(run.status, 0) << run.errors;
  PngImage board = run.Shot("0002.png");
  for (int k = 0; k < 30; ++k)
    EXPECT_TRUE(ShowsPicture(board, 10 + 100 * (k % 6), 10 + 55 * (k / 6), 64, AbcCards[k])) << AbcCards[k];
  // The background is black between the columns; the menu and "LOADING..." are gone.
  EXPECT_EQ(ColorAt(board, 90, 100), 0);
  EXPECT_EQ(ColorAt(board, 600, 30), 0);
  EXPECT_FALSE(AnyColorIn(board, 74, 10, 109, 17, 14));
  // Row 4 is cut off by the black strip from y = 279 down.
  EXPECT_EQ(ColorAt(board, 30, 278), PictureOf("y.GRF").color);
  EXPECT_EQ(ColorAt(board, 30, 279), 0);
  EXPECT_EQ(ColorAt(board, 530, 282), 0);
  ExpectStripLine(board, 14);
  EXPECT_TRUE(ShowsPicture(board, 100, 300, 30, "s1.GRF"));
  EXPECT_TRUE(ShowsPicture(board, 400, 300, 30, "q1.GRF"));
  // The white prompts right of the icons, and nothing white left of them.
  EXPECT_TRUE(AnyColorIn(board, 140, 315, 307, 322, 15));
  EXPECT_TRUE(AnyColorIn(board, 440, 315, 591, 322, 15));
  EXPECT_FALSE(AnyColorIn(board, 131, 300, 139, 330, 15));
  EXPECT_FALSE(AnyColorIn(board, 0, 294, 99, 349, 15));
}

// Shots: 0002 board from the menu, 0003 rebuilt by A, 0004 after Q in the nested visit,
// 0005 the menu, 0006 the board from the menu again (page 1 now active on entry).
TEST(AbcBoard, LineAndLoadingTextTakeTheColourInForce) {
  RunResult run = RunHeadless("a a q q a", PictureFolder("abc-colours"));
  ASSERT_EQ(run.status, 0) << run.errors;
  PngImage fromMenu = run.Shot("0002.png"), rebuilt = run.Shot("0003.png"), afterNestedQ = run.Shot("0004.png");
  PngImage again = run.Shot("0006.png");
  ExpectStripLine(fromMenu, 14);
  ExpectStripLine(rebuilt, 15);
  ExpectStripLine(again, 14);
  // From the second build on, "LOADING..." is written on page 1 itself: the two last dots,
  // between the first and second columns, stay on the board, in the colour in force.
  EXPECT_FALSE(AnyColorIn(fromMenu, 74, 10, 109, 17, 15));
  EXPECT_TRUE(AnyColorIn(rebuilt, 74, 10, 89, 17, 15));
  EXPECT_TRUE(AnyColorIn(again, 74, 10, 89, 17, 14));
  EXPECT_FALSE(AnyColorIn(again, 90, 10, 109, 17, 14));
  // Q in the nested visit goes back to the enclosing visit: same board, no redraw.
  EXPECT_EQ(afterNestedQ.pixels, rebuilt.pixels);
  EXPECT_TRUE(ShowsMenu(run.Shot("0005.png")));
  EXPECT_FALSE(ShowsMenu(run.Shot("0004.png")));
}

TEST(AbcBoard, BuildsOnTheHiddenPageWhileLoadingShows) {
  // The run ends at the last card; until then the screen shows page 0, black, with the menu
  // cleared away and "LOADING..." in yellow, and none of the cards loaded before.
  RunResult run = RunHeadless("a", PictureFolder("abc-missing", {"tri.GRF"}));
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.output.starts_with("Runtime error 002 at ")) << run.output;
  PngImage shown = run.Shot("last.png");
  EXPECT_TRUE(AnyColorIn(shown, 10, 10, 89, 17, 14));
  EXPECT_FALSE(AnyColorIn(shown, 0, 18, 639, 349, 14));
  EXPECT_FALSE(AnyColorIn(shown, 0, 0, 639, 349, 1));
  EXPECT_FALSE(AnyColorIn(shown, 0, 0, 639, 349, 4));
  EXPECT_EQ(ColorAt(shown, 40, 40), 0);
}

TEST(AbcBoard, AFifoInACardsPlaceIsRefusedAtOnce) {
  // Nothing ever writes to it: the load must not wait, but fail as access denied.
  std::filesystem::path folder = PictureFolder("abc-fifo", {"a.GRF"});
  ASSERT_EQ(mkfifo((folder / "a.GRF").c_str(), 0644), 0);
  RunResult run = RunHeadless("a q =", folder);
  EXPECT_EQ(run.status, 5);
  EXPECT_TRUE(run.output.starts_with("Runtime error 005 at ")) << run.output;
  ASSERT_FALSE(run.trace.empty());
  EXPECT_EQ(run.trace.back().what, "exit 5");
}

// S plays the program's song through the player: the speaker does what its table says, step
// by step, timed from the key, and the stated facts of the song hold.
TEST(AbcSong, PlaysItsEightyTwoStepsIn15690Milliseconds) {
  RunResult run = RunHeadless("a s", PictureFolder("abc-song"));
  ASSERT_EQ(run.status, 0) << run.errors;
  TracedTune song = TuneAfterKey(run, "115");
  ASSERT_TRUE(song.waited);
  EXPECT_EQ(song.events, ExpectedEvents(AbcSongTune)) << Describe(song.events);
  EXPECT_EQ(song.waitAt, 15690u);
  ASSERT_FALSE(song.events.empty());
  EXPECT_EQ(song.events.front(), (SpeakerEvent{0, 210}));
  EXPECT_EQ(song.events.back(), (SpeakerEvent{15690, 0}));
  // Row 3 ends on a 230 Hz tone; row 4's held 230 Hz runs into row 5's 210 Hz unbroken.
  std::vector<std::size_t> at230;
  for (std::size_t i = 0; i < song.events.size(); ++i)
    if (song.events[i].hz == 230) at230.push_back(i);
  ASSERT_EQ(at230.size(), 2u) << Describe(song.events);
  EXPECT_EQ(song.events[at230[0] + 1].hz, 0u);
  EXPECT_EQ(song.events[at230[1] + 1], (SpeakerEvent{song.events[at230[1]].ms + 500, 210}));
  // The board stays as it was, waiting for the next key.
  EXPECT_EQ(run.Shot("0003.png").pixels, run.Shot("0002.png").pixels);
}

TEST(AbcBoard, AKeyTypedDuringTheSongIsTheMenusNextChoice) {
  // S a second into the song: the board leaves when the song ends, and the menu, after its
  // chime, starts the shapes lesson with that S.
  RunResult run = RunHeadless("a s +1000 s", PictureFolder("abc-pending"));
  ASSERT_EQ(run.status, 0) << run.errors;
  TracedTune after = TuneAfterKey(run, "115");
  ASSERT_TRUE(after.waited);
  auto chime = std::find(after.events.begin(), after.events.end(), SpeakerEvent{15690, 491});
  EXPECT_NE(chime, after.events.end()) << Describe(after.events);
  EXPECT_EQ(run.Events("wait").size(), 3u);
  PngImage shapes = run.Shot("0003.png");
  EXPECT_EQ(ColorAt(shapes, 40, 174), 14);   // the oval's outline
  EXPECT_EQ(ColorAt(shapes, 100, 174), 1);
  EXPECT_FALSE(ShowsMenu(shapes));
}

TEST(AbcBoard, KeysOutsideItsSetDoNothing) {
  RunResult run = RunHeadless("a <Esc> x 1 <Enter>", PictureFolder("abc-other"));
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.Events("wait").size(), 6u);
  for (const char* shot : {"0003.png", "0004.png", "0005.png", "0006.png"})
    EXPECT_EQ(run.Shot(shot).pixels, run.Shot("0002.png").pixels) << shot;
  // Only the menu's chime sounded.
  EXPECT_EQ(run.Events("sound").size(), 3u);
}

TEST(AbcBoard, ExtendedKeysCountByTheirScanCodes) {
  // F7 (65) rebuilds as A, Del (83) plays the song as S, PgDn (81) leaves as Q.
  RunResult run = RunHeadless("a <F7> <Del> <PgDn> <PgDn>", PictureFolder("abc-extended"));
  ASSERT_EQ(run.status, 0) << run.errors;
  ExpectStripLine(run.Shot("0003.png"), 15);
  TracedTune song = TuneAfterKey(run, "0 83");
  ASSERT_TRUE(song.waited);
  EXPECT_EQ(song.waitAt, 15690u);
  EXPECT_EQ(song.events, ExpectedEvents(AbcSongTune)) << Describe(song.events);
  EXPECT_FALSE(ShowsMenu(run.Shot("0005.png")));  // PgDn left the nested visit only
  EXPECT_TRUE(ShowsMenu(run.Shot("0006.png")));
}

}  // namespace
