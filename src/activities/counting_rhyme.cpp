#include "activities/counting_rhyme.h"

#include "media/picture_names.h"
#include "media/pictures.h"
#include "media/tune.h"
#include "platform/platform.h"

namespace {

// A card a verse, in the rhyme's order.
constexpr auto RhymeCards = media::PicturesOf<media::PictureUse::RhymeCard>();

constexpr auto RhymeVerse1 = Tune<"260/600 326/600 294/150 326/150 294/150 260/600">;
// Ends on a held 326 Hz that sounds on through verse 3's load and lyric.
constexpr auto RhymeVerse2 = Tune<"P100 0/150 326/600 392/600 347/150 392/150 347/150 P100 H326/600">;
// The opening 0/0 silences verse 2's held note.
constexpr auto RhymeVerse3 = Tune<"0/0 0/150 392/600 516/600 0/150 392/150 392/300 0/150 516/300">;
constexpr auto RhymeVerse4 = Tune<"P100 0/300 392/600 0/150 516/300 0/300 392/300 392/300 516/300">;
constexpr auto RhymeVerse5 = Tune<"392/600 516/600 0/150 347/300 294/300 326/300 294/300 260/600">;
static_assert(RhymeVerse1.size() == 6 && TuneLength(RhymeVerse1) == 2250);
static_assert(RhymeVerse2.size() == 9 && TuneLength(RhymeVerse2) == 2600);
static_assert(RhymeVerse3.size() == 9 && TuneLength(RhymeVerse3) == 2400);
static_assert(RhymeVerse4.size() == 9 && TuneLength(RhymeVerse4) == 2650);
static_assert(RhymeVerse5.size() == 8 && TuneLength(RhymeVerse5) == 3150);
static_assert(TuneLength(RhymeVerse1) + TuneLength(RhymeVerse2) + TuneLength(RhymeVerse3) +
                  TuneLength(RhymeVerse4) + TuneLength(RhymeVerse5) ==
              13050);

// A verse's card across the middle of the board.
void RhymeCard(int16_t x, const char* name) {
  ShowCardPicture(x, static_cast<int16_t>(GetMaxY() / 2 - 45), name);
}

// The black lyric strip, which wipes out the previous verse's lyric, and the verse's lyric
// in the drawing colour the board left.
void RhymeLyric(const char* lyric) {
  Bar(80, GetMaxY() / 2 + 30, GetMaxX() - 80, GetMaxY() / 2 + 50);
  OutTextXY(165, GetMaxY() / 2 + 37, lyric);
}

}  // namespace

void CountingRhyme() {
  RhymeCard(10, RhymeCards[0]);
  SetFillStyle(SolidFill, 0);
  RhymeLyric(" ONE - TWO, BUCKLE MY SHOE             ");
  PlayTune(RhymeVerse1);

  RhymeCard(130, RhymeCards[1]);
  RhymeLyric(" THREE - FOUR CLOSE THE DOOR           ");
  PlayTune(RhymeVerse2);

  RhymeCard(250, RhymeCards[2]);
  RhymeLyric(" FIVE - SIX, PICK UP STICKS            ");
  PlayTune(RhymeVerse3);

  RhymeCard(370, RhymeCards[3]);
  RhymeLyric(" SEVEN - EIGHT LAY THEM STRAIGHT       ");
  PlayTune(RhymeVerse4);

  RhymeCard(490, RhymeCards[4]);
  RhymeLyric(" NINE - TEN, LET'S DO IT AGAIN                         ");
  PlayTune(RhymeVerse5);
}
