// The counting rhyme's cards: a shoe, a door, sticks, the sticks laid straight, a happy face.
//
// They go across the middle of the number board, over its upper panels, and the lyric strip
// covers them from 75 rows down (all but the first, left of the strip); so a card is 80 x 75
// (as wide as the byte count allows at that height): a white face 72 rows tall with round
// corners in the colour of the panel it lies on, and three rows of that colour below it. On
// screen a card shows 80 x 103 (see screen_shape.h).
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

IndexedImage EmojiCard(Artist& artist, Panels panel, char32_t emoji, const Repaints& repaints = {}) {
  IndexedImage image = Blank(panel);
  artist.PutEmoji(image, emoji, {PictureBox}, repaints);
  return image;
}

// The sticks of the rhyme, measured as the screen shows the card (80 x 99 above its panels'
// rows): each a length, and where along it a twig grows, to which side.
struct Stick {
  double length;
  double twigAt;    // share of the length from the first end
  double twigSide;  // 1 or -1
};
constexpr Stick Sticks[] = {
    {60, 0.30, 1}, {66, 0.65, -1}, {72, 0.40, 1}, {58, 0.70, 1}, {52, 0.35, -1}, {46, 0.60, 1},
};

// One stick from a to b (measured as the screen shows them): brown wood with a dark rim,
// thinner towards b, light cut ends, and a short twig, so it reads as a stick off a tree.
void DrawStick(IndexedImage& image, Point a, Point b, const Stick& stick) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
  const Point mid{a.x + ux * length / 2, a.y + uy * length / 2};
  const Point twigFrom{a.x + ux * length * stick.twigAt, a.y + uy * length * stick.twigAt};
  // The twig leaves at 40 degrees towards b.
  const double c = std::cos(0.7), s = std::sin(0.7) * stick.twigSide;
  const Point twigTo{twigFrom.x + (ux * c - uy * s) * 11, twigFrom.y + (uy * c + ux * s) * 11};
  FillShownBand(image, twigFrom, twigTo, 5, Black);
  FillShownBand(image, a, mid, 8, Black);
  FillShownBand(image, mid, b, 7, Black);
  FillShownBand(image, twigFrom, twigTo, 2.5, Brown);
  FillShownBand(image, a, mid, 5.5, Brown);
  FillShownBand(image, mid, b, 4.5, Brown);
  FillShownBand(image, {a.x - ux * 0.5, a.y - uy * 0.5}, {a.x + ux * 2, a.y + uy * 2}, 5.5, Yellow);
  FillShownBand(image, {b.x - ux * 2, b.y - uy * 2}, {b.x + ux * 0.5, b.y + uy * 0.5}, 4.5, Yellow);
}

// The sticks dropped in a heap, crossing every way.
IndexedImage SticksCard(Panels panel) {
  IndexedImage image = Blank(panel);
  const Point middles[] = {{40, 50}, {38, 44}, {42, 52}, {44, 56}, {28, 58}, {52, 36}};
  const double angles[] = {-0.40, 0.50, 1.45, -0.15, 1.10, -0.85};
  for (std::size_t i = 0; i < std::size(Sticks); ++i) {
    const double dx = std::cos(angles[i]) * Sticks[i].length / 2, dy = std::sin(angles[i]) * Sticks[i].length / 2;
    DrawStick(image, {middles[i].x - dx, middles[i].y - dy}, {middles[i].x + dx, middles[i].y + dy}, Sticks[i]);
  }
  return image;
}

// The same sticks laid straight: side by side in a neat row, one above the other, their left
// ends in line.
IndexedImage SticksStraightCard(Panels panel) {
  IndexedImage image = Blank(panel);
  constexpr double pitch = 13, left = 6;
  const double first = 50 - pitch * (std::size(Sticks) - 1) / 2;
  for (std::size_t i = 0; i < std::size(Sticks); ++i) {
    const Stick& stick = Sticks[i];
    const double y = first + pitch * static_cast<double>(i);
    DrawStick(image, {left, y}, {left + stick.length, y}, {stick.length, stick.twigAt, -1});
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
      {"face.GRF", EmojiCard(artist, {Magenta, LightGreen}, 0x1F603, {{{0xFDE030, Yellow}, {0xF8C62C, Yellow}, {0xEB8F00, Brown}}}), CardFileSize},
  };
}
