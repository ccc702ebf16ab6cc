#include <array>

#include "activities/activities.h"
#include "activities/board_visits.h"
#include "activities/counting_rhyme.h"
#include "common/keys.h"
#include "media/picture_names.h"
#include "media/pictures.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view NumberKeySet = "NOQnoq";

constexpr auto NumberCards = media::PicturesOf<media::PictureUse::NumberCard>();

// A tap on a card tells the rhyme, as its prompt does (the N key still builds the board again);
// a card's zone is the part of it that shows once the rhyme has drawn its cards. The prompts
// type their letters.
constexpr auto NumberTaps = [] {
  std::array<platform::TapZone, 13> zones{};
  for (int c = 0; c < 5; ++c) {
    zones[c] = {10 + 120 * c, 60, 119 + 120 * c, 128, 'O'};
    zones[5 + c] = {10 + 120 * c, 235, 119 + 120 * c, 303, 'O'};
  }
  zones[10] = {16, 306, 271, 320, 'O'};
  zones[11] = {366, 306, 517, 320, 'Q'};
  zones[12] = {16, 321, 183, 334, 'N'};
  return zones;
}();
static_assert(platform::TapZonesFit(NumberTaps, NumberKeySet));

// One build of the board: "LOADING..." on the page in use, the panels and cards on page 1
// while page 0 is shown, then page 1 shown and the prompt strip drawn in view.
void BuildNumberBoard() {
  platform::ClearTapZones();
  ClearViewPort();
  OutTextXY(10, 10, "LOADING...");
  SetActivePage(1);
  SetVisualPage(0);

  int half = GetMaxY() / 2;
  SetFillStyle(SolidFill, 12);
  Bar(0, 0, 120, half);
  SetFillStyle(SolidFill, 2);
  Bar(120, 0, 240, half);
  SetFillStyle(SolidFill, 3);
  Bar(240, 0, 360, half);
  SetFillStyle(SolidFill, 11);
  Bar(360, 0, 480, half);
  SetFillStyle(SolidFill, 5);
  Bar(480, 0, 600, half);
  // The lower-left panel sets no fill of its own: it takes the magenta of the panel before.
  Bar(0, half, 120, GetMaxY());
  SetFillStyle(SolidFill, 7);
  Bar(120, half, 240, GetMaxY());
  SetFillStyle(SolidFill, 8);
  Bar(240, half, 360, GetMaxY());
  SetFillStyle(SolidFill, 9);
  Bar(360, half, 480, GetMaxY());
  SetFillStyle(SolidFill, 10);
  Bar(480, half, 600, GetMaxY());
  SetBkColor(0);

  // 1 to 5 across the top, 6 to 9 and 0 below, 120 pixels apart.
  for (std::size_t k = 0; k < NumberCards.size(); ++k) {
    const auto x = static_cast<int16_t>(10 + 120 * (k % 5));
    const auto y = static_cast<int16_t>(k < 5 ? 60 : 235);
    ShowCardPicture(x, y, NumberCards[k]);
  }
  SetVisualPage(1);

  SetColor(15);
  SetTextStyle(DefaultFont, 0, 1);
  SetFillStyle(SolidFill, 0);
  Bar(10, GetMaxY() - 45, GetMaxX() - 45, GetMaxY() - 15);
  OutTextXY(20, GetMaxY() - 39, " (O) for ONE TWO BUCKLE MY SHOE  ");
  OutTextXY(370, GetMaxY() - 39, " (Q) for MAIN MENU              ");
  OutTextXY(20, GetMaxY() - 25, " (N) for NUMBER ONLY             ");
  platform::SetTapZones(NumberTaps);
  WaitForKey();
}

}  // namespace

// "N" builds the board again as a nested visit, "O" says the counting rhyme, "Q" leaves a visit.
void NumberBoard() { VisitBoard(NumberKeySet, 'N', BuildNumberBoard, CountingRhyme); }
