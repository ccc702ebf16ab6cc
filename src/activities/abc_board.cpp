#include <array>

#include "activities/abc_song.h"
#include "activities/activities.h"
#include "activities/board_visits.h"
#include "media/picture_names.h"
#include "media/pictures.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view AbcKeySet = "AQSaqs";

// A tap on a card sings, as the S icon with its prompt does (a child tapping cards hears the
// song; the A key still builds the board again); the Q icon with its prompt leaves. A card's
// zone is the part of it that shows.
constexpr auto AbcTaps = [] {
  std::array<platform::TapZone, 32> zones{};
  for (int k = 0; k < 30; ++k) {
    const int x = 10 + 100 * (k % 6), y = 10 + 55 * (k / 6);
    zones[k] = {x, y, x + 95, k / 6 == 4 ? 278 : y + 54, 'S'};
  }
  zones[30] = {96, 296, 311, 332, 'S'};
  zones[31] = {396, 296, 595, 332, 'Q'};
  return zones;
}();
static_assert(platform::TapZonesFit(AbcTaps, AbcKeySet));

// The 30 cards in drawing order: card k goes to column k mod 6, row k div 6.
constexpr auto AbcCards = media::PicturesOf<media::PictureUse::AbcCard>();
static_assert(AbcCards.size() == 30);
// The icons of the strip's S (the song) and Q (back to the menu).
constexpr auto AbcIcons = media::PicturesOf<media::PictureUse::Icon>();

// One build of the board: "LOADING..." on the page in use, then the board on page 1 while
// page 0 is shown, then page 1 shown. The loading text and the strip's line take the colour
// in force: yellow from the menu, white when the board is built again from its own key loop.
void BuildAbcBoard() {
  platform::ClearTapZones();
  ClearViewPort();
  OutTextXY(10, 10, "LOADING...");
  SetActivePage(1);
  SetVisualPage(0);
  SetLineStyle(0, 0, 3);
  SetBkColor(0);
  for (int k = 0; k < 30; ++k) {
    ShowCardPicture(static_cast<int16_t>(10 + 100 * (k % 6)), static_cast<int16_t>(10 + 55 * (k / 6)), AbcCards[k]);
  }
  SetFillStyle(SolidFill, 0);
  Bar(0, GetMaxY() - 70, GetMaxX(), GetMaxY());
  Line(0, 290, GetMaxX(), 290);
  ShowIconPicture(100, 300, AbcIcons[0]);
  ShowIconPicture(400, 300, AbcIcons[1]);
  SetColor(15);
  OutTextXY(140, 315, "Press ( S ) for ABC's");
  OutTextXY(440, 315, "Press ( Q ) To Quit");
  SetVisualPage(1);
  platform::SetTapZones(AbcTaps);
}

}  // namespace

// "A" builds the board again as a nested visit, "S" sings the ABC song, "Q" leaves a visit.
void AbcBoard() { VisitBoard(AbcKeySet, 'A', BuildAbcBoard, AbcSong); }
