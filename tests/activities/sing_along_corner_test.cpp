// The sing-along corner and its five songs, driven through the headless program.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "activity_checks.h"
#include "test_pictures.h"

namespace {

// The four songs as written.
constexpr auto SkipToMyLouAsWritten = Tune<
    "0/150 491/600 392/600 491/300 491/150 491/150 588/300 0/300 "
    "440/600 368/600 440/300 440/150 440/150 516/600 0/300 "
    "491/600 392/600 491/150 491/150 491/150 588/600 0/150 "
    "440/300 491/150 516/150 491/300 440/300 0/150 "
    "392/600 392/600 0/1">;
// The fourth row is not a copy of the third: it has one more 392/600, 11 steps to 10, and the
// count of 56 below depends on it.
constexpr auto BlackSheepAsWritten = Tune<
    "260/600 260/600 392/600 392/600 440/300 440/300 440/300 440/300 392/600 0/150 "
    "347/600 347/600 326/600 326/600 294/600 294/600 260/600 0/150 "
    "392/600 392/300 392/300 347/600 347/600 326/600 326/300 326/300 294/600 0/150 "
    "392/600 392/300 392/300 392/600 347/600 347/600 326/600 326/300 326/300 294/600 0/150 "
    "260/600 260/600 392/600 392/600 440/300 440/300 440/300 440/300 392/600 0/150 "
    "347/600 347/600 326/600 326/600 294/600 294/600 260/1200">;
constexpr auto MockingbirdAsWritten = Tune<
    "392/600 648/300 648/300 648/600 693/600 648/600 588/300 588/300 588/600 0/300 "
    "392/300 392/300 588/300 588/300 588/600 588/300 648/300 588/600 516/600 516/600 0/300 "
    "392/600 648/600 648/600 693/600 648/600 588/600 588/600 0/150 "
    "392/300 392/300 588/300 588/300 588/600 588/300 648/300 588/600 516/600 516/600 0/300 0/1">;
constexpr auto BirthdayAsWritten = Tune<
    "392/300 392/300 440/600 392/600 516/600 491/600 0/150 "
    "392/300 392/300 440/600 392/600 588/600 516/600 0/150 "
    "392/300 392/300 780/600 648/600 516/600 491/600 440/600 0/150 "
    "693/300 693/300 648/600 516/600 588/600 516/1200 0/150 "
    "392/300 440/300 392/300 470/300">;
// Step count and total time pin each table, so a dropped step or one mistyped length stops the
// build; a wrong frequency does not. The first song's rows add up as 2550 + 2700 + 2400 + 1350 +
// 1201, the last 1 ms being its closing 0/1 rest.
static_assert(SkipToMyLouAsWritten.size() == 31 && TuneLength(SkipToMyLouAsWritten) == 10201);
static_assert(BlackSheepAsWritten.size() == 56 && TuneLength(BlackSheepAsWritten) == 27150);
static_assert(MockingbirdAsWritten.size() == 41 && TuneLength(MockingbirdAsWritten) == 17851);
static_assert(BirthdayAsWritten.size() == 33 && TuneLength(BirthdayAsWritten) == 15000);

// One song to compare with the trace. The span only views a table above, which lives as long as
// the program.
struct WrittenSong {
  const char* key;  // as the trace writes it
  std::span<const TuneStep> table;
};

// Keys are decimal character codes, 49 for 1 up to 53 for 5. 51 is absent because song 3 has no
// table here; a test of its own checks its shape.
const WrittenSong WrittenSongs[] = {
    {"49", SkipToMyLouAsWritten}, {"50", BlackSheepAsWritten}, {"52", MockingbirdAsWritten}, {"53", BirthdayAsWritten}};

// The corner's box and its six lines, in the menu's blue.
bool ShowsCorner(const PngImage& shot) { return ColorAt(shot, 340, 160) == 11 && ColorAt(shot, 20, 20) == 14; }

TEST(SingAlongCorner, ShowsTheBoxAndItsSixLines) {
  RunResult run = RunHeadless("l", PictureFolder("corner"));
  ASSERT_EQ(run.status, 0) << run.errors;
  PngImage corner = run.Shot("0002.png");
  for (auto [x, y] : {std::pair{20, 20}, {360, 170}, {190, 20}, {190, 170}, {20, 95}, {360, 95}})
    EXPECT_EQ(ColorAt(corner, x, y), 14) << x << "," << y;
  // The first four points lie one pixel outside an edge, which with the points above fixes the
  // border at exactly x 20 and 360, y 20 and 170.
  for (auto [x, y] : {std::pair{19, 20}, {361, 170}, {190, 171}, {190, 19}, {400, 200}, {125, 200}})
    EXPECT_EQ(ColorAt(corner, x, y), 1) << x << "," << y;
  EXPECT_EQ(ColorAt(corner, 21, 21), 11);
  EXPECT_EQ(ColorAt(corner, 359, 169), 11);
  // Each line takes 8 rows of text and 12 blank ones: 40-47 must hold ink, 48-59 none. Ink is
  // colour 1, and so is the ground outside the box, so the searches stay within it.
  for (int y = 40; y <= 140; y += 20) {
    EXPECT_TRUE(AnyColorIn(corner, 30, y, 300, y + 7, 1)) << "line at " << y;
    EXPECT_FALSE(AnyColorIn(corner, 21, y + 8, 359, y + 19, 1)) << "below line at " << y;
  }
  EXPECT_FALSE(AnyColorIn(corner, 21, 21, 359, 39, 1));
  EXPECT_FALSE(AnyColorIn(corner, 295, 21, 359, 169, 1));
}

TEST(SingAlongCorner, PlaysEachSongAsWritten) {
  RunResult run = RunHeadless("l 1 2 3 4 5", PictureFolder("songs"));
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const WrittenSong& song : WrittenSongs) {
    // Times count from the song's own key, so the later songs of this one run can still be
    // compared with tables that start at 0.
    TracedTune played = TuneAfterKey(run, song.key);
    ASSERT_TRUE(played.waited) << song.key;
    EXPECT_EQ(played.events, ExpectedEvents(song.table)) << song.key << "\n" << Describe(played.events);
    // A closing rest makes no speaker event, so only the wait shows it: the first song's last note
    // ends at 10200 and its wait comes at 10201.
    EXPECT_EQ(played.waitAt, TuneLength(song.table)) << song.key;
  }
  // The screen is not redrawn between songs.
  EXPECT_EQ(run.Shot("0007.png").pixels, run.Shot("0002.png").pixels);
}

