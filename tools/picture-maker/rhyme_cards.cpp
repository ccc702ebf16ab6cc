// The counting rhyme's cards: a shoe, a door, sticks, the sticks laid straight, a happy face.
//
// They go across the middle of the number board, over its upper panels, and the lyric strip
// covers them from 75 rows down (all but the first, left of the strip); so a card is 80 x 75
// (as wide as the byte count allows at that height): a white face 72 rows tall with round
// corners in the colour of the panel it lies on, and three rows of that colour below it.
#include <algorithm>
#include <cmath>

#include "artist.h"
#include "grf.h"
#include "palette.h"
#include "picture_slots.h"
#include "shapes.h"

using namespace picture_kit;

namespace {

constexpr int CardWidth = RhymeCardSlot.width;
constexpr int CardHeight = RhymeCardSlot.height;
constexpr int FaceHeight = 72;
constexpr Box PictureBox{5, 5, 70, 62};

// The colours of the upper and the lower panel a card lies across.
struct Panels {
  uint8_t upper;
  uint8_t lower;
};

// The cards go to y = 129 and the lower panels begin at y = 174.
constexpr int LowerPanelRow = 174 - 129;

IndexedImage Blank(Panels panels) {
  return Artist::CardFace(CardWidth, CardHeight, FaceHeight, {panels.upper, panels.lower, LowerPanelRow});
}

IndexedImage EmojiCard(Artist& artist, Panels panel, char32_t emoji) {
  IndexedImage image = Blank(panel);
  artist.PutEmoji(image, emoji, {PictureBox});
  return image;
}

// One stick: brown wood with a dark rim, the cut ends light.
void DrawStick(IndexedImage& image, Point a, Point b) {
  FillBand(image, a, b, 7, Black);
  FillBand(image, a, b, 4.5, Brown);
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
  FillBand(image, {a.x - ux * 0.5, a.y - uy * 0.5}, {a.x + ux * 1.5, a.y + uy * 1.5}, 4.5, Yellow);
  FillBand(image, {b.x - ux * 1.5, b.y - uy * 1.5}, {b.x + ux * 0.5, b.y + uy * 0.5}, 4.5, Yellow);
}

// Sticks dropped in a heap, crossing every way.
IndexedImage SticksCard(Panels panel) {
  IndexedImage image = Blank(panel);
  const Point sticks[][2] = {
      {{8, 50}, {58, 28}},  {{14, 18}, {64, 44}}, {{46, 8}, {36, 64}},
      {{20, 60}, {72, 52}}, {{12, 30}, {30, 66}}, {{70, 12}, {40, 40}},
  };
  for (const auto& stick : sticks) DrawStick(image, stick[0], stick[1]);
  return image;
}

// The same sticks laid straight, side by side.
IndexedImage SticksStraightCard(Panels panel) {
  IndexedImage image = Blank(panel);
  for (int i = 0; i < 6; ++i) {
    const double y = 12 + i * 10;
    DrawStick(image, {10, y}, {70, y});
  }
  return image;
}

}  // namespace

std::vector<Picture> MakeRhymeCards(Artist& artist) {
  return {
      {"shoe.GRF", EmojiCard(artist, {LightRed, Magenta}, 0x1F45E), CardFileSize},
      {"door.GRF", EmojiCard(artist, {Green, LightGray}, 0x1F6AA), CardFileSize},
      {"stiks.GRF", SticksCard({Cyan, DarkGray}), CardFileSize},
      {"pkup.GRF", SticksStraightCard({LightCyan, LightBlue}), CardFileSize},
      {"face.GRF", EmojiCard(artist, {Magenta, LightGreen}, 0x1F603), CardFileSize},
  };
}
