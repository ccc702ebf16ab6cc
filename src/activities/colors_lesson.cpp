#include "activities/activities.h"
#include "common/keys.h"
#include "media/tune.h"
#include "platform/platform.h"

namespace {

// A rising glide, no melody: four held pitches and a closing tone.
constexpr auto KeyChirp = Tune<"H600/10 H700/10 H800/10 H900/10 1000/10">;
static_assert(KeyChirp.size() == 5 && TuneLength(KeyChirp) == 50);

// One colour screen: four quadrants (top-left, bottom-left, top-right, bottom-right) and the
// prompt box at the bottom centre in colour 0. The surface keeps only the low four bits of a
// colour, so 20 to 27 paint as 4 to 11.
void PaintQuadrants(int16_t a, int16_t b, int16_t c, int16_t d) {
  SetFillStyle(SolidFill, a);
  Bar(0, 0, GetMaxX(), GetMaxY() / 2);
  SetFillStyle(SolidFill, b);
  Bar(0, GetMaxY() / 2, GetMaxX(), GetMaxY());
  SetFillStyle(SolidFill, c);
  Bar(GetMaxX() / 2, 0, GetMaxX(), GetMaxY() / 2);
  SetFillStyle(SolidFill, d);
  Bar(GetMaxX() / 2, GetMaxY() / 2, GetMaxX(), GetMaxY());
  SetTextStyle(DefaultFont, 0, 0);
  SetFillStyle(SolidFill, 0);
  Bar(GetMaxX() / 2 - 60, GetMaxY() - 60, GetMaxX() / 2 + 60, GetMaxY() - 30);
}

void ShowPressAnyKey() {
  OutTextXY(GetMaxX() / 2 - 50, GetMaxY() - 50, "PRESS ANY KEY");
  PlayTune(KeyChirp);
}

// Between two screens: wait for a keystroke, drop every pending one, clear.
void NextColorScreen() {
  WaitForKey();
  FlushKeys();
  ClearViewPort();
}

}  // namespace

// Five screens of colour, a keystroke apiece; the fifth keystroke is left for the menu.
void ColorsLesson() {
  ClearViewPort();
  platform::SetTapZones(TapAnywhere);
  PaintQuadrants(4, 1, 2, 14);
  ShowPressAnyKey();

  NextColorScreen();
  PaintQuadrants(0, 6, 7, 15);
  ShowPressAnyKey();

  NextColorScreen();
  PaintQuadrants(11, 12, 13, 14);
  ShowPressAnyKey();

  NextColorScreen();
  PaintQuadrants(20, 21, 22, 23);
  SetColor(15);
  ShowPressAnyKey();

  NextColorScreen();
  PaintQuadrants(24, 25, 26, 27);
  ShowPressAnyKey();

  WaitForKey();
  SetTextStyle(DefaultFont, 0, 0);
  SetColor(0);
  ClearViewPort();
}