TEST(SingAlongCorner, TheStreetSongHasItsStatedShape) {
  // 14250 ms: a 300 ms rest, 31 notes from the frequency table (14 of 600 ms, 13 of 300,
  // 4 of 150), seven 150 ms rests between phrases, ending on a 600 ms note.
  RunResult run = RunHeadless("l 3", PictureFolder("street-song"));
  ASSERT_EQ(run.status, 0) << run.errors;
  TracedTune song = TuneAfterKey(run, "51");
  ASSERT_TRUE(song.waited);
  // The notes take 14 x 600 + 13 x 300 + 4 x 150 = 12900 ms; the opening 300 and seven rests of
  // 150 make up the remaining 1350.
  EXPECT_EQ(song.waitAt, 14250u);
  const std::set<unsigned> table = {260, 294, 326, 347, 368, 392, 415, 440, 470, 491, 516, 588, 613, 648, 693, 780};
  std::map<uint64_t, int> notes, rests;
  uint64_t silentSince = 0;
  ASSERT_EQ(song.events.size() % 2, 0u) << Describe(song.events);
  for (std::size_t i = 0; i + 1 < song.events.size(); i += 2) {
    const SpeakerEvent &on = song.events[i], &off = song.events[i + 1];
    EXPECT_TRUE(table.contains(on.hz)) << Describe(on);
    ASSERT_EQ(off.hz, 0u) << Describe(off);
    // The opening rest is checked here and kept out of the rests map. After that a gap counts only
    // when it is longer than zero, so notes that follow each other directly add no entry.
    if (i == 0) EXPECT_EQ(on.ms, 300u);
    else if (on.ms > silentSince) ++rests[on.ms - silentSince];
    ++notes[off.ms - on.ms];
    silentSince = off.ms;
  }
  EXPECT_EQ(notes, (std::map<uint64_t, int>{{150, 4}, {300, 13}, {600, 14}})) << Describe(song.events);
  EXPECT_EQ(rests, (std::map<uint64_t, int>{{150, 7}})) << Describe(song.events);
  // The map comparisons do not end the test on failure, and zero events pass the even check, so
  // back() and size() - 2 need this guard.
  ASSERT_FALSE(song.events.empty());
  EXPECT_EQ(song.events.back().ms, 14250u);
  EXPECT_EQ(song.events.back().ms - song.events[song.events.size() - 2].ms, 600u);
}

TEST(SingAlongCorner, KeysTypedDuringASongAreTakenWhenItEnds) {
  // Three more 1s during the song play it three more times, then the corner waits.
  RunResult run = RunHeadless("l 1 +100 1 +100 1 +100 1", PictureFolder("songs-again"));
  ASSERT_EQ(run.status, 0) << run.errors;
  TracedTune played = TuneAfterKey(run, "49");
  ASSERT_TRUE(played.waited);
  // No wait falls between the repeats, so the traced tune runs on through all four plays, 40804
  // ms.
  EXPECT_EQ(played.waitAt, 4u * 10201u);
  EXPECT_EQ(played.events.size(), 4 * ExpectedEvents(SkipToMyLouAsWritten).size());

  // A key outside the set during a song is passed over; Q during a song leaves after it.
  RunResult other = RunHeadless("l 5 +100 x", PictureFolder("songs-other"));
  ASSERT_EQ(other.status, 0) << other.errors;
  EXPECT_EQ(TuneAfterKey(other, "53").waitAt, 15000u);
  EXPECT_TRUE(ShowsCorner(other.Shot("0003.png")));
  RunResult leave = RunHeadless("l 5 +100 q", PictureFolder("songs-leave"));
  ASSERT_EQ(leave.status, 0) << leave.errors;
  EXPECT_TRUE(ShowsMenu(leave.Shot("0003.png")));
}

TEST(SingAlongCorner, OtherKeysDoNothingAndPgDnLeaves) {
  RunResult run = RunHeadless("l <Esc> 6 0 <PgDn>", PictureFolder("corner-keys"));
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const char* shot : {"0003.png", "0004.png", "0005.png"})
    EXPECT_EQ(run.Shot(shot).pixels, run.Shot("0002.png").pixels) << shot;
  // The two chimes account for all six events, so the ignored keys made no sound.
  EXPECT_EQ(run.Events("sound").size(), 6u);  // the menu's chime, twice
  PngImage menu = run.Shot("0006.png");
  EXPECT_TRUE(ShowsMenu(menu));
  EXPECT_TRUE(MenuEntriesInEightByEight(menu));
}

}  // namespace
